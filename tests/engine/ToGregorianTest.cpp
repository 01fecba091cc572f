// Slavic-to-Gregorian conversion: every day of both Circles there and back,
// every Slavic day of every month back and there, the known dates with their
// weekdays, and the days and years that do not convert.
#include "Calendar.h"
#include "SlavicTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

namespace {

using testutil::Describe;

} // namespace

// Readable results in failures.
void PrintTo(SlavicToGregorian result, std::ostream* out) {
    *out << (result == SlavicToGregorian::Ok          ? "Ok"
             : result == SlavicToGregorian::NoSuchDay ? "NoSuchDay"
                                                      : "OutOfRange");
}

namespace {

std::string DescribeSlavic(int day, int month0, int year) {
    return std::to_string(day) + " of month " + std::to_string(month0) + " of " + std::to_string(year);
}

bool IsEngineOnlyLeapDay(const GregorianDate& g) {
    return g.day == 29 && g.month == 2 && g.year % 100 == 0 && g.year % 400 != 0;
}

TEST(ToGregorianDateTest, EveryDayOfBothCirclesThereAndBack) {
    GregorianDate day(23, 9, 1868, 0);
    int expectedWeekday = 3; // 23.09.1868 was a Wednesday
    int count = 0;
    for (;;) {
        const SlavicDate s = ToSlavicDate(day);
        GregorianDate back;
        back.weekday = -7;
        ASSERT_EQ(ToGregorianDate(s.day, s.month, s.year, back), SlavicToGregorian::Ok)
            << Describe(day) << " -> " << Describe(s);
        ASSERT_EQ(std::make_tuple(back.day, back.month, back.year, back.evening),
                  std::make_tuple(day.day, day.month, day.year, 0))
            << Describe(day) << " -> " << Describe(s) << " -> " << Describe(back);
        // The proleptic calendar skips the engine's 29 February 1900 and 2100:
        // that day shares its weekday with 1 March.
        ASSERT_EQ(back.weekday, expectedWeekday) << Describe(day);
        ++count;
        if (day.day == 22 && day.month == 9 && day.year == 2156) {
            break;
        }
        const bool skipWeekday = IsEngineOnlyLeapDay(day);
        day.evening = 1;
        NextDay(day);
        day.evening = 0;
        if (!skipWeekday) {
            expectedWeekday = (expectedWeekday + 1) % 7;
        }
    }
    // 288 Slavic years, 18 of them sacred.
    EXPECT_EQ(count, 270 * 365 + 18 * 369);
}

TEST(ToGregorianDateTest, EverySlavicDayBackAndThere) {
    std::set<std::tuple<int, int, int>> seen;
    for (int year = kFirstSupportedYear; year <= kLastSupportedYear; ++year) {
        for (int month0 = 0; month0 < 9; ++month0) {
            SlavicDate layout;
            layout.year = year;
            layout.month = month0;
            ASSERT_TRUE(FillMonthLayout(layout));
            const int length = 40 + layout.fullMonth;
            for (int day = 1; day <= 41; ++day) {
                SCOPED_TRACE(DescribeSlavic(day, month0, year));
                GregorianDate g;
                const SlavicToGregorian result = ToGregorianDate(day, month0, year, g);
                if (day > length) {
                    EXPECT_EQ(result, SlavicToGregorian::NoSuchDay);
                    EXPECT_EQ(std::make_tuple(g.day, g.month, g.year, g.weekday, g.evening),
                              std::make_tuple(0, 0, 0, 0, 0));
                    continue;
                }
                ASSERT_EQ(result, SlavicToGregorian::Ok);
                if (day == 1) {
                    EXPECT_EQ(std::make_tuple(g.day, g.month),
                              std::make_tuple(layout.monthStartDay, layout.monthStartMonth));
                }
                const SlavicDate s = ToSlavicDate(g);
                ASSERT_EQ(std::make_tuple(s.day, s.month, s.year), std::make_tuple(day, month0, year))
                    << Describe(g);
                EXPECT_TRUE(seen.emplace(g.year, g.month, g.day).second) << Describe(g) << " twice";
            }
        }
    }
}

TEST(ToGregorianDateTest, KnownDates) {
    struct Case {
        int day, month0, year;
        GregorianDate expect;
        int weekday;
    };
    const Case cases[] = {
        {1, 0, 7377, {23, 9, 1868, 0}, 3},   // first day of the 53rd Circle
        {41, 8, 7520, {22, 9, 2012, 0}, 6},  // its last day
        {1, 0, 7521, {23, 9, 2012, 0}, 0},   // first day of the 54th Circle
        {41, 8, 7664, {22, 9, 2156, 0}, 3},  // its last day
        {11, 2, 7535, {20, 12, 2026, 0}, 0}, // Бейлетъ runs over the Gregorian New Year
        {23, 2, 7389, {1, 1, 1881, 0}, 6},
        {40, 3, 7408, {29, 2, 1900, 0}, 4}, // the engine's 29 February, Thursday like 1 March
        {1, 4, 7408, {2, 3, 1900, 0}, 5},
        {41, 3, 7392, {1, 3, 1884, 0}, 6}, // Гэйлетъ of a sacred year has 41 days
        {39, 3, 7608, {29, 2, 2100, 0}, 1},
        {1, 0, 7381, {22, 9, 1872, 0}, 0}, // New Year of class 2
        {1, 0, 7389, {20, 9, 1880, 0}, 1}, // New Year of class 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DescribeSlavic(c.day, c.month0, c.year));
        GregorianDate g;
        ASSERT_EQ(ToGregorianDate(c.day, c.month0, c.year, g), SlavicToGregorian::Ok);
        EXPECT_EQ(std::make_tuple(g.day, g.month, g.year, g.weekday, g.evening),
                  std::make_tuple(c.expect.day, c.expect.month, c.expect.year, c.weekday, 0));
    }
}

TEST(ToGregorianDateTest, DaysAndYearsThatDoNotConvert) {
    struct Case {
        int day, month0, year;
        SlavicToGregorian expect;
    };
    const Case cases[] = {
        {0, 0, 7400, SlavicToGregorian::NoSuchDay},
        {-1, 0, 7400, SlavicToGregorian::NoSuchDay},
        {41, 1, 7400, SlavicToGregorian::NoSuchDay}, // Айлетъ has 40 days in an ordinary year
        {41, 7, 7401, SlavicToGregorian::NoSuchDay}, // so has Вэйлетъ
        {42, 0, 7392, SlavicToGregorian::NoSuchDay}, // no month has 42, not even in a sacred year
        {1, 9, 7400, SlavicToGregorian::NoSuchDay},
        {1, -1, 7400, SlavicToGregorian::NoSuchDay},
        {INT_MAX, 0, 7400, SlavicToGregorian::NoSuchDay},
        {INT_MIN, INT_MIN, 7400, SlavicToGregorian::NoSuchDay},
        {1, 0, 7376, SlavicToGregorian::OutOfRange},
        {41, 8, 7376, SlavicToGregorian::OutOfRange},
        {1, 0, 7665, SlavicToGregorian::OutOfRange},
        {1, 0, 0, SlavicToGregorian::OutOfRange},
        {1, 0, INT_MIN, SlavicToGregorian::OutOfRange},
        {1, 0, INT_MAX, SlavicToGregorian::OutOfRange},
        // A year out of range wins over a day that does not exist.
        {0, 9, 7665, SlavicToGregorian::OutOfRange},
        {41, 1, 7376, SlavicToGregorian::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DescribeSlavic(c.day, c.month0, c.year));
        GregorianDate g(5, 5, 2000, 1);
        g.weekday = 3;
        EXPECT_EQ(ToGregorianDate(c.day, c.month0, c.year, g), c.expect);
        EXPECT_EQ(std::make_tuple(g.day, g.month, g.year, g.weekday, g.evening),
                  std::make_tuple(0, 0, 0, 0, 0));
    }
}

} // namespace
