// Gregorian-to-Slavic conversion: the known dates, the edges of the Circles,
// an unbroken walk through both Circles, and a second, day-counting
// implementation that must agree with the table-driven one on every date.
#include "Calendar.h"
#include "SlavicTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

using testutil::Describe;
using testutil::SameFields;

// Expected values of one conversion; fields left unset are not checked.
struct Expect {
    std::optional<int> day, month, year, weekday, lifeYear, yearImage, element, chertog, monthStartDay,
        monthStartMonth, fullMonth;
    Expect& Day(int d, int m, int y) {
        day = d;
        month = m;
        year = y;
        return *this;
    }
    Expect& Weekday(int v) { return weekday = v, *this; }
    Expect& LifeYear(int v) { return lifeYear = v, *this; }
    Expect& Image(int v) { return yearImage = v, *this; }
    Expect& Element(int v) { return element = v, *this; }
    Expect& Chertog(int v) { return chertog = v, *this; }
    Expect& MonthStart(int d, int m) { return monthStartDay = d, monthStartMonth = m, *this; }
    Expect& Full(int v) { return fullMonth = v, *this; }
};

struct NamedCase {
    const char* name;
    GregorianDate input;
    Expect expect;
};

void CheckCase(const NamedCase& c) {
    const SlavicDate s = ToSlavicDate(c.input);
    SCOPED_TRACE(std::string(c.name) + ": " + Describe(c.input) + " -> " + Describe(s));
    const Expect& e = c.expect;
    const auto check = [](const std::optional<int>& want, int got, const char* field) {
        if (want) {
            EXPECT_EQ(got, *want) << field;
        }
    };
    check(e.day, s.day, "day");
    check(e.month, s.month, "month");
    check(e.year, s.year, "year");
    check(e.weekday, s.weekday, "weekday");
    check(e.lifeYear, s.lifeYear, "lifeYear");
    check(e.yearImage, s.yearImage, "yearImage");
    check(e.element, s.element, "element");
    check(e.element, s.colour, "colour");
    check(e.chertog, s.chertog, "chertog");
    check(e.monthStartDay, s.monthStartDay, "monthStartDay");
    check(e.monthStartMonth, s.monthStartMonth, "monthStartMonth");
    check(e.fullMonth, s.fullMonth, "fullMonth");
    EXPECT_EQ(s.monthStartYear, 0);
}

TEST(ToSlavicDateTest, KnownDates) {
    const NamedCase cases[] = {
        {"first day of the Circle",
         {22, 9, 1868, 1},
         Expect().Day(1, 0, 7377).Weekday(0).LifeYear(1).Image(0).Element(0).Chertog(1).MonthStart(23, 9)},
        {"Рамхатъ counts on into November",
         {1, 11, 1868, 0},
         Expect().Day(40, 0, 7377).Weekday(3).Chertog(2)},
        {"last day before a class 2 New Year", {21, 9, 1872, 0}, Expect().Day(41, 8, 7380).Image(3)},
        {"New Year of class 2", {22, 9, 1872, 0}, Expect().Day(1, 0, 7381).Image(4).Weekday(2)},
        {"last day before a class 6 New Year", {19, 9, 1880, 0}, Expect().Day(41, 8, 7388)},
        {"New Year of class 6", {20, 9, 1880, 0}, Expect().Day(1, 0, 7389).Image(12).Weekday(6)},
        {"Айлетъ begun on 31 October covers early December",
         {5, 12, 1880, 0},
         Expect().Day(36, 1, 7389).MonthStart(31, 10).Full(0).Chertog(4)},
        {"evening step crosses the Gregorian year", {31, 12, 1880, 1}, Expect().Day(23, 2, 7389)},
        {"January days before Гэйлетъ belong to Бейлетъ", {5, 1, 1881, 0}, Expect().Day(27, 2, 7389)},
        {"sacred year runs to 22 September", {20, 9, 1884, 0}, Expect().Day(39, 8, 7392).Image(15)},
        {"year after the sacred year",
         {23, 9, 1884, 0},
         Expect().Day(1, 0, 7393).LifeYear(17).Weekday(3).Element(8)},
        {"28 February 1900 is followed by 29 February", {28, 2, 1900, 1}, Expect().Day(40, 3, 7408)},
        {"Дайлетъ of a sacred year", {2, 3, 1900, 0}, Expect().Day(1, 4, 7408)},
        {"last day of the 53rd Circle",
         {22, 9, 2012, 0},
         Expect().Day(41, 8, 7520).Weekday(8).LifeYear(144).Image(15).Element(8).Chertog(0)},
        {"first day of the 54th Circle",
         {23, 9, 2012, 0},
         Expect().Day(1, 0, 7521).Weekday(0).LifeYear(1).Image(0).Element(0).Chertog(1).MonthStart(23, 9)},
        {"evening of the last day of the 53rd Circle",
         {22, 9, 2012, 1},
         Expect().Day(1, 0, 7521).LifeYear(1)},
        {"a day of the 54th Circle", {20, 12, 2026, 0}, Expect().Day(11, 2, 7535).LifeYear(15).Image(14)},
        {"29 February of the engine's leap year 2100",
         {29, 2, 2100, 0},
         Expect().LifeYear(88).Day(39, 3, 7608)},
        {"last day of the 54th Circle",
         {22, 9, 2156, 0},
         Expect().Day(41, 8, 7664).Weekday(8).LifeYear(144).Image(15).Element(8).Chertog(0)},
        {"day before the Circle",
         {22, 9, 1868, 0},
         Expect().Day(41, 8, 7376).LifeYear(0).Image(0).Element(0).MonthStart(13, 8)},
        {"day after the Circles",
         {22, 9, 2156, 1},
         Expect().Day(1, 0, 7665).LifeYear(289).Image(0).Element(0)},
        {"outside the Circles months follow class 0",
         {1, 7, 1860, 0},
         Expect().Day(39, 6, 7368).LifeYear(-8).Image(0).Element(0).Weekday(2).MonthStart(24, 5).Full(1)},
    };
    for (const NamedCase& c : cases) {
        CheckCase(c);
    }
}

