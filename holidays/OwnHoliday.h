// The user's own holidays: family days kept beside the shipped ones. A Slavic
// one recurs on its Slavic day and month every Лето, as the shipped holidays
// do; a Gregorian one on its Gregorian day and month every year, and lands on
// whatever Slavic day that date falls on.
#pragma once

#include "Holiday.h"

#include <Calendar.h>

#include <QList>
#include <QPair>
#include <QString>

#include <vector>

enum class OwnHolidayKind { Slavic, Gregorian };

// An element of the own-holiday file this version does not know, kept as read
// so that a file from a newer version loses nothing when it is written again.
struct KeptXml {
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text; // the element's own text, before its first child
    std::vector<KeptXml> children;
};

// An own holiday. Its CHoliday part is what the pages show: name, description,
// favourite, and the Slavic month and day the list files it under (for a
// Gregorian one, where it falls in the Лето of HolidayBook::SetReferenceYear).
struct COwnHoliday : CHoliday {
    COwnHoliday() { m_bOwn = true; }

    OwnHolidayKind m_kind = OwnHolidayKind::Slavic;
    // The date as the user gave it: Slavic month 1..9 and day 1..41, or
    // Gregorian month 1..12 and day 1..31.
    int m_nDateMonth = 0;
    int m_nDateDay = 0;
    // The year it began (a Лето for the Slavic kind, a Gregorian year for the
    // other), 0 when not given; it gives the «N лет» shown beside the name.
    int m_nFirstYear = 0;
    // Stable identity across edits, files and exports (the iCalendar UID).
    QString m_strId;
    // What a newer version wrote that this one does not read.
    QList<QPair<QString, QString>> m_keptAttributes;
    std::vector<KeptXml> m_keptChildren;
    // Its place among the own holidays, kept by HolidayBook.
    int m_nOrder = 0;
};

// The same entry as far as a person can tell: kind, date, first year, name,
// description and favourite (an import skips such a one).
bool SameOwnHoliday(const COwnHoliday& a, const COwnHoliday& b);

// A fresh identity for a new own holiday.
QString NewOwnHolidayId();

// The Gregorian day on which a Gregorian own holiday falls in `year`: its own
// date, and 1 March for a 29 February in a year without one. The all-zero
// record for the Slavic kind or a date no month has.
GregorianDate OwnHolidayDateIn(const COwnHoliday& holiday, int year);

// Whether the holiday falls on this day: the Slavic day `slavic` (its day,
// month and year) whose daytime is the Gregorian day `gregorian`.
bool OwnHolidayFallsOn(const COwnHoliday& holiday, const SlavicDate& slavic, const GregorianDate& gregorian);

// The days of Лето `slavicYear` on which the holiday falls, in their order
// (SlavicDate with day, month and year set). A Slavic one falls once, unless
// its day is 41 and the month has 40 that year; a Gregorian one falls once,
// twice when the Лето is longer than the Gregorian year, or not at all when
// the Лето skips its date. Nothing outside the supported years.
std::vector<SlavicDate> OwnHolidayDaysInLeto(const COwnHoliday& holiday, int slavicYear);

// How many years the holiday turns in the Лето `slavicYear` whose day is
// `gregorianYear` in Gregorian reckoning: the year minus the first year of its
// own kind's reckoning; 0 without a first year or before it.
int OwnHolidayYears(const COwnHoliday& holiday, int slavicYear, int gregorianYear);
// "1 год", "3 года", "36 лет".
QString YearsText(int years);

// What is wrong with an entry, field by field, empty when it may be kept.
struct OwnHolidayProblems {
    QString date;
    QString firstYear;
    QString name;
    bool ok() const { return date.isEmpty() && firstYear.isEmpty() && name.isEmpty(); }
};
OwnHolidayProblems CheckOwnHoliday(const COwnHoliday& holiday);
