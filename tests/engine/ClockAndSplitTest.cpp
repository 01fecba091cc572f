// The clock reading, Gregorian month lengths, the split of day.month numbers
// and the step to the next day.
#include "Calendar.h"
#include "SlavicTestUtil.h"
#include "Tables.h"
#include "TestTimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

// Runs the clock tests in UTC and puts the caller's zone back afterwards.
class FromTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            saved_ = tz;
        }
        SetTestTimeZone("UTC");
    }
    void TearDown() override {
        if (saved_) {
            SetTestTimeZone(saved_->c_str());
        } else {
            ClearTestTimeZone();
        }
    }

    static std::int64_t Seconds(int day, int month, int year, int hour, int minute, int second) {
        const std::int64_t days = testutil::DayNumber(day, month, year) - testutil::DayNumber(1, 1, 1970);
        return days * 86400 + hour * 3600 + minute * 60 + second;
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(FromTimeTest, EveningBeginsAtNineteenHundred) {
    struct Case {
        int hour, minute, second, evening;
    };
    const Case cases[] = {{0, 0, 0, 0},    {12, 0, 0, 0}, {18, 0, 0, 0},  {18, 30, 0, 0},
                          {18, 59, 59, 0}, {19, 0, 0, 1}, {21, 15, 0, 1}, {23, 59, 59, 1}};
    for (const Case& c : cases) {
        const GregorianDate g = FromTime(Seconds(22, 9, 2012, c.hour, c.minute, c.second));
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" +
                     std::to_string(c.second));
        EXPECT_EQ(g.day, 22);
        EXPECT_EQ(g.month, 9);
        EXPECT_EQ(g.year, 2012);
        EXPECT_EQ(g.weekday, 6); // a Saturday
        EXPECT_EQ(g.evening, c.evening);
    }
}

TEST_F(FromTimeTest, MidnightStartsTheNextDayWithoutEvening) {
    const GregorianDate g = FromTime(Seconds(23, 9, 2012, 0, 0, 0));
    EXPECT_EQ(g.day, 23);
    EXPECT_EQ(g.month, 9);
    EXPECT_EQ(g.year, 2012);
    EXPECT_EQ(g.weekday, 0);
    EXPECT_EQ(g.evening, 0);
}

TEST_F(FromTimeTest, FollowsTheLocalZone) {
    // 17:30 UTC is already 20:30 in Moscow, so the evening has begun there.
    SetTestTimeZone("MSK-3");
    const GregorianDate g = FromTime(Seconds(31, 12, 2020, 22, 30, 0));
    EXPECT_EQ(g.day, 1);
    EXPECT_EQ(g.month, 1);
    EXPECT_EQ(g.year, 2021);
    EXPECT_EQ(g.evening, 0);
    EXPECT_EQ(FromTime(Seconds(31, 12, 2020, 16, 30, 0)).evening, 1);
}

// Clocks set before 1970 or past 3000 still read as dates, the same on every
// platform (the Windows C runtime reads local time only between the two).
// Seconds since 1970 of a proleptic Gregorian moment in UTC, as the C library
// counts them (centuries leap only every 400 years), unlike Seconds above.
std::int64_t CivilSeconds(int day, int month, int year, int hour, int minute, int second) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;                                                 // 0..399
    const std::int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1; // 0..365
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                         // 0..146096
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

