#include "IcsExport.h"

#include "Holiday.h"
#include "HolidayBook.h"
#include "PlainText.h"
#include "Vocabulary.h"

#include <libical/ical.h>

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kUidDomain[] = "@zorevik.veltrana.ru";

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

GregorianDate Following(GregorianDate d) {
    d.evening = 1;
    NextDay(d);
    d.evening = 0;
    return d;
}

// The engine's 29 February of 1900 and 2100 (its leap rule has no century
// exception): no day of other calendar programs.
bool IsEngineOnlyDay(const GregorianDate& d) {
    return d.month == 2 && d.day == 29 && !icaltime_is_leap_year(d.year);
}

// A day of the calendar as other calendar programs know it: an engine-only
// day goes on the real day that follows the 28th, 1 March.
icaltimetype AllDay(const GregorianDate& d) {
    icaltimetype t = icaltime_null_date();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    if (IsEngineOnlyDay(d)) {
        t.month = 3;
        t.day = 1;
    }
    t.is_date = 1;
    return t;
}

// The day after an event's last, as DTEND has it: past 1 March when the
// event ends on an engine-only day, since that day is written as 1 March.
GregorianDate EndAfter(const GregorianDate& last) {
    const GregorianDate next = Following(last);
    return IsEngineOnlyDay(last) ? Following(next) : next;
}

std::string DayKey(const GregorianDate& d) {
    char key[16];
    std::snprintf(key, sizeof key, "%04d%02d%02d", d.year, d.month, d.day);
    return key;
}

// Serialises a component through libical, which folds, escapes and ends the lines.
bool Emit(icalcomponent* component, const IcsSink& sink) {
    char* text = icalcomponent_as_ical_string_r(component);
    if (!text)
        return false;
    const bool ok = sink(std::string_view(text));
    icalmemory_free_buffer(text);
    return ok;
}

class Writer {
public:
    Writer(const IcsOptions& options, const IcsSink& sink, IcsCounts& counts)
        : m_sink(sink), m_counts(counts),
          m_stamp(icaltime_from_timet_with_zone(time_t(options.stamp), 0, icaltimezone_get_utc_timezone())) {}

    // One all-day event from `first` to `last`; with `yearly`, it recurs every
    // year, on the 60th day of the year for a 29 February.
    bool Event(const std::string& uid, const GregorianDate& first, const GregorianDate& last,
               const QString& summary, const QString& description, const char* category, bool favourite,
               bool yearly = false, bool leapDay = false) {
        Component event(icalcomponent_new_vevent());
        icalcomponent_add_property(event.get(), icalproperty_new_uid((uid + kUidDomain).c_str()));
        icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(m_stamp));
        icalcomponent_add_property(event.get(), icalproperty_new_dtstart(AllDay(first)));
        icalcomponent_add_property(event.get(), icalproperty_new_dtend(AllDay(EndAfter(last))));
        icalcomponent_add_property(event.get(),
                                   icalproperty_new_summary(ReplaceControls(summary).toUtf8().constData()));
        if (!description.isEmpty())
            icalcomponent_add_property(
                event.get(), icalproperty_new_description(ReplaceControls(description).toUtf8().constData()));
        icalcomponent_add_property(event.get(), icalproperty_new_categories(category));
        if (favourite) {
            icalcomponent_add_property(event.get(), icalproperty_new_categories("Важный праздник"));
            icalcomponent_add_property(event.get(), icalproperty_new_priority(1));
        }
        icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        if (yearly) {
            icalrecurrencetype rule =
                icalrecurrencetype_from_string(leapDay ? "FREQ=YEARLY;BYYEARDAY=60" : "FREQ=YEARLY");
            icalcomponent_add_property(event.get(), icalproperty_new_rrule(rule));
        }
        return Emit(event.get(), m_sink);
    }

    const IcsSink& m_sink;
    IcsCounts& m_counts;

