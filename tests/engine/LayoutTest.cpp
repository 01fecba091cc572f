// The layout of a Slavic month and the marked days: fasts, days of the
// ancestors, parental days.
#include "Calendar.h"
#include "SlavicTestUtil.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using testutil::Describe;

// A record as the calendar page prepares it, with marks in the fields the
// layout must not touch.
SlavicDate Request(int month, int year) {
    SlavicDate s;
    s.month = month;
    s.year = year;
    s.day = 1;
    s.weekday = 7;
    s.element = 3;
    s.colour = 3;
    s.chertog = 11;
    s.monthStartYear = 1777;
    return s;
}

void ExpectCallerFieldsKept(const SlavicDate& s) {
    EXPECT_EQ(s.day, 1);
    EXPECT_EQ(s.weekday, 7);
    EXPECT_EQ(s.element, 3);
    EXPECT_EQ(s.colour, 3);
    EXPECT_EQ(s.chertog, 11);
    EXPECT_EQ(s.monthStartYear, 1777);
}

TEST(FillMonthLayoutTest, KnownMonths) {
    struct Case {
        const char* name;
        int month, year;
        int firstWeekday, startDay, startMonth, fullMonth, image;
    };
    const Case cases[] = {
        {"Рамхатъ 7377", 0, 7377, 0, 23, 9, 1, 0},
        {"Айлетъ 7389", 1, 7389, 2, 31, 10, 0, 12},
        {"Айлетъ of the sacred year 7392", 1, 7392, 8, 31, 10, 1, 15},
        {"Тайлетъ 7520", 8, 7520, 4, 13, 8, 1, 15},
        {"Рамхатъ 7521", 0, 7521, 0, 23, 9, 1, 0},
        {"Бейлетъ 7535", 2, 7535, 7, 10, 12, 1, 14},
        {"Тайлетъ 7664", 8, 7664, 4, 13, 8, 1, 15},
    };
    for (const Case& c : cases) {
        SlavicDate s = Request(c.month, c.year);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FillMonthLayout(s)) << Describe(s);
        EXPECT_EQ(s.monthFirstWeekday, c.firstWeekday);
        EXPECT_EQ(s.monthStartDay, c.startDay);
        EXPECT_EQ(s.monthStartMonth, c.startMonth);
        EXPECT_EQ(s.fullMonth, c.fullMonth);
        EXPECT_EQ(s.yearImage, c.image);
        EXPECT_EQ(s.lifeYear, (c.year - 7377) % 144 + 1);
        ExpectCallerFieldsKept(s);
    }
}

TEST(FillMonthLayoutTest, FailsOutsideTheCirclesAndForABadMonth) {
    struct Case {
        int month, year, lifeYear, fullMonth;
    };
    const Case cases[] = {{0, 7376, 0, 1},         {1, 7376, 0, 0},  {8, 7665, 289, 1},
                          {3, 7665, 289, 0},       {2, 0, -7376, 1}, {1, INT_MAX, INT_MAX - 7376, 0},
                          {0, INT_MIN, INT_MIN, 1}};
    for (const Case& c : cases) {
        SlavicDate s = Request(c.month, c.year);
        EXPECT_FALSE(FillMonthLayout(s)) << c.year;
        EXPECT_EQ(s.lifeYear, c.lifeYear) << c.year;
        EXPECT_EQ(s.yearImage, -1);
        EXPECT_EQ(s.monthFirstWeekday, -1);
        EXPECT_EQ(s.monthStartDay, -1);
        EXPECT_EQ(s.monthStartMonth, -1);
        EXPECT_EQ(s.fullMonth, c.fullMonth);
        ExpectCallerFieldsKept(s);
    }
    for (const int month : {-1, 9, INT_MAX, INT_MIN}) {
        SlavicDate s = Request(month, 7400);
        EXPECT_FALSE(FillMonthLayout(s)) << month;
        EXPECT_EQ(s.monthFirstWeekday, -1);
        EXPECT_EQ(s.monthStartDay, -1);
        EXPECT_EQ(s.monthStartMonth, -1);
    }
}

