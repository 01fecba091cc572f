// Compile-time checks of the numeric tables: a mistyped entry stops the build.
#include "Tables.h"
#include "CalendarDetail.h"

namespace {

using calendar_detail::DayMonth;
using calendar_detail::kDecoded;

// Each lifeYear 1..144 occurs exactly once; every other cell is the 0 fill.
template <typename Table> constexpr bool HoldsEveryLifeYearOnce(const Table& table) {
    std::array<int, kCircleOfLifeLength + 1> seen{};
    for (const auto& row : table) {
        for (const int n : row) {
            if (n < 0 || n > kCircleOfLifeLength) {
                return false;
            }
            ++seen[n];
        }
    }
    for (int n = 1; n <= kCircleOfLifeLength; ++n) {
        if (seen[n] != 1) {
            return false;
        }
    }
    return true;
}
static_assert(HoldsEveryLifeYearOnce(kCircleOfLifeYears));
static_assert(HoldsEveryLifeYearOnce(kYearsByFirstWeekday));

// lifeYear n lies in row (n - 1) mod 16, column ((n - 1) div 2) mod 9.
constexpr bool CircleOfLifeFollowsItsRule() {
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 9; ++col) {
            const int n = kCircleOfLifeYears[row][col];
            if ((n - 1) % 16 != row || ((n - 1) / 2) % 9 != col) {
                return false;
            }
        }
    }
    return true;
}
static_assert(CircleOfLifeFollowsItsRule());

// A year moves the next year's first weekday on by 365 mod 9 = 5, the sacred
// year by 369 mod 9 = 0; rows are ascending with the 0 fill only at the end.
constexpr bool FirstWeekdaysFollowTheirRule() {
    for (int w = 0; w < 9; ++w) {
        int previous = 0;
        bool filling = false;
        for (const int n : kYearsByFirstWeekday[w]) {
            if (n == 0) {
                filling = true;
                continue;
            }
            if (filling || n <= previous || 5 * ((n - 1) - (n - 1) / 16) % 9 != w) {
                return false;
            }
            previous = n;
        }
    }
    return true;
}
static_assert(FirstWeekdaysFollowTheirRule());

constexpr bool YearClassesGroupImages() {
    constexpr std::array<int, 16> expected = {0, 0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6, 7};
    for (int i = 0; i < 16; ++i) {
        if (kYearClassOfImage[i] != expected[i]) {
            return false;
        }
    }
    return true;
}
static_assert(YearClassesGroupImages());

// Ordinary years: even months begin on the year's weekday, odd ones 5 later.
// Sacred years: all months have 41 days, so each month begins 5 days later.
constexpr bool MonthWeekdaysFollowTheirRule() {
    for (int col = 0; col < 9; ++col) {
        const int w = kMonthFirstWeekdays[0][col];
        for (int m = 0; m < 9; ++m) {
            if (kMonthFirstWeekdays[m][col] != (m % 2 == 0 ? w : (w + 5) % 9)) {
                return false;
            }
        }
    }
    for (int col = 0; col < 3; ++col) {
        for (int m = 1; m < 9; ++m) {
            if (kSacredMonthFirstWeekdays[m][col] != (kSacredMonthFirstWeekdays[m - 1][col] + 5) % 9) {
                return false;
            }
        }
    }
    for (int w = 0; w < 9; ++w) {
        if (kDecoded.monthFirstWeekday[0][w][0] != w) {
            return false; // every weekday must be found in the ordinary table
        }
    }
    for (int n = 16; n <= kCircleOfLifeLength; n += 16) {
        if (kDecoded.monthFirstWeekday[1][kDecoded.firstWeekdayOfLifeYear[n]][0] < 0) {
            return false; // a sacred year that the sacred table does not know
        }
    }
    return true;
}
static_assert(MonthWeekdaysFollowTheirRule());

// The decimal digits of a stored day.month value.
constexpr DayMonth Digits(double value) {
    const int hundredths = static_cast<int>(value * 100.0 + 0.5);
    return {hundredths / 100, hundredths % 100};
}

constexpr bool StartsSplitIntoTheirDigits() {
    for (int k = 0; k < 9; ++k) {
        for (int c = 0; c < 8; ++c) {
            if (!(kDecoded.monthStart[k][c] == Digits(kMonthStarts[k][c]))) {
                return false;
            }
        }
    }
    for (int c = 0; c < 16; ++c) {
        if (!(kDecoded.chertogStart[c] == Digits(kChertogStarts[c]))) {
            return false;
        }
    }
    return true;
}
static_assert(StartsSplitIntoTheirDigits());
static_assert(calendar_detail::SplitDayMonthRule(3.11) == DayMonth{3, 11});
static_assert(calendar_detail::SplitDayMonthRule(31.1) == DayMonth{31, 10});