TEST_F(FromTimeTest, TimesOutsideTheRuntimesSpanReadAsDates) {
    struct Case {
        const char* zone;
        std::int64_t seconds;
        int day, month, year, weekday, evening;
    };
    const Case cases[] = {
        {"UTC", CivilSeconds(31, 12, 1969, 23, 59, 59), 31, 12, 1969, 3, 1},
        {"UTC", -1 - 86400LL * 365, 31, 12, 1968, 2, 1},
        {"UTC", CivilSeconds(22, 9, 1868, 19, 0, 0), 22, 9, 1868, 2, 1},
        {"UTC", CivilSeconds(22, 9, 1868, 18, 59, 59), 22, 9, 1868, 2, 0},
        {"UTC", CivilSeconds(1, 1, 1500, 12, 0, 0), 1, 1, 1500, 1, 0},
        {"UTC", CivilSeconds(1, 1, 3001, 10, 0, 0), 1, 1, 3001, 4, 0},
        {"UTC", CivilSeconds(15, 6, 2500, 20, 0, 0), 15, 6, 2500, 2, 1},
        // 21:30 UTC on the last day of 1969 is already 1970 in Moscow.
        {"MSK-3", CivilSeconds(31, 12, 1969, 21, 30, 0), 1, 1, 1970, 4, 0},
        {"MSK-3", CivilSeconds(31, 12, 1969, 16, 30, 0), 31, 12, 1969, 3, 1},
        {"EST5", CivilSeconds(1, 1, 1970, 3, 0, 0), 31, 12, 1969, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
        SetTestTimeZone(c.zone);
        const GregorianDate g = FromTime(c.seconds);
        EXPECT_EQ(g.day, c.day);
        EXPECT_EQ(g.month, c.month);
        EXPECT_EQ(g.year, c.year);
        EXPECT_EQ(g.weekday, c.weekday);
        EXPECT_EQ(g.evening, c.evening);
    }
}

TEST_F(FromTimeTest, UnreadableClockGivesNoDate) {
    const GregorianDate g = FromTime(std::numeric_limits<std::int64_t>::max());
    const GregorianDate earliest = FromTime(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(earliest.year, 0);
    EXPECT_EQ(earliest.weekday, -1);
    EXPECT_EQ(g.day, 0);
    EXPECT_EQ(g.month, 0);
    EXPECT_EQ(g.year, 0);
    EXPECT_EQ(g.weekday, -1);
    EXPECT_EQ(g.evening, 0);
    // The empty date converts to the empty Slavic record.
    EXPECT_TRUE(testutil::SameFields(ToSlavicDate(g), SlavicDate{}));
}

TEST(GregorianDateTest, ConstructionSetsOnlyTheGivenFields) {
    const GregorianDate empty;
    EXPECT_EQ(empty.day + empty.month + empty.year + empty.weekday + empty.evening, 0);
    const GregorianDate g(5, 12, 1880, 1);
    EXPECT_EQ(g.day, 5);
    EXPECT_EQ(g.month, 12);
    EXPECT_EQ(g.year, 1880);
    EXPECT_EQ(g.weekday, 0);
    EXPECT_EQ(g.evening, 1);
}

TEST(DaysInGregorianMonthTest, EveryFourthYearIsLeapCenturiesIncluded) {
    struct Case {
        int month0, year, days;
    };
    const Case cases[] = {{1, 1900, 29}, {1, 1901, 28},  {1, 2000, 29},  {1, 2100, 29}, {1, 2012, 29},
                          {1, 2013, 28}, {11, 1901, 31}, {11, 2100, 31}, {0, 1868, 31}, {3, 1900, 30},
                          {1, 0, 29},    {1, -4, 29},    {1, -1, 28},    {1, -3, 28},   {1, -2000, 29},
                          {-1, 2000, 0}, {12, 2000, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(DaysInGregorianMonth(c.month0, c.year), c.days)
            << "month0 " << c.month0 << " of " << c.year;
    }
    for (int year : {1868, 1900, 1901, 2012}) {
        int total = 0;
        for (int m = 0; m < 12; ++m) {
            total += DaysInGregorianMonth(m, year);
        }
        EXPECT_EQ(total, year % 4 == 0 ? 366 : 365) << year;
    }
}

// The split as the rule reads, written with the library's floor and ceil.
void ReferenceSplit(double value, int& day, int& month) {
    const float a = static_cast<float>(value);
    const float b = std::floor(a);
    day = static_cast<int>(b);
    const float f = a - b;
    const float c = static_cast<float>(f * 100.0);
    const int d = static_cast<int>(c);
    const float r = c - static_cast<float>(d);
    const float e = static_cast<float>(r * 10.0);
    month = static_cast<int>(e) == 9 ? static_cast<int>(std::ceil(c)) : d;
}

TEST(SplitDayMonthTest, GivenExamples) {
    struct Case {
        double value;
        int day, month;
    };
    const Case cases[] = {{3.11, 3, 11},  {31.1, 31, 10}, {1.01, 1, 1},    {37.04, 37, 4}, {23.09, 23, 9},
                          {18.09, 18, 9}, {35.08, 35, 8}, {10.12, 10, 12}, {41.0, 41, 0}};
    for (const Case& c : cases) {
        int day = -1, month = -1;
        SplitDayMonth(c.value, day, month);
        EXPECT_EQ(day, c.day) << c.value;
        EXPECT_EQ(month, c.month) << c.value;
    }
}

TEST(SplitDayMonthTest, EveryStoredStartSplitsIntoItsDigits) {
    const auto check = [](double value) {
        const long hundredths = std::lround(value * 100.0);
        int day = -1, month = -1;
        SplitDayMonth(value, day, month);
        EXPECT_EQ(day, hundredths / 100) << value;
        EXPECT_EQ(month, hundredths % 100) << value;
    };
    for (const auto& row : kMonthStarts) {
        for (const double value : row) {
            check(value);
        }
    }
    for (const double value : kChertogStarts) {
        check(value);
    }
}

TEST(SplitDayMonthTest, MatchesTheRuleOnEveryTwoDigitValue) {
    for (int day = -45; day <= 45; ++day) {
        for (int month = 0; month < 100; ++month) {
            const double value = day + (day < 0 ? -month : month) / 100.0;
            int gotDay = 0, gotMonth = 0, wantDay = 0, wantMonth = 0;
            SplitDayMonth(value, gotDay, gotMonth);
            ReferenceSplit(value, wantDay, wantMonth);
            ASSERT_EQ(gotDay, wantDay) << value;
            ASSERT_EQ(gotMonth, wantMonth) << value;
        }
    }
}

TEST(SplitDayMonthTest, NonNumbersAndHugeValuesGiveZero) {
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1e300, -1e300, 3e9}) {
        int day = -1, month = -1;
        SplitDayMonth(value, day, month);
        EXPECT_EQ(day, 0) << value;
        EXPECT_EQ(month, 0) << value;
    }
}

TEST(NextDayTest, StepsOnlyInTheEvening) {
    struct Case {
        GregorianDate in;
        int day, month, year;
    };
    const Case cases[] = {
        {{28, 2, 1900, 1}, 29, 2, 1900},
        {{29, 2, 1900, 1}, 1, 3, 1900},
        {{28, 2, 1901, 1}, 1, 3, 1901},
        {{31, 12, 1880, 1}, 1, 1, 1881},
        {{30, 4, 2012, 1}, 1, 5, 2012},
        {{22, 9, 2012, 1}, 23, 9, 2012},
        {{22, 9, 2012, 0}, 22, 9, 2012},
        {{31, 12, 1880, 2}, 31, 12, 1880},
        {{32, 1, 2000, 1}, 32, 1, 2000},
        {{5, 13, 2000, 1}, 5, 13, 2000},
        {{31, 12, 2147483647, 1}, 31, 12, 2147483647},
    };
    for (const Case& c : cases) {
        GregorianDate g = c.in;
        g.weekday = 4;
        NextDay(g);
        SCOPED_TRACE(testutil::Describe(c.in));
        EXPECT_EQ(g.day, c.day);
        EXPECT_EQ(g.month, c.month);
        EXPECT_EQ(g.year, c.year);
        EXPECT_EQ(g.weekday, 4);
        EXPECT_EQ(g.evening, c.in.evening);
    }
}

} // namespace
