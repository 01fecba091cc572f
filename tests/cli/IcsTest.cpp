// The iCalendar export of zorevik-cal read back by two independent readers:
// libical (as GNOME Calendar and Evolution read it) and Debian's
// python3-icalendar. Its events are counted against the holiday file and the
// engine's marked days for one whole Slavic year, walked from the Slavic side.
#include "CliRun.h"

#include "Calendar.h"
#include "Holiday.h"
#include "HolidayLoader.h"

#include <libical/ical.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace {

struct QuietReporter final : HolidayReporter {
    void Warning(const QString&, const QString&) override {}
    void Error(const QString&) override {}
};

QString IsoDate(const GregorianDate& d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

struct Event {
    QString uid, summary, description, category;
    GregorianDate start, end;
    bool stamped = false;
    int priority = 0;
};

struct Parsed {
    std::map<QString, QString> calendar;
    std::vector<Event> events;
};

GregorianDate FromIcal(icaltimetype t) {
    return GregorianDate(t.day, t.month, t.year, 0);
}

Parsed ParseWithLibical(const QByteArray& text) {
    Parsed p;
    icalcomponent* root = icalparser_parse_string(text.constData());
    EXPECT_NE(root, nullptr);
    if (!root)
        return p;
    EXPECT_EQ(icalcomponent_isa(root), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(icalcomponent_count_errors(root), 0);
    for (icalproperty* prop = icalcomponent_get_first_property(root, ICAL_ANY_PROPERTY); prop;
         prop = icalcomponent_get_next_property(root, ICAL_ANY_PROPERTY))
        p.calendar[QString::fromUtf8(icalproperty_get_property_name(prop))] =
            QString::fromUtf8(icalproperty_get_value_as_string(prop));
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        Event e;
        e.uid = QString::fromUtf8(icalcomponent_get_uid(c));
        e.summary = QString::fromUtf8(icalcomponent_get_summary(c));
        if (const char* d = icalcomponent_get_description(c))
            e.description = QString::fromUtf8(d);
        const icaltimetype start = icalcomponent_get_dtstart(c);
        const icaltimetype end = icalcomponent_get_dtend(c);
        EXPECT_TRUE(start.is_date && end.is_date) << e.summary.toStdString();
        e.start = FromIcal(start);
        e.end = FromIcal(end);
        e.stamped = !icaltime_is_null_time(icalcomponent_get_dtstamp(c));
        if (icalproperty* cat = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY))
            e.category = QString::fromUtf8(icalproperty_get_categories(cat));
        if (icalproperty* pr = icalcomponent_get_first_property(c, ICAL_PRIORITY_PROPERTY))
            e.priority = icalproperty_get_priority(pr);
        p.events.push_back(e);
    }
    icalcomponent_free(root);
    return p;
}

// The Gregorian day of a Slavic one, or no date when that day does not exist.
GregorianDate Gregorian(int day, int month0, int year) {
    GregorianDate out;
    return ToGregorianDate(day, month0, year, out) == SlavicToGregorian::Ok ? out : GregorianDate();
}

constexpr int kYear = 7535;

struct YearExport {
    GregorianDate first, last;
    QByteArray ics;
};

YearExport ExportYear(const QStringList& extra = {}) {
    YearExport y;
    y.first = Gregorian(1, 0, kYear);
    y.last = Gregorian(41, 8, kYear);
    if (y.last.day == 0)
        y.last = Gregorian(40, 8, kYear);
    const CalRun r = Cal(QStringList{QStringLiteral("--ics"), QStringLiteral("--from"), IsoDate(y.first),
                                     QStringLiteral("--to"), IsoDate(y.last),
                                     QStringLiteral("--holidays-file"), QStringLiteral(SHIPPED_HOLIDAYS)} +
                         extra);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    y.ics = r.outBytes;
    return y;
}

