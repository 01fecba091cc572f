#include "Today.h"

Today TodayAt(std::optional<std::int64_t> now) {
    Today today;
    if (!now) {
        today.gregorian.weekday = -1;
        return today;
    }
    today.gregorian = FromTime(*now);
    today.slavic = ToSlavicDate(today.gregorian);
    return today;
}

bool SameDay(const Today& a, const Today& b) {
    const GregorianDate& g = a.gregorian;
    const GregorianDate& h = b.gregorian;
    return g.day == h.day && g.month == h.month && g.year == h.year && g.evening == h.evening &&
           a.slavic.day == b.slavic.day && a.slavic.month == b.slavic.month && a.slavic.year == b.slavic.year;
}
