// Today in both reckonings, as the program read it off its clock, and the
// clock itself: what the pages, the today line and the notification area
// show as "today".
#pragma once

#include <Calendar.h>
#include <cstdint>
#include <functional>
#include <optional>

// Seconds since 1970, or nothing when the clock cannot be read.
using Clock = std::function<std::optional<std::int64_t>()>;

struct Today {
    GregorianDate gregorian;
    SlavicDate slavic;
};

// Today at `now`; when the clock could not be read, a record whose fields lie
// outside their tables (the today line then says so).
Today TodayAt(std::optional<std::int64_t> now);
// The same day in both reckonings, the evening included.
bool SameDay(const Today& a, const Today& b);
