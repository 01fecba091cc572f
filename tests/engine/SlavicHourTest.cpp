// The sixteen Slavic hours and the moments at which today moves on.
#include "Calendar.h"
#include "SlavicDay.h"
#include "SlavicTestUtil.h"
#include "TestTimeZone.h"
#include "Vocabulary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace {

TEST(SlavicHour, TheTableHoldsSixteenDistinctNamesInTheTraditionsOrder) {
    EXPECT_EQ(kSlavicHourNames.size(), 16u);
    std::set<std::string_view> names(kSlavicHourNames.begin(), kSlavicHourNames.end());
    EXPECT_EQ(names.size(), 16u);
    // The first hour opens the day at the evening, the night's middle is the fourth,
    // and the day's last hour closes it.
    EXPECT_EQ(kSlavicHourNames[0], "Паобедъ");
    EXPECT_EQ(kSlavicHourNames[3], "Полничь");
    EXPECT_EQ(kSlavicHourNames[8], "Сваоръ");
    EXPECT_EQ(kSlavicHourNames[15], "Поудани");
    for (std::string_view n : kSlavicHourNames) {
        EXPECT_FALSE(n.empty());
    }
}

TEST(SlavicHour, LocalTimesFallIntoNinetyMinuteHoursFromTheEvening) {
    struct Case {
        int hour, minute, slavic;
    };
    const Case cases[] = {
        {19, 0, 1}, // the first minute of the Slavic day
        {20, 29, 1},
        {20, 30, 2},
        {23, 29, 3},
        {23, 30, 4},
        {0, 0, 4}, // midnight lies inside the fourth
                   // hour
        {0, 59, 4},
        {1, 0, 5},
        {6, 59, 8},
        {7, 0, 9},
        {12, 0, 12},
        {17, 29, 15},
        {17, 30, 16},
        {18, 59, 16}, // the last minute of the Slavic day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        EXPECT_EQ(SlavicHourOf(c.hour, c.minute), c.slavic);
    }
    for (int h = 0; h < 24; ++h) {
        for (int m = 0; m < 60; ++m) {
            const int s = SlavicHourOf(h, m);
            ASSERT_GE(s, 1);
            ASSERT_LE(s, 16);
        }
    }
    EXPECT_EQ(SlavicHourOf(24, 0), -1);
    EXPECT_EQ(SlavicHourOf(-1, 0), -1);
    EXPECT_EQ(SlavicHourOf(12, 60), -1);
}

TEST(SlavicHour, TheLineNamesTheHourAndRefusesOthers) {
    EXPECT_EQ(SlavicHourLine(1), "Час: 1-й, Паобедъ");
    EXPECT_EQ(SlavicHourLine(16), "Час: 16-й, Поудани");
    EXPECT_EQ(SlavicHourLine(0), "");
    EXPECT_EQ(SlavicHourLine(17), "");
    EXPECT_EQ(SlavicHourName(17), "");
}

class NextTodayChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            saved_ = tz;
        }
    }
    void TearDown() override {
        if (saved_) {
            SetTestTimeZone(saved_->c_str());
        } else {
            ClearTestTimeZone();
        }
    }
    static std::int64_t Utc(int day, int month, int year, int hour, int minute) {
        const std::int64_t days = testutil::DayNumber(day, month, year) - testutil::DayNumber(1, 1, 1970);
        return days * 86400 + hour * 3600 + minute * 60;
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(NextTodayChangeTest, TheEveningAndMidnightAreTheDaysChanges) {
    SetTestTimeZone("UTC");
    struct Case {
        const char* name;
        std::int64_t now, dayChange, hourChange;
    };
    const Case cases[] = {
        {"noon", Utc(1, 1, 2000, 12, 0), Utc(1, 1, 2000, 19, 0), Utc(1, 1, 2000, 13, 0)},
        {"the last second before the evening", Utc(1, 1, 2000, 19, 0) - 1, Utc(1, 1, 2000, 19, 0),
         Utc(1, 1, 2000, 19, 0)},
        {"the evening itself", Utc(1, 1, 2000, 19, 0), Utc(2, 1, 2000, 0, 0), Utc(1, 1, 2000, 20, 30)},
        {"late evening", Utc(1, 1, 2000, 23, 40), Utc(2, 1, 2000, 0, 0), Utc(2, 1, 2000, 0, 0)},
        {"midnight", Utc(2, 1, 2000, 0, 0), Utc(2, 1, 2000, 19, 0), Utc(2, 1, 2000, 1, 0)},
        {"the year's last evening", Utc(31, 12, 1999, 22, 0), Utc(1, 1, 2000, 0, 0),
         Utc(31, 12, 1999, 23, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextTodayChange(c.now, false), c.dayChange);
        EXPECT_EQ(NextTodayChange(c.now, true), c.hourChange);
    }
}

TEST_F(NextTodayChangeTest, EachChangeGivesAnotherDayOrHourAndNothingChangesBefore) {
    // Across a summer-time change too: wall-clock hours, not elapsed ones.
    for (const char* tz : {"UTC", "Europe/Moscow", "Europe/Berlin", "America/New_York"}) {
        SetTestTimeZone(tz);
        SCOPED_TRACE(tz);
        std::int64_t t = Utc(20, 3, 2021, 0, 0);
        const std::int64_t end = Utc(4, 4, 2021, 0, 0);
        int steps = 0;
        while (t < end) {
            const std::int64_t next = NextTodayChange(t, true);
            ASSERT_GT(next, t);
            ASSERT_LE(next - t, 2 * 3600) << "an hour lasts 90 minutes, at most two around a clock change";
            const GregorianDate a = FromTime(next - 1);
            const GregorianDate b = FromTime(next);
            const std::time_t tb = std::time_t(next);
            std::tm lb{};
#ifdef _WIN32
            localtime_s(&lb, &tb);
#else
            localtime_r(&tb, &lb);
#endif
            const bool dayMoved = a.day != b.day || a.evening != b.evening;
            const bool onBoundary = lb.tm_min % 30 == 0 && lb.tm_sec == 0;
            EXPECT_TRUE(dayMoved || onBoundary) << next;
            t = next;
            ++steps;
        }
        EXPECT_GT(steps, 14 * 16);
    }
}

} // namespace
