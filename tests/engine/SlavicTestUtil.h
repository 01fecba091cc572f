// Helpers shared by the engine tests: an independent Gregorian day count and a
// field-by-field description of records, for readable failures.
#pragma once

#include "Calendar.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <string>

namespace testutil {

// The engine's leap rule: every fourth year, centuries included.
inline bool Leap(int year) {
    return year % 4 == 0;
}

inline int MonthLength(int month1, int year) {
    static constexpr std::array<int, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return lengths[month1 - 1] + (month1 == 2 && Leap(year) ? 1 : 0);
}

// Days since 31 December of year 0 (1.1.1 is day 1), for years >= 1.
inline std::int64_t DayNumber(int day, int month1, int year) {
    std::int64_t n = 365LL * (year - 1) + (year - 1) / 4;
    for (int m = 1; m < month1; ++m) {
        n += MonthLength(m, year);
    }
    return n + day;
}

inline GregorianDate FromDayNumber(std::int64_t n) {
    const std::int64_t zeroBased = n - 1;
    const std::int64_t cycles = zeroBased / 1461;
    std::int64_t rest = zeroBased % 1461;
    std::int64_t yearInCycle = rest / 365;
    if (yearInCycle > 3) {
        yearInCycle = 3;
    }
    rest -= 365 * yearInCycle;
    const int year = static_cast<int>(1 + 4 * cycles + yearInCycle);
    int month = 1;
    while (rest >= MonthLength(month, year)) {
        rest -= MonthLength(month, year);
        ++month;
    }
    return GregorianDate(static_cast<int>(rest) + 1, month, year, 0);
}

inline std::string Describe(const SlavicDate& s) {
    std::ostringstream out;
    out << "{day " << s.day << ", month " << s.month << ", year " << s.year << ", weekday " << s.weekday
        << ", lifeYear " << s.lifeYear << ", yearImage " << s.yearImage << ", element " << s.element
        << ", colour " << s.colour << ", yearFirstWeekday " << s.yearFirstWeekday << ", monthFirstWeekday "
        << s.monthFirstWeekday << ", monthStart " << s.monthStartDay << "." << s.monthStartMonth << "."
        << s.monthStartYear << ", chertog " << s.chertog << ", fullMonth " << s.fullMonth << "}";
    return out.str();
}

inline std::string Describe(const GregorianDate& g) {
    std::ostringstream out;
    out << g.day << "." << g.month << "." << g.year << (g.evening == 1 ? " evening" : "");
    return out.str();
}

inline bool SameFields(const SlavicDate& a, const SlavicDate& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year && a.weekday == b.weekday &&
           a.lifeYear == b.lifeYear && a.yearImage == b.yearImage && a.element == b.element &&
           a.colour == b.colour && a.yearFirstWeekday == b.yearFirstWeekday &&
           a.monthFirstWeekday == b.monthFirstWeekday && a.monthStartDay == b.monthStartDay &&
           a.monthStartMonth == b.monthStartMonth && a.monthStartYear == b.monthStartYear &&
           a.chertog == b.chertog && a.fullMonth == b.fullMonth;
}

} // namespace testutil
