// The numeric tables of the Slavic-Aryan calendar. The engine is table driven:
// every Gregorian position of a Slavic month comes from kMonthStarts, every
// year's place in the Circles from kCircleOfLifeYears and kYearsByFirstWeekday.
// Dates are stored as day.month numbers (23.09 is 23 September, 31.1 is
// 31 October), which SplitDayMonth turns into a (day, month) pair.
// Tables.cpp checks the invariants of every table at compile time.
#pragma once

#include <array>
#include <cstdint>

// lifeYear = year - kLifeYearOffset for the years of the first supported Circle.
inline constexpr std::int32_t kLifeYearOffset = 7376;
// Slavic year = Gregorian year + 5508 before the New Year, + 5509 from it on.
inline constexpr std::int32_t kSlavicYearBeforeNewYear = 5508;
inline constexpr std::int32_t kSlavicYearFromNewYear = 5509;
// Used by the split of day.month numbers.
inline constexpr double kSplitMonthScale = 100.0;
inline constexpr double kSplitFractionScale = 10.0;

inline constexpr int kCircleOfLifeLength = 144;
inline constexpr int kCircleOfYearsLength = 16;
inline constexpr int kSacredYearImage = 15;
inline constexpr int kSlavicMonthCount = 9;
inline constexpr int kSlavicWeekLength = 9;
inline constexpr int kYearClassCount = 8;
inline constexpr int kChertogCount = 16;

// Days of the Gregorian months, January first; February gains a day in years
// divisible by 4 (DaysInGregorianMonth).
inline constexpr std::array<std::int32_t, 12> kGregorianMonthDays = {31, 28, 31, 30, 31, 30,
                                                                     31, 31, 30, 31, 30, 31};

// Row: the year's image (place in the Circle of Years), 15 = sacred year.
// Column: the element (and colour) index. Cell: the lifeYear 1..144.
inline constexpr std::array<std::array<std::int32_t, 9>, 16> kCircleOfLifeYears = {{
    {1, 129, 113, 97, 81, 65, 49, 33, 17},
    {2, 130, 114, 98, 82, 66, 50, 34, 18},
    {19, 3, 131, 115, 99, 83, 67, 51, 35},
    {20, 4, 132, 116, 100, 84, 68, 52, 36},
    {37, 21, 5, 133, 117, 101, 85, 69, 53},
    {38, 22, 6, 134, 118, 102, 86, 70, 54},
    {55, 39, 23, 7, 135, 119, 103, 87, 71},
    {56, 40, 24, 8, 136, 120, 104, 88, 72},
    {73, 57, 41, 25, 9, 137, 121, 105, 89},
    {74, 58, 42, 26, 10, 138, 122, 106, 90},
    {91, 75, 59, 43, 27, 11, 139, 123, 107},
    {92, 76, 60, 44, 28, 12, 140, 124, 108},
    {109, 93, 77, 61, 45, 29, 13, 141, 125},
    {110, 94, 78, 62, 46, 30, 14, 142, 126},
    {127, 111, 95, 79, 63, 47, 31, 15, 143},
    {128, 112, 96, 80, 64, 48, 32, 16, 144},
}};

// Row: the weekday of 1 Рамхатъ. The lifeYear values whose year begins on it,
// ascending, filled up with 0.
inline constexpr std::array<std::array<std::int32_t, 18>, 9> kYearsByFirstWeekday = {{
    {1, 10, 20, 29, 39, 48, 49, 58, 68, 77, 87, 96, 97, 106, 116, 125, 135, 144},
    {3, 12, 22, 31, 41, 51, 60, 70, 79, 89, 99, 108, 118, 127, 137, 0, 0, 0},
    {5, 14, 24, 34, 43, 53, 62, 72, 82, 91, 101, 110, 120, 130, 139, 0, 0, 0},
    {7, 16, 17, 26, 36, 45, 55, 64, 65, 74, 84, 93, 103, 112, 113, 122, 132, 141},
    {9, 19, 28, 38, 47, 57, 67, 76, 86, 95, 105, 115, 124, 134, 143, 0, 0, 0},
    {2, 11, 21, 30, 40, 50, 59, 69, 78, 88, 98, 107, 117, 126, 136, 0, 0, 0},
    {4, 13, 23, 32, 33, 42, 52, 61, 71, 80, 81, 90, 100, 109, 119, 128, 129, 138},
    {6, 15, 25, 35, 44, 54, 63, 73, 83, 92, 102, 111, 121, 131, 140, 0, 0, 0},
    {8, 18, 27, 37, 46, 56, 66, 75, 85, 94, 104, 114, 123, 133, 142, 0, 0, 0},
}};

// The year class of each image: the group of images sharing one set of month
// start dates.
inline constexpr std::array<std::int32_t, 16> kYearClassOfImage = {0, 0, 0, 1, 2, 2, 2, 3,
                                                                   4, 4, 4, 5, 6, 6, 6, 7};