TEST(ToSlavicDateTest, EmptyOrImpossibleDatesGiveTheEmptyRecord) {
    const GregorianDate inputs[] = {
        {0, 9, 2012, 0},    {22, 0, 2012, 0},          {22, 9, 0, 1},
        {0, 0, 0, 0},       {30, 2, 1900, 0},          {29, 2, 1901, 1},
        {32, 1, 2000, 0},   {31, 4, 2000, 0},          {5, 13, 2000, 0},
        {-3, 5, 2000, 0},   {5, -1, 2000, 0},          {1, 1, INT_MAX, 0},
        {1, 1, INT_MIN, 0}, {1, 1, INT_MAX - 5509, 0}, {1, 1, INT_MIN + 1868, 0},
    };
    for (const GregorianDate& g : inputs) {
        EXPECT_TRUE(SameFields(ToSlavicDate(g), SlavicDate{})) << Describe(g);
    }
    // The widest years still convert, without overflow.
    const SlavicDate far = ToSlavicDate(GregorianDate(31, 12, INT_MAX - 5510, 1));
    EXPECT_EQ(far.year, INT_MAX - 1);
    EXPECT_EQ(far.month, 2);
    EXPECT_EQ(far.day, 20);
    const SlavicDate early = ToSlavicDate(GregorianDate(1, 1, INT_MIN + 1869, 0));
    EXPECT_EQ(early.lifeYear, INT_MIN + 1);
    EXPECT_FALSE(IsInCircle(far));
    EXPECT_EQ(CircleOfLife(early), 0);
}

TEST(ToSlavicDateTest, CircleOfLifeAndRange) {
    struct Case {
        GregorianDate input;
        bool inCircle;
        int circle;
    };
    const Case cases[] = {{{22, 9, 1868, 0}, false, 0}, {{22, 9, 1868, 1}, true, 53},
                          {{22, 9, 2012, 0}, true, 53}, {{22, 9, 2012, 1}, true, 54},
                          {{22, 9, 2156, 0}, true, 54}, {{22, 9, 2156, 1}, false, 0},
                          {{1, 7, 2024, 0}, true, 54}};
    for (const Case& c : cases) {
        const SlavicDate s = ToSlavicDate(c.input);
        EXPECT_EQ(IsInCircle(s), c.inCircle) << Describe(c.input);
        EXPECT_EQ(CircleOfLife(s), c.circle) << Describe(c.input);
    }
    // A record whose year is supported but whose indexes were never filled is
    // not safe for the tables.
    SlavicDate partial;
    partial.year = 7400;
    EXPECT_FALSE(IsInCircle(partial));
    partial.lifeYear = 24;
    partial.yearImage = 16;
    EXPECT_FALSE(IsInCircle(partial));
}

