// zorevik-cal run as a user or a script runs it: arguments, standard input,
// what comes out on stdout and stderr, and the exit status.
#include "CliRun.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <SlavicDay.h>
#include <gtest/gtest.h>

namespace {

TEST(ZorevikCal, ConvertsADateAsTheConversionPageShowsIt) {
    const CalRun r = Cal({QStringLiteral("2026-12-20"), QStringLiteral("--holidays-file"), kFixture});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("11 Бейлетъ, Лето 7535 от С.М.З.Х., Неделя"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Лето в Круге Жизни и его название: 15 — Лунный Дом\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Чертог: Ворона\n")));
    // The first holiday of the day in file order.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Праздник: First\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Характер человека по четверти месяца (2-я четверть):")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Характер человека по Чертогу:")));
    EXPECT_FALSE(r.out.contains(QLatin1Char('<'))) << "markup left in the printed texts";
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST(ZorevikCal, TheEveningMovesTheSlavicDayOn) {
    const CalRun plain = Cal({QStringLiteral("2012-09-22")});
    const CalRun evening = Cal({QStringLiteral("2012-09-22"), QStringLiteral("--evening")});
    EXPECT_TRUE(plain.out.startsWith(QStringLiteral("41 Тайлетъ, Лето 7520 от С.М.З.Х., Неделя\n")));
    EXPECT_TRUE(evening.out.startsWith(QStringLiteral("1 Рамхатъ, Лето 7521 от С.М.З.Х., Понедельникъ\n")));
}

TEST(ZorevikCal, ADateOutsideTheCirclesWarnsOnStderr) {
    for (const char* date : {"1868-09-22", "2156-09-23", "1700-01-01"}) {
        const CalRun r = Cal({QString::fromLatin1(date)});
        EXPECT_EQ(r.status, 1) << date;
        EXPECT_TRUE(r.out.isEmpty()) << date;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("Внимание!\nДанная версия программы поддерживает только "
                                                    "53-й и 54-й Круги Жизни:\n22.09.1868 (с 18:00) — "
                                                    "22.09.2156 (до 18:00).")))
            << date;
    }
}

TEST(ZorevikCal, BadInputFailsWithStatusTwoAndNothingOnStdout) {
    const QStringList cases[] = {
        {QStringLiteral("tomorrow")},
        {QStringLiteral("2025-02-29")},
        {QStringLiteral("2024-13-01")},
        {QStringLiteral("0000-01-01")},
        {QStringLiteral("--no-such-option")},
        {QStringLiteral("--month"), QStringLiteral("10"), QStringLiteral("7535")},
        {QStringLiteral("--month"), QStringLiteral("Январь"), QStringLiteral("7535")},
        {QStringLiteral("--json"), QStringLiteral("--from"), QStringLiteral("2020-01-02"),
         QStringLiteral("--to"), QStringLiteral("2020-01-01")},
        {QStringLiteral("--from"), QStringLiteral("2020-01-01"), QStringLiteral("--to"),
         QStringLiteral("2020-01-02")},
        {QStringLiteral("2020-01-01"), QStringLiteral("2020-01-02")},
    };
    for (const QStringList& args : cases) {
        const CalRun r = Cal(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("--help"))) << r.err.toStdString();
    }
}

