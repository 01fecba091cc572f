// What the conversion page builds from a result: the quarter split of a Slavic
// day, the four information panels' HTML and the printout's texts. Pure
// functions of the record (and, for the printout, of the page's inputs), so the
// page, its printout and the tests share them.
#pragma once

#include <Calendar.h>
#include <QString>
#include <SlavicDay.h>
#include <array>

// The four information buttons and their titles (tooltip and window caption).
enum ConversionPanel { kPanelDay = 1052, kPanelYear = 1028, kPanelChertog = 1013, kPanelGod = 1051 };
inline constexpr std::array<int, 4> kConversionPanels{kPanelDay, kPanelYear, kPanelChertog, kPanelGod};
QString ConversionPanelTitle(int panel);

// Which parts of a record can be shown: the day and month are defined for any
// converted date, the year's places and the chertog only inside the Circles.
bool HasSlavicDay(const SlavicDate& r);
bool HasCircleFields(const SlavicDate& r);
bool HasChertog(const SlavicDate& r);
// Whether a panel has something true to show for the record.
bool CanShowPanel(int panel, const SlavicDate& r);
// The panel's HTML, or an empty string when CanShowPanel is false.
QString ConversionPanelHtml(int panel, const SlavicDate& r);

// The Gregorian date as the page's lists show it at the moment of printing.
struct PrintedInputs {
    QString dayText;     // the day list's text
    int monthIndex = -1; // the month list's selected index, 0..11
    QString yearText;    // the year list's text
    QString holiday;     // the holiday field's text
    int weekday = -1;    // 0 = Sunday .. 6 when the date is a computed one, else -1
};

// "%d %s %d года от Р.Х., %s": a Gregorian day with its weekday, as the today
// line tells it. Empty for a record outside the tables.
QString GregorianDateLine(const GregorianDate& g);

// The printout needs the year's places, so only a result inside the Circles prints.
bool CanPrintResult(const SlavicDate& r);
QString ConversionPrintHeading(const SlavicDate& r, const PrintedInputs& in);
QString ConversionPrintBody(const SlavicDate& r, const PrintedInputs& in);
