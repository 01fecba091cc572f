// The texts that zorevik-cal prints: today's line, a month as a nine-column
// grid, a conversion with its character sections and the holiday list.
// Everything is built from the engine's tables.
#pragma once

#include "Calendar.h"

#include <QString>

#include <string_view>

class HolidayDatabase;
struct CHoliday;

// The main window's today line, with a plain line feed between the reckonings.
QString TodayLine(const GregorianDate& today, const SlavicDate& todaySlavic);

// Fills the layout of a Slavic month; false when the year lies outside the Circles.
bool LayoutOfMonth(int month0, int slavicYear, SlavicDate& layout);

// A filled month layout as a grid; `today` (may be null) is shown in reverse
// video when `highlight` is set. The legend under it is wrapped to `width`
// (0: one line), breaking only between its entries.
QString MonthGrid(const SlavicDate& layout, const HolidayDatabase* holidays, const SlavicDate* today,
                  bool highlight, int width = 0);

// The conversion of a date inside the Circles, as the conversion page shows it,
// followed by the character sections of its printout, each paragraph one line.
QString ConversionReport(const SlavicDate& date, const HolidayDatabase* holidays);

// Every holiday under its month, then the database information line. With
// `find`, only the holidays whose name or description holds each of its words
// (ignoring case, and the two dots over е) under the months that have any. Lines are wrapped to `width`
// (0: not at all).
QString HolidayList(const HolidayDatabase& holidays, const QString& databaseInfo, const QString& find,
                    int width);

// The holiday of Slavic day `day` of month month0 (0..8), or null: every
// lookup of zorevik-cal goes through here.
const CHoliday* HolidayOf(const HolidayDatabase* holidays, int day, int month0);

// One line broken between words so that no piece is longer than `width`
// (a longer word stays whole); the pieces after the first are indented by
// `hang`. width 0 leaves the line whole.
QString WrapLine(const QString& line, int width, int hang);
// Every line of `text` through WrapLine.
QString WrapText(const QString& text, int width);

QString FromUtf8View(std::string_view text);