// Every Gregorian day from `first` to `last` with its day number.
std::vector<std::pair<GregorianDate, std::int64_t>> Days(GregorianDate first, GregorianDate last) {
    std::vector<std::pair<GregorianDate, std::int64_t>> days;
    const std::int64_t from = testutil::DayNumber(first.day, first.month, first.year);
    const std::int64_t to = testutil::DayNumber(last.day, last.month, last.year);
    for (std::int64_t n = from; n <= to; ++n) {
        days.emplace_back(testutil::FromDayNumber(n), n);
    }
    return days;
}

bool IsNextSlavicDay(const SlavicDate& a, const SlavicDate& b) {
    const int lastDay = a.fullMonth == 1 ? 41 : 40;
    if (a.day < lastDay) {
        return b.year == a.year && b.month == a.month && b.day == a.day + 1;
    }
    if (a.month < 8) {
        return b.year == a.year && b.month == a.month + 1 && b.day == 1;
    }
    return b.year == a.year + 1 && b.month == 0 && b.day == 1;
}

bool IsNextChertog(int a, int b) {
    return b == a || b == (a == 0 ? 1 : (a == 15 ? 0 : a + 1));
}

TEST(ToSlavicDateTest, ConsecutiveDaysThroughBothCircles) {
    const auto days = Days(GregorianDate(22, 9, 1868, 0), GregorianDate(22, 9, 2156, 0));
    SlavicDate previousEvening = ToSlavicDate(GregorianDate(22, 9, 1868, 1));
    int failures = 0;
    for (std::size_t i = 1; i < days.size() && failures < 10; ++i) {
        const GregorianDate date = days[i].first;
        const SlavicDate plain = ToSlavicDate(date);
        const SlavicDate evening = ToSlavicDate(GregorianDate(date.day, date.month, date.year, 1));
        const bool lastDay = i + 1 == days.size();
        // The evening before already gave this day's Slavic date.
        const bool chained = SameFields(plain, previousEvening);
        const bool consecutive = IsNextSlavicDay(plain, evening) &&
                                 evening.weekday == (plain.weekday + 1) % 9 &&
                                 IsNextChertog(plain.chertog, evening.chertog);
        const bool sane = plain.day >= 1 && plain.day <= (plain.fullMonth == 1 ? 41 : 40) &&
                          plain.chertog >= 0 && plain.chertog <= 15 && IsInCircle(plain) &&
                          IsInCircle(evening) == !lastDay &&
                          plain.weekday == (plain.monthFirstWeekday + plain.day - 1) % 9;
        if (!chained || !consecutive || !sane) {
            ++failures;
            ADD_FAILURE() << Describe(date) << ": evening before " << Describe(previousEvening) << ", day "
                          << Describe(plain) << ", evening " << Describe(evening);
        }
        previousEvening = evening;
    }
    EXPECT_EQ(previousEvening.year, 7665);
}

// The second implementation: count days from 1 Рамхатъ 7377 = 23.09.1868,
// with years of 365 days (369 in a sacred year) and months of 41 and 40 days.
constexpr int kCircleDays = 135 * 365 + 9 * 369;
const std::int64_t kEpoch = testutil::DayNumber(23, 9, 1868);

// Chertog starts as (month 1..9, day), chertog 0 first.
constexpr int kChertogs[16][2] = {{9, 18}, {1, 1},  {1, 22}, {2, 4},  {2, 25}, {3, 7},  {3, 29}, {4, 12},
                                  {4, 37}, {5, 22}, {6, 4},  {6, 26}, {7, 9},  {7, 31}, {8, 13}, {8, 35}};
// Month starts as (Gregorian day, month) in a year of class 0.
constexpr int kClassZeroStarts[9][2] = {{23, 9}, {3, 11}, {13, 12}, {23, 1}, {4, 3},
                                        {14, 4}, {24, 5}, {4, 7},   {13, 8}};

int ChertogOf(int month0, int day) {
    const int month1 = month0 + 1;
    const auto reached = [&](int c) {
        return month1 > kChertogs[c][0] || (month1 == kChertogs[c][0] && day >= kChertogs[c][1]);
    };
    if (reached(0)) {
        return 0;
    }
    int c = 15;
    while (!reached(c)) {
        --c;
    }
    return c;
}