TEST(ZorevikCalIcs, AWholeYearHoldsEveryHolidayFastAndMarkedDay) {
    HolidayDatabase db;
    QString info;
    QuietReporter quiet;
    ASSERT_EQ(LoadHolidayFile(QStringLiteral(SHIPPED_HOLIDAYS), db, info, quiet), 1);
    ASSERT_GT(db.GetSize(), 50);

    // Expected, from the Slavic side: each holiday falls once in the year when
    // its day exists; the marked days likewise; each fast is one run.
    std::multimap<QString, QString> holidaysOnDay; // Gregorian day -> name
    for (int i = 0; i < db.GetSize(); ++i) {
        const CHoliday* h = db.GetAt(i);
        const GregorianDate g = Gregorian(h->m_nDay, h->m_nMonth - 1, kYear);
        if (g.day != 0)
            holidaysOnDay.emplace(IsoDate(g), h->m_strName);
    }
    int ancestors = 0, parental = 0;
    std::set<int> fasts;
    for (int m = 0; m < 9; ++m)
        for (int d = 1; d <= 41; ++d)
            if (Gregorian(d, m, kYear).day != 0) {
                ancestors += IsAncestorDay(d, m);
                parental += IsParentalDay(d, m);
                if (PostOfDay(d, m) != 0)
                    fasts.insert(PostOfDay(d, m));
            }

    const YearExport y = ExportYear();
    EXPECT_TRUE(y.ics.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(y.ics.endsWith("END:VCALENDAR\r\n"));
    const Parsed p = ParseWithLibical(y.ics);
    EXPECT_EQ(p.calendar.at(QStringLiteral("VERSION")), QStringLiteral("2.0"));
    EXPECT_EQ(p.calendar.at(QStringLiteral("CALSCALE")), QStringLiteral("GREGORIAN"));
    EXPECT_TRUE(p.calendar.at(QStringLiteral("PRODID")).contains(QStringLiteral("Zorevik")));
    EXPECT_FALSE(p.calendar.at(QStringLiteral("NAME")).isEmpty());
    EXPECT_EQ(p.calendar.at(QStringLiteral("X-WR-CALNAME")), p.calendar.at(QStringLiteral("NAME")));

    std::map<QString, int> kinds;
    std::set<QString> uids;
    std::multimap<QString, QString> holidaysFound;
    for (const Event& e : p.events) {
        ++kinds[e.category];
        EXPECT_TRUE(uids.insert(e.uid).second) << "UID twice: " << e.uid.toStdString();
        EXPECT_TRUE(e.stamped) << e.uid.toStdString();
        EXPECT_FALSE(e.summary.isEmpty());
        if (e.category == QStringLiteral("Праздник")) {
            holidaysFound.emplace(IsoDate(e.start), e.summary);
            // An all-day event ends the next day.
            GregorianDate next = e.start;
            next.evening = 1;
            NextDay(next);
            EXPECT_EQ(IsoDate(e.end), IsoDate(next));
            EXPECT_FALSE(e.description.contains(QLatin1Char('\r')));
        }
    }
    EXPECT_EQ(holidaysFound, holidaysOnDay);
    EXPECT_EQ(kinds[QStringLiteral("Память Предков")], ancestors);
    EXPECT_EQ(kinds[QStringLiteral("Родительский День")], parental);
    EXPECT_EQ(kinds[QStringLiteral("ПОСТ")], int(fasts.size()));
    EXPECT_EQ(kinds.size(), 4u);
    int favourites = 0;
    for (int i = 0; i < db.GetSize(); ++i)
        favourites += db.GetAt(i)->m_nFavorite != 0 &&
                      Gregorian(db.GetAt(i)->m_nDay, db.GetAt(i)->m_nMonth - 1, kYear).day != 0;
    int marked = 0;
    for (const Event& e : p.events)
        marked += e.priority == 1;
    EXPECT_EQ(marked, favourites);

    // The Светлый fast runs from Вэйлетъ into Хейлетъ as one event.
    const auto light = std::find_if(p.events.begin(), p.events.end(), [](const Event& e) {
        return e.summary == QStringLiteral("Светлый ПОСТ");
    });
    ASSERT_NE(light, p.events.end());
    EXPECT_EQ(IsoDate(light->start), IsoDate(Gregorian(33, 6, kYear)));
    EXPECT_EQ(IsoDate(light->end), IsoDate(Gregorian(10, 7, kYear)));

    // The second reader finds the same calendar.
    if (!kSecondReader)
        GTEST_SKIP() << "the second reader is the build machine's Python, out of a Windows program's reach";
    const QJsonObject read = ReadWithPython(y.ics);
    EXPECT_TRUE(read.value(QStringLiteral("complete")).toBool());
    const QJsonObject cal = read.value(QStringLiteral("calendar")).toObject();
    for (const char* name : {"PRODID", "VERSION", "CALSCALE", "NAME", "X-WR-CALNAME"})
        EXPECT_EQ(cal.value(QLatin1String(name)).toString(), p.calendar.at(QLatin1String(name))) << name;
    const QJsonObject readKinds = read.value(QStringLiteral("kinds")).toObject();
    EXPECT_EQ(readKinds.size(), qsizetype(kinds.size()));
    for (const auto& [kind, count] : kinds)
        EXPECT_EQ(readKinds.value(kind).toInt(), count) << kind.toStdString();
    QStringList readUids;
    for (const QJsonValue& v : read.value(QStringLiteral("uids")).toArray())
        readUids << v.toString();
    QStringList libicalUids;
    for (const Event& e : p.events)
        libicalUids << e.uid;
    EXPECT_EQ(readUids, libicalUids);
}

TEST(ZorevikCalIcs, UidsStayFromOneExportToTheNextAndDaysCarryTheSlavicDate) {
    const YearExport a = ExportYear();
    const YearExport b = ExportYear();
    QStringList uidsA, uidsB;
    for (const Event& e : ParseWithLibical(a.ics).events)
        uidsA << e.uid;
    for (const Event& e : ParseWithLibical(b.ics).events)
        uidsB << e.uid;
    EXPECT_FALSE(uidsA.isEmpty());
    EXPECT_EQ(uidsA, uidsB);

    // A shorter range that starts later keeps the UIDs of the days it shares.
    const CalRun part = Cal({QStringLiteral("--ics"), QStringLiteral("--from"), QStringLiteral("20.12.2026"),
                             QStringLiteral("--to"), QStringLiteral("2026-12-31"),
                             QStringLiteral("--holidays-file"), QStringLiteral(SHIPPED_HOLIDAYS)});
    for (const Event& e : ParseWithLibical(part.outBytes).events)
        EXPECT_TRUE(uidsA.contains(e.uid)) << e.uid.toStdString();

    const YearExport days = ExportYear({QStringLiteral("--ics-days")});
    std::map<QString, QString> slavicDates;
    std::set<QString> uids;
    for (const Event& e : ParseWithLibical(days.ics).events) {
        EXPECT_TRUE(uids.insert(e.uid).second) << e.uid.toStdString();
        if (e.category == QStringLiteral("Славянская дата"))
            slavicDates[IsoDate(e.start)] = e.summary;
    }
    int dayCount = 0;
    for (int m = 0; m < 9; ++m)
        for (int d = 1; d <= 41; ++d)
            dayCount += Gregorian(d, m, kYear).day != 0;
    EXPECT_EQ(int(slavicDates.size()), dayCount);
    EXPECT_EQ(slavicDates[QStringLiteral("2026-12-20")], QStringLiteral("11 Бейлетъ, Лето 7535"));
    EXPECT_EQ(slavicDates[IsoDate(a.first)], QStringLiteral("1 Рамхатъ, Лето 7535"));
}

TEST(ZorevikCalIcs, TheEnginesOwnTwentyNinthsOfFebruaryAreWrittenAsTheFirstOfMarch) {
    struct Case {
        const char *from, *to;
        // Each UID's DTSTART and DTEND.
        std::map<QString, std::pair<QString, QString>> dated;
    };
    const Case cases[] = {
        {"1900-02-27",
         "1900-03-02",
         {{"day-19000228", {"1900-02-28", "1900-03-01"}},
          {"day-19000229", {"1900-03-01", "1900-03-02"}},
          {"day-19000301", {"1900-03-01", "1900-03-02"}},
          {"parental-19000229", {"1900-03-01", "1900-03-02"}}}},
        {"2100-02-27",
         "2100-03-01",
         {{"day-21000228", {"2100-02-28", "2100-03-01"}},
          {"day-21000229", {"2100-03-01", "2100-03-02"}},
          {"day-21000301", {"2100-03-01", "2100-03-02"}}}},
        // The range itself starts or ends on such a day.
        {"1900-02-29", "1900-02-29", {{"day-19000229", {"1900-03-01", "1900-03-02"}}}},
        {"2100-02-29", "2100-02-29", {{"day-21000229", {"2100-03-01", "2100-03-02"}}}},
        // The fast running up to 28 February 1900 ends on the 1 March after it.
        {"1900-02-20", "1900-02-28", {{"fast3-7408", {"1900-02-20", "1900-03-01"}}}},
    };
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1..%2").arg(QLatin1String(c.from), QLatin1String(c.to));
        const CalRun r = Cal({QStringLiteral("--ics-days"), QStringLiteral("--from"), QLatin1String(c.from),
                              QStringLiteral("--to"), QLatin1String(c.to), QStringLiteral("--holidays-file"),
                              QStringLiteral(SHIPPED_HOLIDAYS)});
        ASSERT_EQ(r.status, 0) << what.toStdString() << r.err.toStdString();
        EXPECT_FALSE(r.outBytes.contains("0229\r\n")) << what.toStdString();
        std::map<QString, std::pair<QString, QString>> dated;
        for (const Event& e : ParseWithLibical(r.outBytes).events) {
            // Days every calendar program has, each event at least one long.
            for (const GregorianDate& d : {e.start, e.end})
                EXPECT_LE(d.day, icaltime_days_in_month(d.month, d.year)) << e.uid.toStdString();
            EXPECT_TRUE(GregorianDayNotAfter(e.start, e.end) && !SameGregorianDay(e.start, e.end))
                << e.uid.toStdString();
            dated[e.uid.section(QLatin1Char('@'), 0, 0)] = {IsoDate(e.start), IsoDate(e.end)};
        }
        for (const auto& [uid, dates] : c.dated) {
            ASSERT_TRUE(dated.count(uid)) << what.toStdString() << " " << uid.toStdString();
            EXPECT_EQ(dated[uid], dates) << what.toStdString() << " " << uid.toStdString();
        }
        // python3-icalendar refuses a day that does not exist.
        if (kSecondReader) {
            EXPECT_TRUE(ReadWithPython(r.outBytes).value(QStringLiteral("complete")).toBool())
                << what.toStdString();
        }
    }
}

