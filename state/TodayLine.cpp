#include "TodayLine.h"

#include "ZvStrings.h"

#include <SlavicDay.h>
#include <Vocabulary.h>

QString FormatTodayLine(const Today& today) {
    const GregorianDate& g = today.gregorian;
    const SlavicDate& s = today.slavic;
    // Fields outside their tables mean the clock could not be read.
    const bool valid = g.month >= 1 && g.month <= 12 && g.weekday >= 0 && g.weekday <= 6 && s.month >= 0 &&
                       s.month <= 8 && s.weekday >= 0 && s.weekday <= 8 && g.day > 0 && s.day > 0;
    if (!valid) {
        return QStringLiteral("Не удалось прочитать системные часы");
    }
    // "%d %s, Лето %d %s, %s\r\n%d %s %d года %s, %s": the Slavic line, then the Gregorian one.
    return QString::fromStdString(SlavicDateLine(s, LoadZvString(109).toStdString())) +
           QStringLiteral("\r\n%1 %2 %3 года %4, %5")
               .arg(g.day)
               .arg(ZvText(kGregorianMonthNamesGenitive[size_t(g.month - 1)]), QString::number(g.year),
                    LoadZvString(108), ZvText(kGregorianWeekdayNames[size_t(g.weekday)]));
}