SlavicDate CountedSlavicDate(GregorianDate g) {
    std::int64_t n = testutil::DayNumber(g.day, g.month, g.year) + (g.evening == 1 ? 1 : 0);
    const GregorianDate date = testutil::FromDayNumber(n);
    SlavicDate s;
    n -= kEpoch;
    if (n >= 0 && n < 2 * kCircleDays) {
        const int circle = static_cast<int>(n / kCircleDays);
        int rest = static_cast<int>(n % kCircleDays);
        int life = 1;
        while (rest >= (life % 16 == 0 ? 369 : 365)) {
            rest -= life % 16 == 0 ? 369 : 365;
            ++life;
        }
        const std::int64_t yearStart = n - rest;
        const bool sacred = life % 16 == 0;
        int month = 0;
        while (rest >= (sacred || month % 2 == 0 ? 41 : 40)) {
            rest -= sacred || month % 2 == 0 ? 41 : 40;
            ++month;
        }
        const std::int64_t monthStart = n - rest;
        const GregorianDate start = testutil::FromDayNumber(kEpoch + monthStart);
        s.day = rest + 1;
        s.month = month;
        s.year = 7377 + 144 * circle + life - 1;
        s.weekday = static_cast<int>(n % 9);
        s.lifeYear = life;
        s.yearImage = (life - 1) % 16;
        s.element = s.colour = ((life - 1) / 2) % 9;
        s.yearFirstWeekday = static_cast<int>(yearStart % 9);
        s.monthFirstWeekday = static_cast<int>(monthStart % 9);
        s.monthStartDay = start.day;
        s.monthStartMonth = start.month;
        s.fullMonth = sacred || month % 2 == 0 ? 1 : 0;
    } else {
        // Outside the Circles: New Year on 23 September, months at their
        // class 0 dates, weekdays from the plain table with year weekday 0.
        const bool fromNewYear = date.month > 9 || (date.month == 9 && date.day >= 23);
        s.year = date.year + (fromNewYear ? 5509 : 5508);
        s.lifeYear = s.year - 7376;
        int month = 8;
        std::int64_t start = 0;
        for (; month >= 0; --month) {
            const int startYear = s.year - (month < 3 ? 5509 : 5508);
            start = testutil::DayNumber(kClassZeroStarts[month][0], kClassZeroStarts[month][1], startYear);
            if (start <= n + kEpoch) {
                break;
            }
        }
        s.month = month;
        s.day = static_cast<int>(n + kEpoch - start) + 1;
        s.monthFirstWeekday = month % 2 == 0 ? 0 : 5;
        s.weekday = (s.monthFirstWeekday + s.day - 1) % 9;
        s.monthStartDay = kClassZeroStarts[month][0];
        s.monthStartMonth = kClassZeroStarts[month][1];
        s.fullMonth = month % 2 == 0 ? 1 : 0;
    }
    s.chertog = ChertogOf(s.month, s.day);
    return s;
}

TEST(ToSlavicDateTest, AgreesWithDayCountingFrom1860To2160) {
    const auto days = Days(GregorianDate(1, 1, 1860, 0), GregorianDate(31, 12, 2160, 0));
    int failures = 0;
    for (const auto& [date, number] : days) {
        for (int evening = 0; evening < 2 && failures < 10; ++evening) {
            GregorianDate g = date;
            g.evening = evening;
            const SlavicDate got = ToSlavicDate(g);
            const SlavicDate want = CountedSlavicDate(g);
            if (!SameFields(got, want)) {
                ++failures;
                ADD_FAILURE() << Describe(g) << ": engine " << Describe(got) << ", counted "
                              << Describe(want);
            }
        }
    }
}

TEST(ToSlavicDateTest, The54thCircleRepeatsThe53rdOneHundredFortyFourYearsLater) {
    const auto days = Days(GregorianDate(22, 9, 1868, 0), GregorianDate(22, 9, 2012, 0));
    int failures = 0;
    for (const auto& [date, number] : days) {
        for (int evening = 0; evening < 2 && failures < 10; ++evening) {
            if ((number == days.front().second && evening == 0) ||
                (number == days.back().second && evening == 1)) {
                continue; // 22.09.1868 still belongs to 7376, the evening of 22.09.2012 to 7521
            }
            const GregorianDate g(date.day, date.month, date.year, evening);
            const GregorianDate later(date.day, date.month, date.year + 144, evening);
            const SlavicDate a = ToSlavicDate(g);
            SlavicDate b = ToSlavicDate(later);
            const bool ok = CircleOfLife(a) == 53 && CircleOfLife(b) == 54 && b.year == a.year + 144;
            b.year -= 144;
            if (!ok || !SameFields(a, b)) {
                ++failures;
                ADD_FAILURE() << Describe(g) << ": " << Describe(a) << " vs "
                              << Describe(ToSlavicDate(later));
            }
        }
    }
}

} // namespace
