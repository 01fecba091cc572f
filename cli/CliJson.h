// The JSON record of a date, written straight as UTF-8 bytes: the same bytes,
// key order and escapes as Qt's compact JSON writer gives, without building
// a document. The fixed texts are escaped once and kept.
#pragma once

#include "Calendar.h"

#include <string>

struct CHoliday;

// Appends the record of `input` (whose Slavic day is `date`) and a line feed.
// `holiday` is the day's holiday or null.
void AppendDateJson(std::string& out, const GregorianDate& input, const SlavicDate& date,
                    const CHoliday* holiday);
