// Inside the engine: the split of day.month numbers as a constant expression,
// and the numeric tables decoded once, at compile time, into the forms the
// conversion reads. Decoding here means the conversion does the same lookups
// as reading the tables would, without splitting or searching on every call.
#pragma once

#include "Tables.h"

#include <array>
#include <cstdint>

namespace calendar_detail {

struct DayMonth {
    int day = 0;
    int month = 0;
};

constexpr bool operator==(DayMonth a, DayMonth b) {
    return a.day == b.day && a.month == b.month;
}

// Beyond 2^24 a float carries no fraction, and the truncation to int must stay
// in range; such values are not dates.
inline constexpr double kSplitLimit = 16777216.0;

// The single precision split: the stored numbers are not exact in binary, so
// 3.11 is 3.10999... and its month fraction of .9 or more is rounded up.
constexpr DayMonth SplitDayMonthRule(double value) {
    if (!(value > -kSplitLimit && value < kSplitLimit)) {
        return {};
    }
    const float a = static_cast<float>(value);
    float b = static_cast<float>(static_cast<std::int32_t>(a));
    if (b > a) {
        b -= 1.0f; // truncation went up for a negative fraction: step down to the floor
    }
    const int day = static_cast<int>(b);
    const float f = a - b;
    const float c = static_cast<float>(f * kSplitMonthScale);
    const int d = static_cast<int>(c);
    const float r = c - static_cast<float>(d);
    const float e = static_cast<float>(r * kSplitFractionScale);
    int month = d;
    if (static_cast<int>(e) == 9) {
        month = static_cast<float>(d) < c ? d + 1 : d; // ceil(c)
    }
    return {day, month};
}

// The leap rule of the engine: every year divisible by 4, centuries included;
// the remainder keeps the sign of the year, so -4 is a leap year too.
constexpr bool IsLeapYear(int year) {
    return year % 4 == 0;
}

inline constexpr std::array<int, 12> kDaysBeforeMonth = [] {
    std::array<int, 12> before{};
    for (int m = 1; m < 12; ++m) {
        before[m] = before[m - 1] + kGregorianMonthDays[m - 1];
    }
    return before;
}();

// Day of the year, 1 for 1 January.
constexpr int DayOfYear(int day, int month, bool leap) {
    return kDaysBeforeMonth[month - 1] + day + (leap && month > 2 ? 1 : 0);
}

struct DecodedTables {
    std::array<std::array<DayMonth, kYearClassCount>, kSlavicMonthCount> monthStart{};
    std::array<DayMonth, kChertogCount> chertogStart{};
    // Days from 1 Рамхатъ to day 1 of each month, by class and by whether the
    // later Gregorian year of the Slavic year is a leap year.
    std::array<std::array<std::array<int, kSlavicMonthCount>, 2>, kYearClassCount> monthOffset{};
    // Days from 1 Рамхатъ to 31 December of its Gregorian year, by class.
    std::array<int, kYearClassCount> daysToYearEnd{};
    // By lifeYear 1..144 (entry 0 unused): the cell in kCircleOfLifeYears and
    // the row in kYearsByFirstWeekday; -1 when a value were missing.
    std::array<int, kCircleOfLifeLength + 1> imageOfLifeYear{};
    std::array<int, kCircleOfLifeLength + 1> elementOfLifeYear{};
    std::array<int, kCircleOfLifeLength + 1> firstWeekdayOfLifeYear{};
    // [sacred][first weekday of the year][month]: first weekday of the month,
    // -1 when the year's weekday is not in row 0 of the table.
    std::array<std::array<std::array<int, kSlavicMonthCount>, kSlavicWeekLength>, 2> monthFirstWeekday{};
    // [month][day 1..41]: the chertog of the Slavic day.
    std::array<std::array<int, 42>, kSlavicMonthCount> chertogOfDay{};
};

// The chertog of Slavic (month0, day) by comparing with the chertog starts.
constexpr int ChertogByStarts(const std::array<DayMonth, kChertogCount>& starts, int month0, int day) {
    const int month1 = month0 + 1;
    const auto onOrAfter = [&](DayMonth start) {
        return month1 > start.month || (month1 == start.month && day >= start.day);
    };
    if (onOrAfter(starts[0])) {
        return 0;
    }
    for (int c = kChertogCount - 1; c >= 1; --c) {
        if (onOrAfter(starts[c])) {
            return c;
        }
    }
    return -1;
}

constexpr DecodedTables Decode() {
    DecodedTables t{};
    for (int k = 0; k < kSlavicMonthCount; ++k) {
        for (int c = 0; c < kYearClassCount; ++c) {
            t.monthStart[k][c] = SplitDayMonthRule(kMonthStarts[k][c]);
        }
    }
    for (int c = 0; c < kChertogCount; ++c) {
        t.chertogStart[c] = SplitDayMonthRule(kChertogStarts[c]);
    }
    for (int c = 0; c < kYearClassCount; ++c) {
        const DayMonth ny = t.monthStart[0][c];
        // The New Year lies in September, after February, so the leap day of
        // the earlier Gregorian year never falls between it and 31 December.
        t.daysToYearEnd[c] = 365 - DayOfYear(ny.day, ny.month, false);
        for (int leap = 0; leap < 2; ++leap) {
            for (int k = 0; k < kSlavicMonthCount; ++k) {
                const DayMonth s = t.monthStart[k][c];
                t.monthOffset[c][leap][k] =
                    k < 3 ? DayOfYear(s.day, s.month, false) - DayOfYear(ny.day, ny.month, false)
                          : t.daysToYearEnd[c] + DayOfYear(s.day, s.month, leap != 0);
            }
        }
    }
    for (int n = 0; n <= kCircleOfLifeLength; ++n) {
        t.imageOfLifeYear[n] = t.elementOfLifeYear[n] = t.firstWeekdayOfLifeYear[n] = -1;
    }
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 9; ++col) {
            const int n = kCircleOfLifeYears[row][col];
            if (n >= 1 && n <= kCircleOfLifeLength && t.imageOfLifeYear[n] < 0) {
                t.imageOfLifeYear[n] = row;
                t.elementOfLifeYear[n] = col;
            }
        }
    }
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 18; ++col) {
            const int n = kYearsByFirstWeekday[row][col];
            if (n >= 1 && n <= kCircleOfLifeLength && t.firstWeekdayOfLifeYear[n] < 0) {
                t.firstWeekdayOfLifeYear[n] = row;
            }
        }
    }
    for (int w = 0; w < kSlavicWeekLength; ++w) {
        for (int m = 0; m < kSlavicMonthCount; ++m) {
            t.monthFirstWeekday[0][w][m] = -1;
            t.monthFirstWeekday[1][w][m] = -1;
        }
        for (int col = 8; col >= 0; --col) { // the first match wins
            if (kMonthFirstWeekdays[0][col] == w) {
                for (int m = 0; m < kSlavicMonthCount; ++m) {
                    t.monthFirstWeekday[0][w][m] = kMonthFirstWeekdays[m][col];
                }
            }
        }
        for (int col = 2; col >= 0; --col) {
            if (kSacredMonthFirstWeekdays[0][col] == w) {
                for (int m = 0; m < kSlavicMonthCount; ++m) {
                    t.monthFirstWeekday[1][w][m] = kSacredMonthFirstWeekdays[m][col];
                }
            }
        }
    }
    for (int m = 0; m < kSlavicMonthCount; ++m) {
        for (int d = 0; d <= 41; ++d) {
            t.chertogOfDay[m][d] = ChertogByStarts(t.chertogStart, m, d);
        }
    }
    return t;
}

inline constexpr DecodedTables kDecoded = Decode();

} // namespace calendar_detail
