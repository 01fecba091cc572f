#include "SlavicDay.h"

#include "Vocabulary.h"

std::string SlavicDateLine(const SlavicDate& date, std::string_view era) {
    if (date.day < 1 || date.day > 41 || date.month < 0 || date.month > 8 || date.weekday < 0 ||
        date.weekday > 8)
        return {};
    std::string line = std::to_string(date.day);
    line += ' ';
    line += kSlavicMonthNames[std::size_t(date.month)];
    line += ", Лето ";
    line += std::to_string(date.year);
    line += ' ';
    line += era;
    line += ", ";
    line += kSlavicWeekdayNames[std::size_t(date.weekday)];
    return line;
}

void SplitDayIntoQuarter(int day, int& quarter, int& dayInQuarter) {
    if (day < 1 || day > 41) {
        quarter = -1;
        dayInQuarter = -1;
    } else if (day == 41) {
        quarter = 4;
        dayInQuarter = 10;
    } else {
        quarter = (day - 1) / 10;      // 0..3
        dayInQuarter = (day - 1) % 10; // 0..9
    }
}
