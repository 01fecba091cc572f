#include "CliReport.h"

#include "Holiday.h"
#include "HolidayBook.h"
#include "SlavicDay.h"
#include "Tables.h"
#include "Texts.h"
#include "Vocabulary.h"

#include <QStringList>

#include <algorithm>

namespace {
// The Gregorian day whose daytime is the Slavic day; no date outside the Circles.
GregorianDate DaytimeOf(const SlavicDate& day) {
    GregorianDate g;
    ToGregorianDate(day.day, day.month, day.year, g);
    return g;
}
} // namespace

const CHoliday* HolidayOf(const HolidayBook* holidays, const SlavicDate& day) {
    return holidays ? holidays->FirstOfDay(day, DaytimeOf(day)) : nullptr;
}

QString FromUtf8View(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

namespace {

const QString kSlavicEra = QStringLiteral("от С.М.З.Х.");
const QString kGregorianEra = QStringLiteral("от Р.Х.");

template <typename Table> QString Entry(const Table& table, int index) {
    if (index < 0 || index >= int(table.size()))
        return QString();
    return FromUtf8View(table[std::size_t(index)]);
}

QString ResultLine(const SlavicDate& date) {
    return QString::fromStdString(SlavicDateLine(date, kSlavicEra.toStdString()));
}

QString RightTrimmed(QString text) {
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

} // namespace

QString TodayLine(const GregorianDate& today, const SlavicDate& todaySlavic) {
    const QString slavic = ResultLine(todaySlavic);
    QString gregorian = QStringLiteral("%1 %2 %3 года %4, %5")
                            .arg(today.day)
                            .arg(Entry(kGregorianMonthNamesGenitive, today.month - 1))
                            .arg(today.year)
                            .arg(kGregorianEra, Entry(kGregorianWeekdayNames, today.weekday));
    return slavic + QLatin1Char('\n') + gregorian;
}

bool LayoutOfMonth(int month0, int slavicYear, SlavicDate& layout) {
    layout = SlavicDate{};
    layout.day = 1;
    layout.month = month0;
    layout.year = slavicYear;
    layout.monthStartYear = MonthStartGregorianYear(month0, slavicYear);
    return FillMonthLayout(layout);
}

QString MonthGrid(const SlavicDate& layout, const HolidayBook* holidays, const SlavicDate* today,
                  bool highlight, int width) {
    constexpr int kCellWidth = 8;
    const int days = layout.fullMonth ? 41 : 40;
    const int fast = kPostOfMonth[std::size_t(layout.month)];

    // Gregorian date of every day, stepped as the calendar grid steps it.
    std::vector<GregorianDate> dates;
    GregorianDate g(layout.monthStartDay, layout.monthStartMonth, layout.monthStartYear, 1);
    for (int d = 1; d <= days; ++d) {
        dates.push_back(g);
        NextDay(g);
    }

    QString out;
    out += QStringLiteral("%1 — %2\n")
               .arg(Entry(kSlavicMonthNames, layout.month), Entry(kSlavicMonthMeanings, layout.month));
    out += QStringLiteral("Лето %1 %2 (%3.%4.%5–%6.%7.%8)\n")
               .arg(layout.year)
               .arg(kSlavicEra)
               .arg(dates.front().day, 2, 10, QLatin1Char('0'))
               .arg(dates.front().month, 2, 10, QLatin1Char('0'))
               .arg(dates.front().year)
               .arg(dates.back().day, 2, 10, QLatin1Char('0'))
               .arg(dates.back().month, 2, 10, QLatin1Char('0'))
               .arg(dates.back().year);
    const char* heads[] = {"Пн", "Вт", "Тр", "Чт", "Пт", "Шт", "Сд", "Ом", "Нд"};
    QString headLine;
    for (const char* head : heads)
        headLine += (QStringLiteral(" ") + QString::fromUtf8(head)).leftJustified(kCellWidth);
    out += RightTrimmed(headLine) + QLatin1Char('\n');

    bool anyHoliday = false, anyFavourite = false, anyFast = false, anyAncestor = false, anyParental = false;
    const int firstColumn = layout.monthFirstWeekday;
    int day = 1;
    while (day <= days) {
        QString dayLine, dateLine;
        for (int c = 0; c < 9; ++c) {
            if ((day == 1 && c < firstColumn) || day > days) {
                dayLine += QString(kCellWidth, QLatin1Char(' '));
                dateLine += QString(kCellWidth, QLatin1Char(' '));
                continue;
            }
            QString marks;
            SlavicDate cell = layout;
            cell.day = day;
            const GregorianDate& daytime = dates[std::size_t(day - 1)];
            if (holidays && holidays->FirstOfDay(cell, daytime)) {
                const bool favourite = holidays->DayHasFavourite(cell, daytime);
                marks += favourite ? QStringLiteral("♥") : QStringLiteral("*");
                (favourite ? anyFavourite : anyHoliday) = true;
            }
            if (PostOfDay(day, layout.month) != 0) {
                marks += QStringLiteral("•");
                anyFast = true;
            }
            if (IsAncestorDay(day, layout.month)) {
                marks += QStringLiteral("П");
                anyAncestor = true;
            }
            if (IsParentalDay(day, layout.month)) {
                marks += QStringLiteral("Р");
                anyParental = true;
            }
            QString number = QStringLiteral("%1").arg(day, 2);
            const bool isToday =
                today && today->day == day && today->month == layout.month && today->year == layout.year;
            if (isToday && highlight)
                number = QStringLiteral("\x1b[7m") + number + QStringLiteral("\x1b[0m");
            dayLine += QLatin1Char(' ') + number + marks +
                       QString(kCellWidth - 3 - int(marks.size()), QLatin1Char(' '));
            const GregorianDate& gd = dates[std::size_t(day - 1)];
            dateLine += QStringLiteral(" %1.%2  ")
                            .arg(gd.day, 2, 10, QLatin1Char('0'))
                            .arg(gd.month, 2, 10, QLatin1Char('0'));
            ++day;
        }
        out += RightTrimmed(dayLine) + QLatin1Char('\n') + RightTrimmed(dateLine) + QLatin1Char('\n');
    }

    QStringList legend;
    if (anyFavourite)
        legend << QStringLiteral("♥ важный праздник");
    if (anyHoliday)
        legend << QStringLiteral("* праздник");
    if (anyFast)
        legend << QStringLiteral("• %1 ПОСТ").arg(Entry(kPostNames, fast));
    if (anyAncestor)
        legend << QStringLiteral("П День Памяти и Почитания Предков");
    if (anyParental)
        legend << QStringLiteral("Р Родительский День");
    QString line;
    for (qsizetype i = 0; i < legend.size(); ++i) {
        const QString entry = legend.at(i) + (i + 1 < legend.size() ? QStringLiteral(";") : QString());
        if (line.isEmpty()) {
            line = entry;
        } else if (width > 0 && line.size() + 1 + entry.size() > width) {
            out += line + QLatin1Char('\n');
            line = entry;
        } else {
            line += QLatin1Char(' ') + entry;
        }
    }
    if (!line.isEmpty())
        out += line + QLatin1Char('\n');
    return out;
}

QString ConversionReport(const SlavicDate& date, const HolidayBook* holidays) {
    QString out = ResultLine(date) + QLatin1Char('\n');
    auto line = [&out](const QString& label, const QString& value) {
        out += label + QLatin1Char(' ') + value + QLatin1Char('\n');
    };
    line(QStringLiteral("Лето в Круге Жизни и его название:"),
         QStringLiteral("%1 — %2").arg(date.lifeYear).arg(Entry(kYearNames, date.lifeYear - 1)));
    line(QStringLiteral("Лето в Круге Лет и его символьный образ:"),
         QStringLiteral("%1 — %2").arg(date.yearImage + 1).arg(Entry(kYearImages, date.yearImage)));
    line(QStringLiteral("Стихия:"), Entry(kElements, date.element));
    line(QStringLiteral("Цвет:"), Entry(kColours, date.colour));
    line(QStringLiteral("Месяц:"), QStringLiteral("%1 — %2").arg(Entry(kSlavicMonthNames, date.month),
                                                                 Entry(kSlavicMonthMeanings, date.month)));
    if (date.chertog >= 0) {
        line(QStringLiteral("Чертог:"), Entry(kChertogNames, date.chertog));
        line(QStringLiteral("Бог-Покровитель:"), Entry(kPatronGodNames, date.chertog));
        line(QStringLiteral("Священное дерево:"), Entry(kSacredTrees, date.chertog));
    }
    if (holidays) {
        const QString names = holidays->DayNamesLine(date, DaytimeOf(date));
        if (!names.isEmpty())
            line(QStringLiteral("Праздник:"), names);
    }

    int quarter = 0, dayInQuarter = 0;
    SplitDayIntoQuarter(date.day, quarter, dayInQuarter);
    // Paragraphs stay whole lines here; WrapText fits them to a terminal.
    auto printed = [](std::string_view text) {
        QString prose = FromUtf8View(text);
        prose.replace(QLatin1String("<p>"), QLatin1String("\n   "));
        prose.replace(QLatin1String("<br>"), QLatin1String("\n"));
        return prose;
    };
    out += QStringLiteral("\nХарактер человека по четверти месяца (%1-я четверть):\n%2\n")
               .arg(quarter + 1)
               .arg(printed(kDayTraits[std::size_t(date.month * 5 + quarter)]));
    out += QStringLiteral("\nХарактер человека по дню в четверти месяца (%1-й день):\n%2\n")
               .arg(dayInQuarter + 1)
               .arg(Entry(kQuarterDayTraits, dayInQuarter));
    out += QStringLiteral("\nХарактеристика Лета:\n%1\n")
               .arg(printed(kYearDescriptions[std::size_t(date.lifeYear - 1)]));
    if (date.chertog >= 0)
        out += QStringLiteral("\nХарактер человека по Чертогу:\n%1\n")
                   .arg(printed(kChertogTraits[std::size_t(date.chertog)]));
    return out;
}

QString HolidayList(const HolidayBook& holidays, const QString& databaseInfo, const QString& find,
                    int width) {
    const QStringList wanted = HolidaySearchWords(find);
    QString out;
    for (int m = 0; m < 9; ++m) {
        QString month;
        for (const CHoliday* h : holidays.MonthHolidays(m + 1)) {
            if (!HolidayMatches(*h, wanted))
                continue;
            QString name = h->m_strName;
            name.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
            const QString mark = h->m_nFavorite ? QStringLiteral("♥")
                                 : h->m_bOwn    ? QStringLiteral("+")
                                                : QStringLiteral(" ");
            if (h->m_bOwn) {
                const auto& own = static_cast<const COwnHoliday&>(*h);
                if (own.m_kind == OwnHolidayKind::Gregorian)
                    name += QStringLiteral(" (%1.%2)")
                                .arg(own.m_nDateDay, 2, 10, QLatin1Char('0'))
                                .arg(own.m_nDateMonth, 2, 10, QLatin1Char('0'));
            }
            // A long name goes on under itself, past the day and the mark.
            month += WrapLine(QStringLiteral("  %1 %2 %3").arg(h->m_nDay, 2).arg(mark, name), width, 7) +
                     QLatin1Char('\n');
        }
        // A search shows only the months that have a match.
        if (month.isEmpty() && !wanted.isEmpty())
            continue;
        out += QStringLiteral("%1 — %2\n").arg(Entry(kSlavicMonthNames, m), Entry(kSlavicMonthMeanings, m));
        out += month + QLatin1Char('\n');
    }
    if (!databaseInfo.isEmpty() && (wanted.isEmpty() || !out.isEmpty()))
        out += WrapLine(databaseInfo, width, 0) + QLatin1Char('\n');
    return out;
}

QString WrapLine(const QString& line, int width, int hang) {
    if (width <= 0 || line.size() <= width)
        return line;
    qsizetype lead = 0;
    while (lead < line.size() && line.at(lead) == QLatin1Char(' '))
        ++lead;
    QString out;
    QString current = line.left(lead);
    bool hasWord = false;
    const QString indent(hang, QLatin1Char(' '));
    // Breaks only between words; a word longer than the width stays whole.
    for (const QString& word : line.mid(lead).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!hasWord) {
            current += word;
            hasWord = true;
        } else if (current.size() + 1 + word.size() <= width) {
            current += QLatin1Char(' ') + word;
        } else {
            out += current + QLatin1Char('\n');
            current = indent + word;
        }
    }
    return out + current;
}

QString WrapText(const QString& text, int width) {
    if (width <= 0)
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = WrapLine(line, width, 0);
    return lines.join(QLatin1Char('\n'));
}
