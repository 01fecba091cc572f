#include "Calendar.h"

#include "CalendarDetail.h"
#include "Tables.h"

#include <climits>
#include <ctime>
#include <limits>

using calendar_detail::DayMonth;
using calendar_detail::kDecoded;

namespace {

// Inside these bounds every year the conversion derives (the next day's year,
// Y + 5509, year - 7376) fits in 32 bits.
constexpr int kMinConvertibleYear = INT_MIN + 1869;
constexpr int kMaxConvertibleYear = INT_MAX - 5510;

constexpr bool IsSupportedYear(int year) {
    return year >= kFirstSupportedYear && year <= kLastSupportedYear;
}

// The place of a supported year in its Circle of Life; the Circle repeats
// every 144 years.
constexpr int LifeYearInCircle(int year) {
    return (year - kFirstSupportedYear) % kCircleOfLifeLength + 1;
}

// year - 7376 for any year, held at INT_MIN rather than wrapping.
constexpr int LifeYearOutside(int year) {
    const long long life = static_cast<long long>(year) - kLifeYearOffset;
    return life < INT_MIN ? INT_MIN : static_cast<int>(life);
}

constexpr int ClassOfSupportedYear(int year) {
    return kYearClassOfImage[kDecoded.imageOfLifeYear[LifeYearInCircle(year)]];
}

bool IsValidDate(const GregorianDate& date) {
    return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInGregorianMonth(date.month - 1, date.year);
}

int ChertogOf(int month0, int day) {
    if (day >= 1 && day <= 41) {
        return kDecoded.chertogOfDay[month0][day];
    }
    return calendar_detail::ChertogByStarts(kDecoded.chertogStart, month0, day);
}

// Gregorian day and month of day `dayOfYear` (1 = 1 January) of a year.
DayMonth FromDayOfYear(int dayOfYear, bool leap) {
    int month = 1;
    while (month < 12 && dayOfYear > calendar_detail::DayOfYear(0, month + 1, leap)) {
        ++month;
    }
    return {dayOfYear - calendar_detail::DayOfYear(0, month, leap), month};
}

// 0 = Sunday .. 6 for a day of the proleptic Gregorian calendar. A 29 February
// that only the engine's leap rule knows takes the weekday of 1 March.
int GregorianWeekday(int day, int month, int year) {
    const bool properLeap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (month == 2 && day == 29 && !properLeap) {
        day = 1;
        month = 3;
    }
    static constexpr int kMonthShift[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = month < 3 ? year - 1 : year;
    return (y + y / 4 - y / 100 + y / 400 + kMonthShift[month - 1] + day) % 7;
}

} // namespace

bool SameGregorianDay(const GregorianDate& a, const GregorianDate& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

bool GregorianDayNotAfter(const GregorianDate& a, const GregorianDate& b) {
    if (a.year != b.year) {
        return a.year < b.year;
    }
    if (a.month != b.month) {
        return a.month < b.month;
    }
    return a.day <= b.day;
}

GregorianDate FromTime(std::int64_t secondsSince1970) {
    GregorianDate date;
    date.weekday = -1;
    if constexpr (sizeof(std::time_t) < sizeof(std::int64_t)) {
        if (secondsSince1970 < static_cast<std::int64_t>(std::numeric_limits<std::time_t>::min()) ||
            secondsSince1970 > static_cast<std::int64_t>(std::numeric_limits<std::time_t>::max())) {
            return date;
        }
    }
    std::int64_t cycles = 0; // 400-year cycles the time was moved by
#ifdef _WIN32
    // The Windows C runtime reads local time only from 1970 to 3000. The
    // Gregorian calendar repeats itself, weekdays included, every 400 years,
    // so a time outside that span is read in the cycle of 2370..2770 and its
    // year moved back; every other platform reads it as it is.
    constexpr std::int64_t kCycle = 146097LL * 86400;
    constexpr std::int64_t kSafeFrom = 2 * 86400;             // a zone's day clear of 1970
    constexpr std::int64_t kSafeTo = 32503680000 - kSafeFrom; // and of 3000
    if (secondsSince1970 < std::numeric_limits<std::int64_t>::min() + 2 * kCycle) {
        return date; // no year of an int, and the cycles below would overflow
    }
    if (secondsSince1970 < kSafeFrom || secondsSince1970 >= kSafeTo) {
        cycles = secondsSince1970 / kCycle - (secondsSince1970 % kCycle < 0 ? 1 : 0) - 1;
        secondsSince1970 -= cycles * kCycle; // now in [kCycle, 2 * kCycle)
    }
#endif
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &time) != 0) {
        return date;
    }
#else
    if (localtime_r(&time, &local) == nullptr) {
        return date;
    }
#endif
    const std::int64_t year = static_cast<std::int64_t>(local.tm_year) + 1900 + cycles * 400;
    if (year < INT_MIN || year > INT_MAX) {
        return date;
    }
    date.day = local.tm_mday;
    date.month = local.tm_mon + 1;
    date.year = static_cast<std::int32_t>(year);
    date.weekday = local.tm_wday;
    // The Slavic day begins in the evening: from 19:00 the next day counts.
    date.evening = local.tm_hour >= kEveningHour ? 1 : 0;
    return date;
}