TEST(ZorevikCalIcs, HostileTextStaysPlainAndRangesOutsideTheCirclesAreRefused) {
    const CalRun r = Cal({QStringLiteral("--ics"), QStringLiteral("--from"), QStringLiteral("1868-09-23"),
                          QStringLiteral("--to"), QStringLiteral("1868-09-24"),
                          QStringLiteral("--holidays-file"), QStringLiteral(CLI_FIXTURES "/hostile.xml")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QByteArray withoutLineEnds = r.outBytes;
    withoutLineEnds.replace("\r\n", "");
    for (const char c : withoutLineEnds)
        ASSERT_TRUE((static_cast<unsigned char>(c) >= 0x20 || c == '\t') && c != 0x7F) << int(c);
    const Parsed p = ParseWithLibical(r.outBytes);
    std::vector<QString> summaries;
    for (const Event& e : p.events)
        if (e.category == QStringLiteral("Праздник"))
            summaries.push_back(e.summary);
    // Both holidays of the shared first day, then the one of the second.
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_EQ(summaries[0], QStringLiteral("Bell\uFFFD \uFFFD[31mRed\uFFFD[0m \\ back"));
    EXPECT_EQ(summaries[1], QStringLiteral("Second of the day"));
    const auto first = std::find_if(p.events.begin(), p.events.end(), [](const Event& e) {
        return e.summary.startsWith(QStringLiteral("Bell"));
    });
    EXPECT_EQ(first->description, QStringLiteral("Line one\ntab\there\uFFFD end День."));
    EXPECT_EQ(first->priority, 1);

    for (const char* from : {"1868-09-22", "1700-01-01"}) {
        const CalRun outside =
            Cal({QStringLiteral("--ics"), QStringLiteral("--from"), QString::fromLatin1(from),
                 QStringLiteral("--to"), QStringLiteral("1868-09-24")});
        EXPECT_EQ(outside.status, 1) << from;
        EXPECT_TRUE(outside.out.isEmpty());
        EXPECT_TRUE(outside.err.startsWith(QStringLiteral("Внимание!")));
    }
}

} // namespace