// Each month of both Circles begins where the conversion says it does.
TEST(FillMonthLayoutTest, AgreesWithTheConversionOfEveryFirstDay) {
    for (int year = kFirstSupportedYear; year <= kLastSupportedYear; ++year) {
        for (int month = 0; month < 9; ++month) {
            SlavicDate layout = Request(month, year);
            ASSERT_TRUE(FillMonthLayout(layout)) << year << " " << month;
            const int gregorianYear = year - (month < 3 ? 5509 : 5508);
            const SlavicDate first =
                ToSlavicDate(GregorianDate(layout.monthStartDay, layout.monthStartMonth, gregorianYear, 0));
            SCOPED_TRACE(Describe(layout) + " / " + Describe(first));
            ASSERT_EQ(first.day, 1);
            ASSERT_EQ(first.month, month);
            ASSERT_EQ(first.year, year);
            ASSERT_EQ(first.weekday, layout.monthFirstWeekday);
            ASSERT_EQ(first.monthFirstWeekday, layout.monthFirstWeekday);
            ASSERT_EQ(first.lifeYear, layout.lifeYear);
            ASSERT_EQ(first.yearImage, layout.yearImage);
            ASSERT_EQ(first.yearFirstWeekday, layout.yearFirstWeekday);
            ASSERT_EQ(first.fullMonth, layout.fullMonth);
            ASSERT_EQ(first.monthStartDay, layout.monthStartDay);
            ASSERT_EQ(first.monthStartMonth, layout.monthStartMonth);
        }
    }
}

TEST(FillMonthLayoutTest, The54thCircleRepeatsThe53rd) {
    for (int year = 7521; year <= kLastSupportedYear; ++year) {
        for (int month = 0; month < 9; ++month) {
            SlavicDate later = Request(month, year);
            SlavicDate earlier = Request(month, year - 144);
            ASSERT_TRUE(FillMonthLayout(later));
            ASSERT_TRUE(FillMonthLayout(earlier));
            later.year -= 144;
            ASSERT_TRUE(testutil::SameFields(later, earlier))
                << Describe(later) << " vs " << Describe(earlier);
        }
    }
}

TEST(MarkedDaysTest, Fasts) {
    struct Case {
        int day, month, fast;
    };
    const Case cases[] = {{41, 6, 5}, {10, 7, 0}, {22, 0, 0},      {23, 0, 1}, {31, 0, 1}, {32, 0, 0},
                          {1, 2, 2},  {18, 2, 2}, {19, 2, 0},      {22, 3, 0}, {23, 3, 3}, {40, 3, 3},
                          {23, 4, 4}, {35, 4, 4}, {36, 4, 0},      {32, 6, 0}, {33, 6, 5}, {1, 7, 5},
                          {9, 7, 5},  {0, 1, 0},  {0, 5, 0},       {20, 1, 0}, {20, 5, 0}, {20, 8, 0},
                          {5, 9, 0},  {5, -1, 0}, {25, INT_MIN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PostOfDay(c.day, c.month), c.fast) << c.day << " of month " << c.month;
    }
}

TEST(MarkedDaysTest, AncestorAndParentalDays) {
    struct Case {
        int day, month, ancestor, parental;
    };
    const Case cases[] = {{41, 8, 1, 0}, {32, 2, 0, 1}, {33, 2, 0, 0}, {23, 2, 0, 1}, {9, 0, 1, 0},
                          {14, 0, 0, 1}, {40, 0, 1, 0}, {40, 3, 0, 1}, {35, 8, 0, 1}, {6, 8, 1, 0},
                          {10, 0, 0, 0}, {9, 9, 0, 0},  {9, -1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsAncestorDay(c.day, c.month), c.ancestor) << c.day << " of month " << c.month;
        EXPECT_EQ(IsParentalDay(c.day, c.month), c.parental) << c.day << " of month " << c.month;
    }
    // The zero fill of the lists never marks a day.
    for (int month = 0; month < 9; ++month) {
        EXPECT_EQ(IsAncestorDay(0, month), 0);
        EXPECT_EQ(IsParentalDay(0, month), 0);
    }
}

} // namespace

namespace {

// A month list's year is the Gregorian year in which the month's first day
// falls, for every month of both Circles, and it leads back to the Slavic year.
TEST(MonthStartGregorianYearTest, IsTheYearOfTheMonthsFirstDay) {
    for (int year = kFirstSupportedYear; year <= kLastSupportedYear; ++year) {
        for (int month0 = 0; month0 < 9; ++month0) {
            GregorianDate first;
            ASSERT_EQ(ToGregorianDate(1, month0, year, first), SlavicToGregorian::Ok);
            SCOPED_TRACE(std::to_string(month0) + " of " + std::to_string(year));
            EXPECT_EQ(MonthStartGregorianYear(month0, year), first.year);
            EXPECT_EQ(SlavicYearOfMonth(month0, first.year), year);
        }
    }
}

} // namespace