namespace {
bool LocalTime(std::int64_t seconds, std::tm& local) {
    if constexpr (sizeof(std::time_t) < sizeof(std::int64_t)) {
        if (seconds < static_cast<std::int64_t>(std::numeric_limits<std::time_t>::min()) ||
            seconds > static_cast<std::int64_t>(std::numeric_limits<std::time_t>::max())) {
            return false;
        }
    }
    const std::time_t time = static_cast<std::time_t>(seconds);
#ifdef _WIN32
    return localtime_s(&local, &time) == 0;
#else
    return localtime_r(&time, &local) != nullptr;
#endif
}

// The moment of a local wall time `minutes` after midnight of `day` (which
// mktime normalises: minute 1440 is the next midnight). A wall time that a
// clock change skips comes out just after the gap.
std::int64_t LocalMoment(const std::tm& day, int minutes) {
    std::tm t = day;
    t.tm_hour = 0;
    t.tm_min = minutes;
    t.tm_sec = 0;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}
} // namespace

std::int64_t NextTodayChange(std::int64_t secondsSince1970, bool hours) {
    std::tm local{};
    if (!LocalTime(secondsSince1970, local)) {
        return -1;
    }
    constexpr int kEvening = kEveningHour * 60;
    constexpr int kDay = 24 * 60;
    // Today's evening, tomorrow's midnight and, with hours, every hour start
    // from yesterday's evening on: the earliest of them still ahead wins.
    std::int64_t best = -1;
    auto consider = [&](int minutes) {
        const std::int64_t at = LocalMoment(local, minutes);
        if (at > secondsSince1970 && (best < 0 || at < best)) {
            best = at;
        }
    };
    consider(kEvening);
    consider(kDay);
    if (hours) {
        for (int m = kEvening - kDay; m < kDay; m += kSlavicHourMinutes) {
            consider(m);
        }
    }
    if (best < 0) {
        // Only a clock that jumps back by a day could leave nothing ahead.
        best = secondsSince1970 + 60;
    }
    return best;
}

int DaysInGregorianMonth(int month0, int year) {
    if (month0 < 0 || month0 > 11) {
        return 0;
    }
    return kGregorianMonthDays[month0] + (month0 == 1 && calendar_detail::IsLeapYear(year) ? 1 : 0);
}

void SplitDayMonth(double value, int& day, int& month) {
    const DayMonth split = calendar_detail::SplitDayMonthRule(value);
    day = split.day;
    month = split.month;
}

void NextDay(GregorianDate& date) {
    if (date.evening != 1 || !IsValidDate(date)) {
        return;
    }
    if (date.day != DaysInGregorianMonth(date.month - 1, date.year)) {
        ++date.day;
        return;
    }
    if (date.month == 12 && date.year == INT_MAX) {
        return; // no next year to move to
    }
    date.day = 1;
    if (date.month == 12) {
        date.month = 1;
        ++date.year;
    } else {
        ++date.month;
    }
}