// New Year's day is in September, months 0..2 begin in September to December
// and months 3..8 in January to August.
constexpr bool MonthsBeginInTheirGregorianYear() {
    for (int c = 0; c < 8; ++c) {
        if (kDecoded.monthStart[0][c].month != 9) {
            return false;
        }
        for (int k = 0; k < 9; ++k) {
            const int m = kDecoded.monthStart[k][c].month;
            if (k < 3 ? m < 9 : m > 8) {
                return false;
            }
        }
    }
    return true;
}
static_assert(MonthsBeginInTheirGregorianYear());

// For every year of the Circle (lifeYear 1 is 7377, whose later Gregorian year
// 1869 is not a leap year) each month has 41 days when even or sacred and 40
// otherwise, Тайлетъ ending the day before the next year's New Year; so the
// year has 365 days, the sacred year 369, and the weekdays run on unbroken.
constexpr bool MonthLengthsAddUp() {
    for (int n = 1; n <= kCircleOfLifeLength; ++n) {
        const int image = kDecoded.imageOfLifeYear[n];
        const bool sacred = image == kSacredYearImage;
        const int cls = kYearClassOfImage[image];
        const bool leap = n % 4 == 0;
        const int next = n % kCircleOfLifeLength + 1;
        const DayMonth nextNewYear =
            kDecoded.monthStart[0][kYearClassOfImage[kDecoded.imageOfLifeYear[next]]];
        const auto& offsets = kDecoded.monthOffset[cls][leap ? 1 : 0];
        const int yearLength = kDecoded.daysToYearEnd[cls] + 365 + (leap ? 1 : 0) -
                               kDecoded.daysToYearEnd[kYearClassOfImage[kDecoded.imageOfLifeYear[next]]];
        if (offsets[0] != 0 || yearLength != (sacred ? 369 : 365)) {
            return false;
        }
        if (nextNewYear.month != 9) {
            return false;
        }
        int total = 0;
        int weekday = kDecoded.firstWeekdayOfLifeYear[n];
        for (int k = 0; k < 9; ++k) {
            const int length = (k < 8 ? offsets[k + 1] : yearLength) - offsets[k];
            if (length != (sacred || k % 2 == 0 ? 41 : 40)) {
                return false;
            }
            if (kDecoded.monthFirstWeekday[sacred ? 1 : 0][kDecoded.firstWeekdayOfLifeYear[n]][k] !=
                weekday) {
                return false;
            }
            weekday = (weekday + length) % 9;
            total += length;
        }
        if (total != yearLength || weekday != kDecoded.firstWeekdayOfLifeYear[next]) {
            return false;
        }
    }
    return true;
}
static_assert(MonthLengthsAddUp());

// Chertog 1 begins on 1 Рамхатъ, chertogs 1..15 follow in order, chertog 0
// begins after chertog 15 and runs to the end of the year.
constexpr bool ChertogsCoverTheYear() {
    const auto& s = kDecoded.chertogStart;
    if (!(s[1] == DayMonth{1, 1})) {
        return false;
    }
    const auto before = [](DayMonth a, DayMonth b) {
        return a.month < b.month || (a.month == b.month && a.day < b.day);
    };
    for (int c = 2; c < 16; ++c) {
        if (!before(s[c - 1], s[c])) {
            return false;
        }
    }
    if (!before(s[15], s[0])) {
        return false;
    }
    for (int m = 0; m < 9; ++m) {
        for (int d = 1; d <= 41; ++d) {
            if (kDecoded.chertogOfDay[m][d] < 0) {
                return false;
            }
        }
    }
    return true;
}
static_assert(ChertogsCoverTheYear());

constexpr bool FastsAreWellFormed() {
    for (int m = 0; m < 9; ++m) {
        const int first = kPostRanges[m][0];
        const int last = kPostRanges[m][1];
        const int fast = kPostOfMonth[m];
        if (fast == 0 ? (first != 0 || last != 0) : (fast > 5 || first < 1 || first > last || last > 41)) {
            return false;
        }
    }
    return true;
}
static_assert(FastsAreWellFormed());

// Days ascending within 1..41, the 0 fill only at the end of a row.
template <typename Table> constexpr bool DayListsAreWellFormed(const Table& table) {
    for (const auto& row : table) {
        int previous = 0;
        bool filling = false;
        for (const int d : row) {
            if (d == 0) {
                filling = true;
            } else if (filling || d <= previous || d > 41) {
                return false;
            } else {
                previous = d;
            }
        }
    }
    return true;
}
static_assert(DayListsAreWellFormed(kAncestorDays));
static_assert(DayListsAreWellFormed(kParentalDays));

constexpr bool GregorianMonthsAddUp() {
    int total = 0;
    for (const int days : kGregorianMonthDays) {
        total += days;
    }
    return total == 365 && kGregorianMonthDays[1] == 28;
}
static_assert(GregorianMonthsAddUp());

} // namespace