// Row: month index. Column: year class. Cell: the Gregorian day.month of the
// month's day 1. Months 0..2 begin in the Gregorian year before months 3..8.
inline constexpr std::array<std::array<double, 8>, 9> kMonthStarts = {{
    {23.09, 23.09, 22.09, 22.09, 21.09, 21.09, 20.09, 20.09},
    {3.11, 3.11, 2.11, 2.11, 1.11, 1.11, 31.1, 31.1},
    {13.12, 13.12, 12.12, 12.12, 11.12, 11.12, 10.12, 11.12},
    {23.01, 23.01, 22.01, 22.01, 21.01, 21.01, 20.01, 21.01},
    {4.03, 3.03, 3.03, 2.03, 2.03, 1.03, 1.03, 2.03},
    {14.04, 13.04, 13.04, 12.04, 12.04, 11.04, 11.04, 12.04},
    {24.05, 23.05, 23.05, 22.05, 22.05, 21.05, 21.05, 23.05},
    {4.07, 3.07, 3.07, 2.07, 2.07, 1.07, 1.07, 3.07},
    {13.08, 12.08, 12.08, 11.08, 11.08, 10.08, 10.08, 13.08},
}};

// Ordinary years. Find the year's first weekday in row 0; the same column of
// row m is the first weekday of month m.
inline constexpr std::array<std::array<std::int32_t, 9>, 9> kMonthFirstWeekdays = {{
    {0, 5, 1, 6, 2, 7, 3, 8, 4},
    {5, 1, 6, 2, 7, 3, 8, 4, 0},
    {0, 5, 1, 6, 2, 7, 3, 8, 4},
    {5, 1, 6, 2, 7, 3, 8, 4, 0},
    {0, 5, 1, 6, 2, 7, 3, 8, 4},
    {5, 1, 6, 2, 7, 3, 8, 4, 0},
    {0, 5, 1, 6, 2, 7, 3, 8, 4},
    {5, 1, 6, 2, 7, 3, 8, 4, 0},
    {0, 5, 1, 6, 2, 7, 3, 8, 4},
}};

// The sacred year, used the same way; it only ever begins on weekday 0, 3 or 6.
inline constexpr std::array<std::array<std::int32_t, 3>, 9> kSacredMonthFirstWeekdays = {{
    {0, 3, 6},
    {5, 8, 2},
    {1, 4, 7},
    {6, 0, 3},
    {2, 5, 8},
    {7, 1, 4},
    {3, 6, 0},
    {8, 2, 5},
    {4, 7, 1},
}};

// The first day of chertogs 0..15 as Slavic day.month (month 1..9 from Рамхатъ).
// Chertog 0 runs from 18 Тайлетъ to the end of the year.
inline constexpr std::array<double, 16> kChertogStarts = {18.09, 1.01,  22.01, 4.02,  25.02, 7.03,
                                                          29.03, 12.04, 37.04, 22.05, 4.06,  26.06,
                                                          9.07,  31.07, 13.08, 35.08};

// By month index: the first and last day covered by the month's fast, (0, 0)
// when the month has none, and the fast's number (0 = none).
inline constexpr std::array<std::array<std::int32_t, 2>, 9> kPostRanges = {{
    {23, 31},
    {0, 0},
    {1, 18},
    {23, 40},
    {23, 35},
    {0, 0},
    {33, 41},
    {1, 9},
    {0, 0},
}};
inline constexpr std::array<std::int32_t, 9> kPostOfMonth = {1, 0, 2, 3, 4, 0, 5, 5, 0};

// By month index: the days of remembrance and veneration of the ancestors,
// filled up with 0.
inline constexpr std::array<std::array<std::int32_t, 5>, 9> kAncestorDays = {{
    {9, 16, 24, 36, 40},
    {4, 16, 29, 36, 0},
    {7, 13, 18, 0, 0},
    {7, 12, 17, 0, 0},
    {5, 14, 19, 0, 0},
    {4, 11, 26, 33, 0},
    {5, 14, 18, 25, 0},
    {8, 13, 30, 38, 0},
    {6, 12, 24, 31, 41},
}};

// By month index: the parental days, filled up with 0.
inline constexpr std::array<std::array<std::int32_t, 10>, 9> kParentalDays = {{
    {14, 27, 38, 0, 0, 0, 0, 0, 0, 0},
    {12, 25, 0, 0, 0, 0, 0, 0, 0, 0},
    {23, 24, 25, 26, 27, 28, 29, 30, 31, 32},
    {22, 33, 37, 40, 0, 0, 0, 0, 0, 0},
    {17, 35, 36, 37, 38, 0, 0, 0, 0, 0},
    {13, 19, 29, 37, 40, 0, 0, 0, 0, 0},
    {9, 22, 27, 30, 39, 0, 0, 0, 0, 0},
    {9, 17, 27, 34, 35, 0, 0, 0, 0, 0},
    {3, 18, 27, 29, 33, 35, 0, 0, 0, 0},
}};
