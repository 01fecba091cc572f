// Dates as people write them on the command line and in standard input:
// Gregorian ГГГГ-ММ-ДД or ДД.ММ.ГГГГ, Slavic «Д МЕСЯЦ ЛЕТО».
#pragma once

#include "Calendar.h"

#include <QString>

struct DateInput {
    enum Status { Ok = 0, OutOfRange = 1, Bad = 2 };
    Status status = Bad;
    GregorianDate date;
    QString message; // for Bad: what is wrong, naming the text
};

// A Gregorian date that exists by the engine's leap rule, year 1..9999,
// with nothing before or after it.
DateInput ParseGregorianDate(const QString& text, bool evening);

// A Slavic date: the day, the month by name (any case, with or without its
// final ъ) or by number 1..9, and the Лето. OutOfRange for a Лето outside the
// Circles; the Gregorian day on which the Slavic day falls in daytime.
DateInput ParseSlavicDate(const QString& text);

// Slavic month 0..8 from a name or a number 1..9; -1 when it is neither.
int SlavicMonthIndex(const QString& text);