SlavicDate ToSlavicDate(GregorianDate date) {
    SlavicDate result;
    if (date.day == 0 || date.month == 0 || date.year == 0) {
        return result;
    }
    if (!IsValidDate(date) || date.year < kMinConvertibleYear || date.year > kMaxConvertibleYear) {
        return result;
    }
    NextDay(date);
    const int day = date.day;
    const int month = date.month;
    const int gregorianYear = date.year;

    // The Slavic year whose New Year's day lies in September of this Gregorian
    // year; the date belongs to it from that day on.
    const int newYear = gregorianYear + kSlavicYearFromNewYear;
    DayMonth newYearsDay{23, 9};
    if (IsSupportedYear(newYear)) {
        newYearsDay = kDecoded.monthStart[0][ClassOfSupportedYear(newYear)];
    }
    const bool fromNewYear =
        month > newYearsDay.month || (month == newYearsDay.month && day >= newYearsDay.day);
    const int year = fromNewYear ? newYear : gregorianYear + kSlavicYearBeforeNewYear;

    result.year = year;
    if (IsSupportedYear(year)) {
        const int life = LifeYearInCircle(year);
        result.lifeYear = life;
        result.yearImage = kDecoded.imageOfLifeYear[life];
        result.element = kDecoded.elementOfLifeYear[life];
        result.colour = result.element;
        result.yearFirstWeekday = kDecoded.firstWeekdayOfLifeYear[life];
    } else {
        result.lifeYear = LifeYearOutside(year);
    }
    const bool sacred = result.yearImage == kSacredYearImage;
    const int yearClass = kYearClassOfImage[result.yearImage];

    // Days from 1 Рамхатъ to the date. Рамхатъ begins in September of the
    // earlier Gregorian year; the later one decides whether February has 29 days.
    const int laterGregorianYear = year - kSlavicYearBeforeNewYear;
    const DayMonth ramhat = kDecoded.monthStart[0][yearClass];
    int offset = 0;
    if (fromNewYear) {
        offset = calendar_detail::DayOfYear(day, month, false) -
                 calendar_detail::DayOfYear(ramhat.day, ramhat.month, false);
    } else {
        offset = kDecoded.daysToYearEnd[yearClass] +
                 calendar_detail::DayOfYear(day, month, calendar_detail::IsLeapYear(laterGregorianYear));
    }
    const auto& monthOffset =
        kDecoded.monthOffset[yearClass][calendar_detail::IsLeapYear(laterGregorianYear)];
    int slavicMonth = kSlavicMonthCount - 1;
    while (slavicMonth > 0 && monthOffset[slavicMonth] > offset) {
        --slavicMonth;
    }
    result.month = slavicMonth;
    result.day = offset - monthOffset[slavicMonth] + 1;
    result.monthStartDay = kDecoded.monthStart[slavicMonth][yearClass].day;
    result.monthStartMonth = kDecoded.monthStart[slavicMonth][yearClass].month;
    result.fullMonth = sacred || slavicMonth % 2 == 0 ? 1 : 0;

    const int monthFirstWeekday =
        kDecoded.monthFirstWeekday[sacred ? 1 : 0][result.yearFirstWeekday][slavicMonth];
    result.monthFirstWeekday = monthFirstWeekday;
    if (monthFirstWeekday >= 0) {
        result.weekday = (monthFirstWeekday + result.day - 1) % kSlavicWeekLength;
    }
    result.chertog = ChertogOf(slavicMonth, result.day);
    return result;
}

bool FillMonthLayout(SlavicDate& month) {
    const bool supported = IsSupportedYear(month.year);
    month.lifeYear = supported ? LifeYearInCircle(month.year) : LifeYearOutside(month.year);
    month.yearImage = -1;
    month.monthFirstWeekday = -1;
    if (supported) {
        month.yearImage = kDecoded.imageOfLifeYear[month.lifeYear];
    }
    month.fullMonth = month.yearImage == kSacredYearImage || month.month % 2 == 0 ? 1 : 0;
    month.monthStartDay = -1;
    month.monthStartMonth = -1;
    if (!supported) {
        return false;
    }
    month.yearFirstWeekday = kDecoded.firstWeekdayOfLifeYear[month.lifeYear];
    if (month.month < 0 || month.month >= kSlavicMonthCount) {
        return false;
    }
    const bool sacred = month.yearImage == kSacredYearImage;
    month.monthFirstWeekday = kDecoded.monthFirstWeekday[sacred ? 1 : 0][month.yearFirstWeekday][month.month];
    const DayMonth start = kDecoded.monthStart[month.month][kYearClassOfImage[month.yearImage]];
    month.monthStartDay = start.day;
    month.monthStartMonth = start.month;
    return month.monthFirstWeekday != -1 && month.monthStartDay != -1 && month.monthStartMonth != -1;
}

