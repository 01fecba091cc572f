// The texts that zorevik-cal prints: today's line, a month as a nine-column
// grid, a conversion with its character sections, the holiday list and the
// JSON record of a date. Everything is built from the engine's tables.
#pragma once

#include "Calendar.h"

#include <QJsonObject>
#include <QString>

class HolidayDatabase;

// The main window's today line, with a plain line feed between the reckonings.
QString TodayLine(const GregorianDate& today, const SlavicDate& todaySlavic);

// The Gregorian year in which Slavic month `month0` of Slavic year `year` begins.
int MonthStartGregorianYear(int month0, int year);

// Fills the layout of a Slavic month; false when the year lies outside the Circles.
bool LayoutOfMonth(int month0, int slavicYear, SlavicDate& layout);

// A filled month layout as a grid; `today` (may be null) is shown in reverse
// video when `highlight` is set.
QString MonthGrid(const SlavicDate& layout, const HolidayDatabase* holidays, const SlavicDate* today,
                  bool highlight);

// The conversion of a date inside the Circles, as the conversion page shows it,
// followed by the character sections of its printout.
QString ConversionReport(const SlavicDate& date, const HolidayDatabase* holidays);

// Every holiday under its month, then the database information line.
QString HolidayList(const HolidayDatabase& holidays, const QString& databaseInfo);

QJsonObject DateJson(const GregorianDate& input, const SlavicDate& date, const HolidayDatabase* holidays);

QString FromUtf8View(std::string_view text);
