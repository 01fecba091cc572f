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

static_assert(kSlavicHourNames.size() == std::size_t(kSlavicHoursPerDay));

int SlavicHourOf(int hour, int minute) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        return -1;
    }
    constexpr int kDay = 24 * 60;
    const int sinceEvening = (hour * 60 + minute - kEveningHour * 60 + kDay) % kDay; // 0..1439
    return sinceEvening / kSlavicHourMinutes + 1;                                    // 1..16
}

std::string_view SlavicHourName(int slavicHour) {
    if (slavicHour < 1 || slavicHour > kSlavicHoursPerDay) {
        return {};
    }
    return kSlavicHourNames[std::size_t(slavicHour - 1)];
}

std::string SlavicHourLine(int slavicHour) {
    const std::string_view name = SlavicHourName(slavicHour);
    if (name.empty()) {
        return {};
    }
    std::string line = "Час: ";
    line += std::to_string(slavicHour);
    line += "-й, ";
    line += name;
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