SlavicToGregorian ToGregorianDate(int day, int month0, int year, GregorianDate& out) {
    out = GregorianDate();
    if (!IsSupportedYear(year)) {
        return SlavicToGregorian::OutOfRange;
    }
    if (month0 < 0 || month0 >= kSlavicMonthCount || day < 1) {
        return SlavicToGregorian::NoSuchDay;
    }
    const int image = kDecoded.imageOfLifeYear[LifeYearInCircle(year)];
    const bool sacred = image == kSacredYearImage;
    if (day > (sacred || month0 % 2 == 0 ? 41 : 40)) {
        return SlavicToGregorian::NoSuchDay;
    }
    const int yearClass = kYearClassOfImage[image];
    // Рамхатъ begins in September of the earlier Gregorian year; the months
    // from Гэйлетъ on lie in the later one, whose February decides the count.
    const int laterGregorianYear = year - kSlavicYearBeforeNewYear;
    const bool leap = calendar_detail::IsLeapYear(laterGregorianYear);
    const int offset = kDecoded.monthOffset[yearClass][leap ? 1 : 0][month0] + day - 1;
    const DayMonth ramhat = kDecoded.monthStart[0][yearClass];
    DayMonth date;
    int gregorianYear = laterGregorianYear;
    if (offset <= kDecoded.daysToYearEnd[yearClass]) {
        gregorianYear = laterGregorianYear - 1;
        date = FromDayOfYear(calendar_detail::DayOfYear(ramhat.day, ramhat.month, false) + offset, false);
    } else {
        date = FromDayOfYear(offset - kDecoded.daysToYearEnd[yearClass], leap);
    }
    out = GregorianDate(date.day, date.month, gregorianYear, 0);
    out.weekday = GregorianWeekday(date.day, date.month, gregorianYear);
    return SlavicToGregorian::Ok;
}

int PostOfDay(int day, int month0) {
    if (month0 < 0 || month0 >= kSlavicMonthCount) {
        return 0;
    }
    const auto& range = kPostRanges[month0];
    return range[0] <= day && day <= range[1] ? kPostOfMonth[month0] : 0;
}

int IsAncestorDay(int day, int month0) {
    if (month0 < 0 || month0 >= kSlavicMonthCount || day < 1) {
        return 0;
    }
    for (const int listed : kAncestorDays[month0]) {
        if (listed == day) {
            return 1;
        }
    }
    return 0;
}

int IsParentalDay(int day, int month0) {
    if (month0 < 0 || month0 >= kSlavicMonthCount || day < 1) {
        return 0;
    }
    for (const int listed : kParentalDays[month0]) {
        if (listed == day) {
            return 1;
        }
    }
    return 0;
}

int MonthStartGregorianYear(int month0, int slavicYear) {
    return slavicYear - (month0 <= 2 ? kSlavicYearFromNewYear : kSlavicYearBeforeNewYear);
}

int SlavicYearOfMonth(int month0, int startGregorianYear) {
    return startGregorianYear + (month0 <= 2 ? kSlavicYearFromNewYear : kSlavicYearBeforeNewYear);
}

bool IsInCircle(const SlavicDate& date) {
    return IsSupportedYear(date.year) && date.lifeYear >= 1 && date.lifeYear <= kCircleOfLifeLength &&
           date.yearImage >= 0 && date.yearImage < kCircleOfYearsLength;
}

int CircleOfLife(const SlavicDate& date) {
    if (!IsInCircle(date)) {
        return 0;
    }
    return 53 + (date.year - kFirstSupportedYear) / kCircleOfLifeLength;
}
