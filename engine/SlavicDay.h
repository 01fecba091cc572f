// How a Slavic day is told to the reader: the one-line date that the today
// line, the conversion page, its printout and the terminal share, and the
// split of the day into a quarter of the month and a day in the quarter.
#pragma once

#include "Calendar.h"

#include <string>
#include <string_view>

// "%d %s, Лето %d %s, %s" of the day, month name, year, the era label given
// and the weekday name. Empty for a record whose day, month or weekday lies
// outside its table (an unreadable clock).
std::string SlavicDateLine(const SlavicDate& date, std::string_view era);

// The Slavic hour, 1..16, of a local time of day: the first hour begins at the
// evening moment (19:00) and each lasts 90 minutes, so 17:30..18:59 is the
// sixteenth. -1 for a time outside 0:00..23:59.
int SlavicHourOf(int hour, int minute);
// The hour's name; empty for an hour outside 1..16.
std::string_view SlavicHourName(int slavicHour);
// "Час: N-й, name", as the notification area's tooltip and the terminal show
// it; empty for an hour outside 1..16.
std::string SlavicHourLine(int slavicHour);

// The day's quarter (0..4) and its day in the quarter (0..10); day 41 stands
// alone as quarter 4, day 10. A day outside 1..41 gives -1 for both.
void SplitDayIntoQuarter(int day, int& quarter, int& dayInQuarter);