private:
    icaltimetype m_stamp;
};

// The holiday file's line breaks (CR LF, from "[n]") as plain line feeds; the
// indent its "[t]" leaves at the start of a paragraph goes, since calendar
// programs show a description as running text.
QString PlainDescription(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression indent(QStringLiteral("\n +"));
    text.replace(indent, QStringLiteral("\n"));
    return text.trimmed();
}

// A holiday's UID: its day and a digest of its name, so that the same holiday
// keeps its UID when others are added to the file; `repeat` tells apart
// holidays of one name on one day.
std::string HolidayUid(const GregorianDate& d, const CHoliday& h, int repeat) {
    const QByteArray digest =
        QCryptographicHash::hash(h.m_strName.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    std::string uid = "holiday-" + DayKey(d) + "-" + digest.toStdString();
    if (repeat > 0)
        uid += "-" + std::to_string(repeat + 1);
    return uid;
}

const char kOwnCategory[] = "Собственный праздник";

std::string OwnUid(const COwnHoliday& own) {
    // The id is the program's own (a UUID); anything else in a hand-made file
    // is reduced to a digest so the UID stays one plain word.
    const QByteArray id = own.m_strId.toUtf8();
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z-]{1,64}$"));
    if (plain.match(own.m_strId).hasMatch()) {
        return "own-" + id.toStdString();
    }
    return "own-" + QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16).toStdString();
}

// The first day from `from` to `to` on which a Gregorian own holiday falls,
// not before its first year and inside the supported Circles; the all-zero
// record when there is none.
GregorianDate FirstYearlyDay(const COwnHoliday& h, const GregorianDate& from, const GregorianDate& to) {
    for (int year = std::max(from.year, h.m_nFirstYear); year <= to.year; ++year) {
        const GregorianDate d = OwnHolidayDateIn(h, year);
        if (d.year == 0) {
            break;
        }
        if (GregorianDayNotAfter(from, d) && GregorianDayNotAfter(d, to) && IsInCircle(ToSlavicDate(d))) {
            return d;
        }
    }
    return GregorianDate();
}

} // namespace

QString IcsCalendarName() {
    return QStringLiteral("Славяно-Арийский календарь");
}

bool WriteIcsCalendar(const HolidayDatabase& holidays, GregorianDate from, GregorianDate to,
                      const IcsOptions& options, const IcsSink& sink, IcsCounts* countsOut) {
    const HolidayBook book(&holidays);
    return WriteIcsCalendar(book, from, to, options, sink, countsOut);
}

