// The calendar engine: the Gregorian and Slavic date records and the pure
// operations on them. Everything here is a plain value; nothing keeps state.
#pragma once

#include <cstdint>
#include <type_traits>

// A Gregorian day. All fields 0 means "no date".
struct GregorianDate {
    std::int32_t day = 0;     // 1..31
    std::int32_t month = 0;   // 1..12
    std::int32_t year = 0;    // four digits
    std::int32_t weekday = 0; // 0 = Sunday .. 6; -1 when the clock could not be read
    std::int32_t evening = 0; // 1 after 18:59:59: the Slavic day has already moved on

    constexpr GregorianDate() = default;
    constexpr GregorianDate(std::int32_t day_, std::int32_t month_, std::int32_t year_, std::int32_t evening_)
        : day(day_), month(month_), year(year_), weekday(0), evening(evening_) {}
};

// A Slavic-Aryan day and its place in the Circles. All fields 0 means "no date".
struct SlavicDate {
    std::int32_t day = 0;               // 1..41
    std::int32_t month = 0;             // 0 (Рамхатъ) .. 8 (Тайлетъ)
    std::int32_t year = 0;              // counted from the Creation of the World in the Star Temple
    std::int32_t weekday = 0;           // 0..8
    std::int32_t lifeYear = 0;          // 1..144 for a year of a supported Circle
    std::int32_t yearImage = 0;         // 0..15, 15 = sacred year
    std::int32_t element = 0;           // 0..8
    std::int32_t colour = 0;            // 0..8, always equal to element
    std::int32_t yearFirstWeekday = 0;  // weekday of 1 Рамхатъ of the year
    std::int32_t monthFirstWeekday = 0; // weekday of day 1 of the month; -1 = not found
    std::int32_t monthStartDay = 0;     // Gregorian day of day 1 of the month
    std::int32_t monthStartMonth = 0;   // Gregorian month (1..12) of day 1 of the month
    std::int32_t monthStartYear = 0;    // Gregorian year of day 1; set by the caller of FillMonthLayout
    std::int32_t chertog = 0;           // 0..15
    std::int32_t fullMonth = 0;         // 1 when the month has 41 days, 0 when 40
};

static_assert(std::is_trivially_copyable_v<GregorianDate>);
static_assert(std::is_standard_layout_v<GregorianDate>);
static_assert(sizeof(GregorianDate) == 5 * sizeof(std::int32_t));
static_assert(std::is_trivially_copyable_v<SlavicDate>);
static_assert(std::is_standard_layout_v<SlavicDate>);
static_assert(sizeof(SlavicDate) == 15 * sizeof(std::int32_t));

// The supported years: the 53rd Circle of Life (7377..7520, from the evening of
// 22.09.1868 to 22.09.2012) and the 54th (7521..7664, 23.09.2012 to 22.09.2156).
constexpr int kFirstSupportedYear = 7377;
constexpr int kLastSupportedYear = 7664;
// The Gregorian years the supported range touches: the first begins in the
// autumn of 1868, the last ends in the autumn of 2156.
constexpr int kFirstGregorianYear = kFirstSupportedYear - 5509;
constexpr int kLastGregorianYear = kLastSupportedYear - 5508;
static_assert(kFirstGregorianYear == 1868 && kLastGregorianYear == 2156);
// What the user is told of a date outside the supported range (UTF-8).
inline constexpr const char kRangeWarning[] =
    "Внимание!\nДанная версия программы поддерживает только 53-й и 54-й Круги Жизни:\n"
    "22.09.1868 (с 18:00) — 22.09.2156 (до 18:00).";

// The local hour at which the Slavic day begins: the evening moment.
constexpr int kEveningHour = 19;
// The Slavic day has sixteen hours of 90 minutes, the first from the evening moment.
constexpr int kSlavicHoursPerDay = 16;
constexpr int kSlavicHourMinutes = 90;
static_assert(kSlavicHoursPerDay * kSlavicHourMinutes == 24 * 60);

