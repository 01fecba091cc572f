// zorevik-cal with the user's own holidays: from the program's file or one
// named, left out on request, and in every mode the shipped ones appear in.
#include "CliRun.h"

#include <libical/ical.h>

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// 11 Бейлетъ 7535 is 20 December 2026; the fixture's shipped holidays are on it.
const QByteArray kOwnFile = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<MoiPrazdniki format=\"1\">\n"
    "  <Prazdnik id=\"7d3c1f0e-0000-4000-8000-000000000001\" kind=\"slavic\" month=\"3\" day=\"11\" "
    "favorite=\"1\">\n"
    "    <Name>Именины Светы</Name>\n"
    "    <Description>Пироги у бабушки.</Description>\n"
    "  </Prazdnik>\n"
    "  <Prazdnik id=\"7d3c1f0e-0000-4000-8000-000000000002\" kind=\"gregorian\" month=\"2\" day=\"29\" "
    "firstYear=\"1992\">\n"
    "    <Name>День рождения Лёши</Name>\n"
    "  </Prazdnik>\n"
    "  <Hidden month=\"3\" day=\"11\" name=\"Second\"/>\n"
    "</MoiPrazdniki>\n");

class OwnHolidaysCli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        own = dir.filePath(QStringLiteral("own.xml"));
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOwnFile);
    }
    CalRun Run(QStringList args, const QString& dataHome = {}) {
        args << QStringLiteral("--holidays-file") << kFixture;
        return Cal(args, {}, dataHome);
    }
    QTemporaryDir dir;
    QString own;
};

QByteArray WithoutStamps(QByteArray ics) {
    return QString::fromUtf8(ics).remove(QRegularExpression(QStringLiteral("DTSTAMP:[0-9TZ]+\r\n"))).toUtf8();
}

} // namespace

TEST_F(OwnHolidaysCli, ListFindAndADateShowThemAfterTheShippedOnes) {
    const CalRun list = Run({QStringLiteral("--holidays"), QStringLiteral("--own-holidays"), own});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    // The hidden shipped one is gone; the own favourite follows the shipped one of its day.
    EXPECT_TRUE(list.out.contains(QStringLiteral("  11 ♥ First\n  11 ♥ Именины Светы\n")))
        << list.out.toStdString();
    EXPECT_FALSE(list.out.contains(QStringLiteral("Second")));
    EXPECT_TRUE(list.out.contains(QStringLiteral("+ День рождения Лёши (29.02)"))) << list.out.toStdString();

    const CalRun found = Run({QStringLiteral("--holidays"), QStringLiteral("--find"), QStringLiteral("пирог"),
                              QStringLiteral("--own-holidays"), own});
    ASSERT_EQ(found.status, 0);
    EXPECT_TRUE(found.out.contains(QStringLiteral("Именины Светы")));
    EXPECT_FALSE(found.out.contains(QStringLiteral("First")));

    const CalRun date = Run({QStringLiteral("2026-12-20"), QStringLiteral("--own-holidays"), own});
    ASSERT_EQ(date.status, 0);
    EXPECT_TRUE(date.out.contains(QStringLiteral("Праздник: First; Именины Светы\n")))
        << date.out.toStdString();
    // 29 February is kept on 1 March in 2027.
    const CalRun march = Run({QStringLiteral("2027-03-01"), QStringLiteral("--own-holidays"), own});
    EXPECT_TRUE(march.out.contains(QStringLiteral("Праздник: День рождения Лёши\n")))
        << march.out.toStdString();
    const CalRun json =
        Run({QStringLiteral("--json"), QStringLiteral("2027-03-01"), QStringLiteral("--own-holidays"), own});
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"holiday\":\"День рождения Лёши\"")))
        << json.out.toStdString();

    const CalRun without =
        Run({QStringLiteral("2026-12-20"), QStringLiteral("--no-own-holidays")}, dir.path());
    EXPECT_TRUE(without.out.contains(QStringLiteral("Праздник: First\n")));
}

TEST_F(OwnHolidaysCli, TheProgramsFileIsReadUnlessTurnedOff) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the data folder is moved through XDG_DATA_HOME, which Windows' AppData does not follow";
#endif
    const QString home = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(home + QStringLiteral("/Veltrana/Zorevik"));
    ASSERT_TRUE(QFile::copy(own, home + QStringLiteral("/Veltrana/Zorevik/MoiPrazdniki.xml")));
    EXPECT_TRUE(Run({QStringLiteral("--holidays")}, home).out.contains(QStringLiteral("Именины Светы")));
    const CalRun off = Run({QStringLiteral("--holidays"), QStringLiteral("--no-own-holidays")}, home);
    EXPECT_FALSE(off.out.contains(QStringLiteral("Именины Светы")));
    EXPECT_TRUE(off.out.contains(QStringLiteral("Second")));
    // The grid marks the own favourite's day even with the first shipped one hidden.
    const CalRun grid = Run({QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("7535")}, home);
    EXPECT_TRUE(grid.out.contains(QStringLiteral(" 11♥•")));
}