TEST(ZorevikCal, JsonRangeGivesOneRecordPerDateInOrder) {
    // 28.02.1900 to 1.03.1900 passes the 29th, which this calendar counts.
    const CalRun r = Cal({QStringLiteral("--json"), QStringLiteral("--from"), QStringLiteral("1900-02-28"),
                          QStringLiteral("--to"), QStringLiteral("1900-03-02")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const char* expectedDates[] = {"1900-02-28", "1900-02-29", "1900-03-01", "1900-03-02"};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        EXPECT_EQ(o.value(QStringLiteral("gregorian")).toString(), QString::fromLatin1(expectedDates[i]));
        EXPECT_TRUE(o.value(QStringLiteral("inCircle")).toBool());
        EXPECT_EQ(o.value(QStringLiteral("circle")).toInt(), 53);
        for (const char* field :
             {"day", "month", "year", "weekday", "lifeYear", "yearImage", "element", "colour",
              "yearFirstWeekday", "monthFirstWeekday", "monthStartDay", "monthStartMonth", "monthStartYear",
              "chertog", "fullMonth", "post", "ancestor", "parental"})
            EXPECT_TRUE(o.value(QLatin1String(field)).isDouble()) << field;
        EXPECT_TRUE(o.value(QStringLiteral("names")).isObject());
        EXPECT_TRUE(o.value(QStringLiteral("texts")).isObject());
    }
    const QJsonObject last = QJsonDocument::fromJson(lines[3].toUtf8()).object();
    EXPECT_EQ(last.value(QStringLiteral("day")).toInt(), 1); // 2.03.1900 is 1 Дайлетъ 7408
    EXPECT_EQ(last.value(QStringLiteral("month")).toInt(), 4);
}

TEST(ZorevikCal, JsonOutsideTheCirclesHasNoNames) {
    const CalRun r = Cal({QStringLiteral("--json"), QStringLiteral("2200-06-01"),
                          QStringLiteral("--holidays-file"), kFixture});
    ASSERT_EQ(r.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_FALSE(o.value(QStringLiteral("inCircle")).toBool());
    EXPECT_FALSE(o.contains(QStringLiteral("names")));
    EXPECT_FALSE(o.contains(QStringLiteral("texts")));
    EXPECT_FALSE(o.contains(QStringLiteral("circle")));
    EXPECT_TRUE(o.value(QStringLiteral("holiday")).isNull());
}

TEST(ZorevikCal, MonthGridMarksHolidaysAndMarkedDays) {
    const CalRun r = Cal({QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("7535"),
                          QStringLiteral("--holidays-file"), kFixture});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Бейлетъ — Месяц Белого Сияния и Покоя Мира\nЛето 7535")));
    EXPECT_TRUE(r.out.contains(
        QStringLiteral(" Пн      Вт      Тр      Чт      Пт      Шт      Сд      Ом      Нд\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral(" 11♥•"))); // favourite and the fast
    EXPECT_TRUE(r.out.contains(QStringLiteral("20.12")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Даждьбожий ПОСТ")));
    const CalRun outside =
        Cal({QStringLiteral("--month"), QStringLiteral("Рамхатъ"), QStringLiteral("7700")});
    EXPECT_EQ(outside.status, 1);
    EXPECT_TRUE(outside.out.isEmpty());
}

TEST(ZorevikCal, HolidayListAndAMissingFile) {
    const CalRun r = Cal({QStringLiteral("--holidays"), QStringLiteral("--holidays-file"), kFixture});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains(
        QStringLiteral("Бейлетъ — Месяц Белого Сияния и Покоя Мира\n  11 ♥ First\n  11   Second\n")));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("Автор базы: Test. Версия: 9\n")));

    const CalRun missing = Cal({QStringLiteral("2026-12-20"), QStringLiteral("--holidays-file"),
                                QStringLiteral("/nonexistent/Prazdniki.xml")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("/nonexistent/Prazdniki.xml")));
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST(ZorevikCal, TodayWithoutArgumentsShowsTheLineTheHourAndTheMonth) {
    const QTime before = QTime::currentTime();
    const CalRun r = Cal({});
    const QTime after = QTime::currentTime();
    ASSERT_EQ(r.status, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(", Лето ")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" года от Р.Х., ")));
    // The hour of the run's own clock reading: that of its start or of its end.
    auto hourLine = [](const QTime& t) {
        return QString::fromStdString(SlavicHourLine(SlavicHourOf(t.hour(), t.minute())));
    };
    EXPECT_TRUE(lines[2] == hourLine(before) || lines[2] == hourLine(after)) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_TRUE(r.out.contains(QStringLiteral("Пн      Вт"))); // the clock here lies inside the Circles
    EXPECT_FALSE(r.out.contains(QStringLiteral("\x1b["))) << "no reverse video when not a terminal";
}

TEST(ZorevikCal, HelpKeepsWithinEightyColumnsAndItsEntriesHangUnderTheirHeads) {
    const CalRun r = Cal({QStringLiteral("--help")});
    ASSERT_EQ(r.status, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 80) << line.toStdString();
    // A long entry goes on in indented lines, words whole.
    const qsizetype head = lines.indexOf(
        QStringLiteral("ДАТА: перевод григорианской даты ГГГГ-ММ-ДД или ДД.ММ.ГГГГ с описаниями"));
    ASSERT_GE(head, 0) << r.out.toStdString();
    EXPECT_TRUE(lines.value(head + 1).startsWith(QStringLiteral("  характера; с --slavic")))
        << lines.value(head + 1).toStdString();
    // Russian throughout, Qt's own headings too, in whatever locale.
    for (const char* heading : {"Использование: ", "\nПараметры:\n", "\nАргументы:\n"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(heading))) << heading;
    for (const char* english : {"Usage:", "Options:", "Arguments:", "[options]"})
        EXPECT_FALSE(r.out.contains(QLatin1String(english))) << english;
}

// Under a terminal of `columns` columns, through script(1)'s pseudo-terminal.
QString InTerminal(int columns, const QString& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), EmptyDataHome());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("script"),
            {QStringLiteral("-qec"),
             QStringLiteral("stty cols %1; %2 %3").arg(columns).arg(QStringLiteral(ZOREVIK_CAL), args),
             QStringLiteral("/dev/null")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    out.remove(QLatin1Char('\r'));
    out.remove(QStringLiteral("\x1b[7m"));
    out.remove(QStringLiteral("\x1b[0m"));
    return out;
}

TEST(ZorevikCal, InANarrowTerminalTheHelpAndTheGridsLegendWrapToItsWidth) {
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    // The grid itself is 72 columns; its legend wraps between entries.
    const QString grid = InTerminal(75, QStringLiteral("--month 3 7535"));
    ASSERT_TRUE(grid.contains(QStringLiteral("П День Памяти и Почитания Предков"))) << grid.toStdString();
    for (const QString& line : grid.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 75) << line.toStdString();
    // The help's own text follows the terminal; Qt's table of options keeps to 80.
    const QString help = InTerminal(50, QStringLiteral("--help"));
    const qsizetype options = help.indexOf(QStringLiteral("--help  "));
    ASSERT_GT(options, 0) << help.toStdString();
    const QStringList lines = help.left(options).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 20) << help.toStdString();
    for (const QString& line : lines.mid(1)) // the usage line names the path it was run as
        EXPECT_LE(line.size(), 50) << line.toStdString();
}

} // namespace
