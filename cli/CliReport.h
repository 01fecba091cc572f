// The texts that zorevik-cal prints: today's line, a month as a nine-column
// grid, a conversion with its character sections and the holiday list.
// Everything is built from the engine's tables.
#pragma once

#include "Calendar.h"

#include <QString>

#include <string_view>

class HolidayBook;
struct CHoliday;

// The main window's today line, with a plain line feed between the reckonings.
QString TodayLine(const GregorianDate& today, const SlavicDate& todaySlavic);

// Fills the layout of a Slavic month; false when the year lies outside the Circles.
bool LayoutOfMonth(int month0, int slavicYear, SlavicDate& layout);

// A filled month layout as a grid; `today` (may be null) is shown in reverse
// video when `highlight` is set. The legend under it is wrapped to `width`
// (0: one line), breaking only between its entries.
QString MonthGrid(const SlavicDate& layout, const HolidayBook* holidays, const SlavicDate* today,
                  bool highlight, int width = 0);

// The conversion of a date inside the Circles, as the conversion page shows it,
// followed by the character sections of its printout, each paragraph one line.
QString ConversionReport(const SlavicDate& date, const HolidayBook* holidays);

// Every holiday under its month (the user's own ones marked «+», a Gregorian
// one with its date, where it falls this year), then the database information line. With
// `find`, only the holidays whose name or description holds each of its words
// (ignoring case, and the two dots over е) under the months that have any. Lines are wrapped to `width`
// (0: not at all).
QString HolidayList(const HolidayBook& holidays, const QString& databaseInfo, const QString& find, int width);

// The first holiday of a Slavic day (day, month index and year), or null:
// every lookup of zorevik-cal goes through here.
const CHoliday* HolidayOf(const HolidayBook* holidays, const SlavicDate& day);

// One line broken between words so that no piece is longer than `width`
// (a longer word stays whole); the pieces after the first are indented by
// `hang`. width 0 leaves the line whole.
QString WrapLine(const QString& line, int width, int hang);
// Every line of `text` through WrapLine.
QString WrapText(const QString& text, int width);

QString FromUtf8View(std::string_view text);