TEST_F(OwnHolidaysCli, BadFilesAreToldAndNothingIsWrittenToThem) {
    const CalRun missing = Run({QStringLiteral("--holidays"), QStringLiteral("--own-holidays"),
                                dir.filePath(QStringLiteral("none.xml"))});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.out.isEmpty());
    const CalRun both = Run({QStringLiteral("--holidays"), QStringLiteral("--own-holidays"), own,
                             QStringLiteral("--no-own-holidays")});
    EXPECT_EQ(both.status, 2);

    const QString damaged = dir.filePath(QStringLiteral("damaged.xml"));
    const QByteArray cut =
        kOwnFile.left(kOwnFile.indexOf("<Prazdnik id=\"7d3c1f0e-0000-4000-8000-000000000002\"") + 20);
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cut);
    }
    const CalRun r = Run({QStringLiteral("--holidays"), QStringLiteral("--own-holidays"), damaged});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("повреждён"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Именины Светы")));
    EXPECT_EQ(ReadFile(damaged), cut);
}

TEST_F(OwnHolidaysCli, TheCalendarHoldsThemWithStableUidsAndAYearlyRule) {
    const QStringList range{QStringLiteral("--ics"), QStringLiteral("--from"), QStringLiteral("2026-09-22"),
                            QStringLiteral("--to"), QStringLiteral("2029-09-21")};
    const CalRun a = Run(range + QStringList{QStringLiteral("--own-holidays"), own});
    const CalRun b = Run(range + QStringList{QStringLiteral("--own-holidays"), own});
    ASSERT_EQ(a.status, 0) << a.err.toStdString();
    EXPECT_EQ(WithoutStamps(a.outBytes), WithoutStamps(b.outBytes));

    icalcomponent* root = icalparser_parse_string(a.outBytes.constData());
    ASSERT_NE(root, nullptr);
    int slavic = 0, yearly = 0, second = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const QString summary = QString::fromUtf8(icalcomponent_get_summary(c));
        icalproperty* cat = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY);
        const QString category = cat ? QString::fromUtf8(icalproperty_get_categories(cat)) : QString();
        second += summary == QLatin1String("Second") ? 1 : 0;
        if (category != QStringLiteral("Собственный праздник"))
            continue;
        const QString uid = QString::fromUtf8(icalcomponent_get_uid(c));
        EXPECT_TRUE(uid.startsWith(QStringLiteral("own-7d3c1f0e-0000-4000-8000-00000000000")))
            << uid.toStdString();
        icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
        if (summary == QStringLiteral("Именины Светы")) {
            ++slavic;
            EXPECT_EQ(rule, nullptr);
            continue;
        }
        ++yearly;
        ASSERT_NE(rule, nullptr);
        const icalrecurrencetype r = icalproperty_get_rrule(rule);
        EXPECT_EQ(r.freq, ICAL_YEARLY_RECURRENCE);
        // The first date in the range: 1 March 2027, the 60th day of the year.
        const icaltimetype start = icalcomponent_get_dtstart(c);
        EXPECT_EQ(start.year * 10000 + start.month * 100 + start.day, 20270301);
        EXPECT_EQ(r.by_year_day[0], 60);
        // Expanded: 1 March 2027, 29 February 2028, 1 March 2029.
        icalrecur_iterator* it = icalrecur_iterator_new(r, start);
        QStringList days;
        for (int i = 0; i < 3; ++i) {
            const icaltimetype t = icalrecur_iterator_next(it);
            days << QStringLiteral("%1-%2").arg(t.month).arg(t.day);
        }
        icalrecur_iterator_free(it);
        EXPECT_EQ(days, (QStringList{QStringLiteral("3-1"), QStringLiteral("2-29"), QStringLiteral("3-1")}));
    }
    icalcomponent_free(root);
    EXPECT_EQ(slavic, 3); // one a Лето
    EXPECT_EQ(yearly, 1);
    EXPECT_EQ(second, 0); // hidden

    // python3-icalendar reads the same rule.
    if (!kSecondReader)
        GTEST_SKIP() << "the second reader is the build machine's Python, out of a Windows program's reach";
    const QJsonObject read = ReadWithPython(a.outBytes);
    EXPECT_TRUE(read.value(QStringLiteral("complete")).toBool());
    EXPECT_EQ(
        read.value(QStringLiteral("kinds")).toObject().value(QStringLiteral("Собственный праздник")).toInt(),
        4);
    EXPECT_EQ(read.value(QStringLiteral("rules"))
                  .toObject()
                  .value(QStringLiteral("own-7d3c1f0e-0000-4000-8000-000000000002@zorevik.veltrana.ru"))
                  .toString(),
              QStringLiteral("FREQ=YEARLY;BYYEARDAY=60"));
}

TEST_F(OwnHolidaysCli, WithNoOwnHolidaysTheCalendarIsAsBefore) {
    const QStringList range{QStringLiteral("--ics"), QStringLiteral("--from"), QStringLiteral("2026-09-22"),
                            QStringLiteral("--to"), QStringLiteral("2027-09-21")};
    const QString empty = dir.filePath(QStringLiteral("empty.xml"));
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<MoiPrazdniki format=\"1\"/>");
    }
    const CalRun none = Run(range + QStringList{QStringLiteral("--no-own-holidays")});
    const CalRun emptyFile = Run(range + QStringList{QStringLiteral("--own-holidays"), empty});
    ASSERT_EQ(none.status, 0);
    EXPECT_EQ(WithoutStamps(none.outBytes), WithoutStamps(emptyFile.outBytes));
    EXPECT_TRUE(none.outBytes.contains("SUMMARY:Second"));
}