bool WriteIcsCalendar(const HolidayBook& book, GregorianDate from, GregorianDate to,
                      const IcsOptions& options, const IcsSink& sink, IcsCounts* countsOut) {
    from.evening = 0;
    to.evening = 0;
    if (!GregorianDayNotAfter(from, to))
        return false;
    IcsCounts counts;
    std::vector<const CHoliday*> ofDay;

    Component calendar(icalcomponent_new_vcalendar());
    const QString prodid = QStringLiteral("-//Veltrana//Zorevik %1//RU").arg(options.version);
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(prodid.toUtf8().constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const QByteArray name = IcsCalendarName().toUtf8();
    icalcomponent_add_property(calendar.get(), icalproperty_new_name(name.constData()));
    icalproperty* xName = icalproperty_new_x(name.constData());
    icalproperty_set_x_name(xName, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), xName);

    // The calendar's own lines frame the events: everything before its END line
    // first, the END line last.
    char* frame = icalcomponent_as_ical_string_r(calendar.get());
    if (!frame)
        return false;
    const std::string frameText(frame);
    icalmemory_free_buffer(frame);
    const std::size_t endAt = frameText.rfind("END:VCALENDAR");
    if (endAt == std::string::npos || !sink(std::string_view(frameText).substr(0, endAt)))
        return false;

    Writer writer(options, sink, counts);
    // The fast running on the days walked so far.
    int fast = 0, fastYear = 0;
    GregorianDate fastFirst, fastLast;
    auto closeFast = [&]() {
        if (fast == 0)
            return true;
        const int number = fast;
        fast = 0;
        ++counts.fasts;
        return writer.Event("fast" + std::to_string(number) + "-" + std::to_string(fastYear), fastFirst,
                            fastLast, FromView(kPostNames[std::size_t(number)]) + QStringLiteral(" ПОСТ"),
                            QString(), "ПОСТ", false);
    };

    for (GregorianDate d = from;; d = Following(d)) {
        const SlavicDate s = ToSlavicDate(d);
        const int dayFast = IsInCircle(s) ? PostOfDay(s.day, s.month) : 0;
        if (dayFast != fast && !closeFast())
            return false;
        if (IsInCircle(s)) {
            if (dayFast != 0 && fast == 0) {
                fast = dayFast;
                fastYear = s.year;
                fastFirst = d;
            }
            fastLast = d;
            std::vector<std::string> uids;
            book.DayHolidays(s, d, ofDay);
            for (const CHoliday* h : ofDay) {
                if (h->m_bOwn) {
                    const auto& own = static_cast<const COwnHoliday&>(*h);
                    if (own.m_kind != OwnHolidayKind::Slavic) {
                        continue; // a yearly event of its own, below
                    }
                    ++counts.ownHolidays;
                    if (!writer.Event(OwnUid(own) + "-" + DayKey(d), d, d, own.m_strName,
                                      PlainDescription(own.m_strDescription), kOwnCategory,
                                      own.m_nFavorite != 0))
                        return false;
                    continue;
                }
                int repeat = 0;
                std::string uid = HolidayUid(d, *h, 0);
                while (std::find(uids.begin(), uids.end(), uid) != uids.end())
                    uid = HolidayUid(d, *h, ++repeat);
                uids.push_back(uid);
                ++counts.holidays;
                if (!writer.Event(uid, d, d, h->m_strName, PlainDescription(h->m_strDescription), "Праздник",
                                  h->m_nFavorite != 0))
                    return false;
            }
            if (IsAncestorDay(s.day, s.month)) {
                ++counts.ancestorDays;
                if (!writer.Event("ancestors-" + DayKey(d), d, d,
                                  QStringLiteral("День Памяти и Почитания Предков"), QString(),
                                  "Память Предков", false))
                    return false;
            }
            if (IsParentalDay(s.day, s.month)) {
                ++counts.parentalDays;
                if (!writer.Event("parental-" + DayKey(d), d, d, QStringLiteral("Родительский День"),
                                  QString(), "Родительский День", false))
                    return false;
            }
            if (options.slavicDays) {
                ++counts.slavicDays;
                const QString summary = QStringLiteral("%1 %2, Лето %3")
                                            .arg(s.day)
                                            .arg(FromView(kSlavicMonthNames[std::size_t(s.month)]))
                                            .arg(s.year);
                if (!writer.Event("day-" + DayKey(d), d, d, summary, QString(), "Славянская дата", false))
                    return false;
            }
        }
        if (SameGregorianDay(d, to))
            break;
    }
    if (!closeFast())
        return false;
    for (int i = 0; i < book.OwnCount(); ++i) {
        const COwnHoliday& own = *book.OwnAt(i);
        if (own.m_kind != OwnHolidayKind::Gregorian)
            continue;
        const GregorianDate first = FirstYearlyDay(own, from, to);
        if (first.year == 0)
            continue;
        ++counts.ownHolidays;
        if (!writer.Event(OwnUid(own), first, first, own.m_strName, PlainDescription(own.m_strDescription),
                          kOwnCategory, own.m_nFavorite != 0, true,
                          own.m_nDateMonth == 2 && own.m_nDateDay == 29))
            return false;
    }
    if (countsOut)
        *countsOut = counts;
    return sink(std::string_view(frameText).substr(endAt));
}