// Today's date from the system clock, in local time. evening is 1 from 19:00:00
// to 23:59:59. An unreadable clock gives 0.0.0 with weekday -1 and evening 0.
// A clock set before 1970 or after 3000 reads as its date on every platform,
// Windows too, whose C runtime converts only that span itself.
GregorianDate FromTime(std::int64_t secondsSince1970);

// The first moment after `secondsSince1970` at which FromTime gives another
// day or evening flag: the coming 19:00 or midnight, local time. With `hours`
// the start of the next Slavic hour counts too. -1 when the clock value has no
// local time.
std::int64_t NextTodayChange(std::int64_t secondsSince1970, bool hours);

// Days of Gregorian month month0 (0 = January) of year; every year divisible
// by 4 is a leap year, centuries included. 0 for a month index outside 0..11.
int DaysInGregorianMonth(int month0, int year);

// Splits a day.month number (23.09, 31.1) into day and month, in single
// precision, rounding a month fraction of .9 or more up. A value that is not a
// number or lies beyond +-2^24 gives 0 and 0.
void SplitDayMonth(double value, int& day, int& month);

// Whether two records name the same Gregorian day, and whether a's day comes
// no later than b's; weekday and evening play no part.
bool SameGregorianDay(const GregorianDate& a, const GregorianDate& b);
bool GregorianDayNotAfter(const GregorianDate& a, const GregorianDate& b);

// When date.evening is 1, moves day, month and year on by one Gregorian day;
// weekday and evening stay. A record that is not a valid date stays unchanged.
void NextDay(GregorianDate& date);

// The Slavic day of a Gregorian day; with evening 1 it is the Slavic day of the
// next Gregorian day. An empty or invalid Gregorian date gives the all-zero
// record. Outside the supported years the record is good only for day, month,
// year and weekday (lifeYear = year - 7376, yearImage, element, colour and
// yearFirstWeekday 0, months of class 0).
SlavicDate ToSlavicDate(GregorianDate date);

// Fills the layout of month.month of month.year: lifeYear, yearImage, fullMonth,
// yearFirstWeekday, monthFirstWeekday, monthStartDay, monthStartMonth. Other
// fields stay as the caller set them. False (with -1 in yearImage,
// monthFirstWeekday, monthStartDay and monthStartMonth) when the year is not
// supported or the month index is outside 0..8.
bool FillMonthLayout(SlavicDate& month);

// The fast covering Slavic day `day` of month month0 (0..8): 0 = none, 1..5.
int PostOfDay(int day, int month0);
// 1 when the day is a day of remembrance and veneration of the ancestors.
int IsAncestorDay(int day, int month0);
// How ToGregorianDate went.
enum class SlavicToGregorian { Ok, NoSuchDay, OutOfRange };
// The Gregorian day (weekday set, evening 0) on which Slavic day `day` of month month0 (0..8)
// of `year` falls in daytime (it begins the evening before).
// OutOfRange for a year outside 7377..7664, whatever the day and month; otherwise NoSuchDay
// for a day the month lacks in that year (0, or 41 in a month of 40 days) or a month
// outside 0..8. On failure out is the all-zero record. The weekday of 29 February in a
// year the engine counts as leap but the proleptic calendar does not (1900, 2100) is
// that of the day after the 28th.
SlavicToGregorian ToGregorianDate(int day, int month0, int year, GregorianDate& out);

// 1 when the day is a parental day.
int IsParentalDay(int day, int month0);

// A month list names a Slavic month by its index and the Gregorian year in
// which it begins: Рамхатъ, Айлетъ and Бейлетъ begin in the autumn after the
// New Year, so they start in the earlier of their Slavic year's two Gregorian
// years, the months from Гэйлетъ on in the later. The two convert into each
// other for any month index 0..8; today's month is
// (today.month, MonthStartGregorianYear(today.month, today.year)).
int MonthStartGregorianYear(int month0, int slavicYear);
int SlavicYearOfMonth(int month0, int startGregorianYear);

// True when the record's year is supported and its lifeYear and yearImage are
// in range, so that tables indexed by them may be read.
bool IsInCircle(const SlavicDate& date);
// 53 or 54 for a record of a supported Circle, 0 otherwise.
int CircleOfLife(const SlavicDate& date);
