// The iCalendar export: the holidays, fasts, days of the ancestors and
// parental days of a range of Gregorian days as an RFC 5545 calendar, written
// with libical so that folding, escaping and line ends are right. Shared by
// zorevik-cal and the holidays page.
#pragma once

#include "Calendar.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

class HolidayBook;
class HolidayDatabase;

struct IcsOptions {
    // An event for every day with its Slavic date as the summary.
    bool slavicDays = false;
    // The product's version, in PRODID.
    QString version;
    // DTSTAMP of every event, seconds since 1970 (UTC); the export's time.
    std::int64_t stamp = 0;
};

// Receives the calendar piece by piece; false stops the export.
using IcsSink = std::function<bool(std::string_view bytes)>;

// What one export wrote, by kind of event.
struct IcsCounts {
    int holidays = 0;
    int fasts = 0;
    int ancestorDays = 0;
    int parentalDays = 0;
    int slavicDays = 0;
    int ownHolidays = 0;
};

// Writes the calendar of the Gregorian days from..to (both included, evening
// ignored). Only days inside the supported Circles carry events. The events of
// the engine's 29 February 1900 and 2100, days the Gregorian calendar does not
// have, are dated 1 March beside that day's own, and a run of days reaching
// over them ends or starts on 1 March. Returns false
// when the sink refused a piece or the range runs backwards.
bool WriteIcsCalendar(const HolidayDatabase& holidays, GregorianDate from, GregorianDate to,
                      const IcsOptions& options, const IcsSink& sink, IcsCounts* counts = nullptr);
// The same with the user's own holidays, in the category «Собственный праздник»,
// and without the shipped ones the user hid. A Slavic own holiday is an event
// on each of its days, as the shipped ones are; a Gregorian one is a single
// event recurring every year (RRULE:FREQ=YEARLY) from its first date in the
// range, on 1 March in years without its 29 February. Their UIDs come from the
// holiday's own id, so they stay the same from one export to the next.
bool WriteIcsCalendar(const HolidayBook& book, GregorianDate from, GregorianDate to,
                      const IcsOptions& options, const IcsSink& sink, IcsCounts* counts = nullptr);

// The calendar's name, as calendar programs show it.
QString IcsCalendarName();
