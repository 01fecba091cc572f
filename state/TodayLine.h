// The two-line today text of the main window and the notification area's tooltip.
#pragma once

#include "Today.h"

#include <QString>

// The Slavic line, then the Gregorian one, joined by "\r\n"; a clock that
// could not be read says so instead.
QString FormatTodayLine(const Today& today);
