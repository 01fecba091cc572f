// What the calendar page's source files share: the measures of the grid and
// the page's colours.
#pragma once

#include "ZvStrings.h"
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <string_view>

namespace zv_calendar {

constexpr int kTemplateId = 104;
// The icon of the five fasts' buttons.
constexpr int kPostIconId = 174;

// The grid placeholder at 96 dpi: nine columns of 56 and six rows of 46, plus
// the header strip, fill it exactly.
constexpr int kGridWidth = 506;
constexpr int kGridHeight = 296;

constexpr int kAnchorX = 17; // first cell's anchor, from the grid's left
constexpr int kAnchorY = 23; // first row's anchor, from the grid's top
constexpr int kColumnStep = 56;
constexpr int kRowStep = 46;
// A row ends once the anchor has passed 520 on a grid whose left edge is 108.
// Measured from the grid's own left edge, the same nine columns fit on paper.
constexpr int kRowBreak = 520 - 108;
constexpr int kLegendColumnShift = 250;

// Dialog units to pixels, rounded as the Windows dialog manager does.
constexpr int RoundDluX(int x) {
    return (x * 3 + 1) / 2;
}
constexpr int RoundDluY(int y) {
    return (y * 13 + 4) / 8;
}

// The weekday header is one string whose runs of spaces put the nine names
// over the nine columns.
inline constexpr char kWeekdayHeader[] =
    "  Пн          Вт          Тр          Чт          Пт         Шт         Сд          Ом         Нд";

// On screen a day's number stands a little right of its cell's anchor, a
// one-digit number further in; its click target covers it.
constexpr int kDayLabelSide = 15;
inline QPoint DayNumberPos(int anchorX, int anchorY, int day) {
    return {anchorX + 2 + (day <= 9 ? 4 : 0), anchorY};
}

inline void AdvanceAnchor(int& x, int& y, int x0, int gridLeft) {
    if (x - gridLeft > kRowBreak) {
        x = x0;
        y += kRowStep;
    } else {
        x += kColumnStep;
    }
}

inline const QColor kFramePen{49, 106, 197};
inline const QColor kLightBlue{215, 237, 253};
inline const QColor kViolet{245, 198, 255};
inline const QColor kHeaderText{4, 67, 118};
inline const QColor kRed{209, 0, 0};
inline const QColor kGreen{0, 128, 0};
inline const QColor kDateText{18, 144, 247};

} // namespace zv_calendar
