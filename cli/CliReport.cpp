#include "CliReport.h"

#include "Holiday.h"
#include "SlavicDay.h"
#include "Tables.h"
#include "TextForPrint.h"
#include "Texts.h"
#include "Vocabulary.h"

#include <QJsonValue>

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

const CHoliday* HolidayOf(const HolidayDatabase* holidays, int day, int month0) {
    return holidays ? FindHoliday(*holidays, day, month0 + 1) : nullptr;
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

int MonthStartGregorianYear(int month0, int year) {
    return month0 <= 2 ? year - 5509 : year - 5508;
}

bool LayoutOfMonth(int month0, int slavicYear, SlavicDate& layout) {
    layout = SlavicDate{};
    layout.day = 1;
    layout.month = month0;
    layout.year = slavicYear;
    layout.monthStartYear = MonthStartGregorianYear(month0, slavicYear);
    return FillMonthLayout(layout);
}

QString MonthGrid(const SlavicDate& layout, const HolidayDatabase* holidays, const SlavicDate* today,
                  bool highlight) {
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
    out += QStringLiteral("%1 - %2\n")
               .arg(Entry(kSlavicMonthNames, layout.month), Entry(kSlavicMonthMeanings, layout.month));
    out += QStringLiteral("Лето %1 %2 (%3.%4.%5 - %6.%7.%8)\n")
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
            if (const CHoliday* h = HolidayOf(holidays, day, layout.month)) {
                const bool favourite = h->m_nFavorite != 0;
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
    if (!legend.isEmpty())
        out += legend.join(QStringLiteral("; ")) + QLatin1Char('\n');
    return out;
}

QString ConversionReport(const SlavicDate& date, const HolidayDatabase* holidays) {
    QString out = ResultLine(date) + QLatin1Char('\n');
    auto line = [&out](const QString& label, const QString& value) {
        out += label + QLatin1Char(' ') + value + QLatin1Char('\n');
    };
    line(QStringLiteral("Лето в Круге Жизни и его название:"),
         QStringLiteral("%1 - %2").arg(date.lifeYear).arg(Entry(kYearNames, date.lifeYear - 1)));
    line(QStringLiteral("Лето в Круге Лет и его символьный образ:"),
         QStringLiteral("%1 - %2").arg(date.yearImage + 1).arg(Entry(kYearImages, date.yearImage)));
    line(QStringLiteral("Стихия:"), Entry(kElements, date.element));
    line(QStringLiteral("Цвет:"), Entry(kColours, date.colour));
    line(QStringLiteral("Месяц:"), QStringLiteral("%1 - %2").arg(Entry(kSlavicMonthNames, date.month),
                                                                 Entry(kSlavicMonthMeanings, date.month)));
    if (date.chertog >= 0) {
        line(QStringLiteral("Чертог:"), Entry(kChertogNames, date.chertog));
        line(QStringLiteral("Бог-Покровитель:"), Entry(kPatronGodNames, date.chertog));
        line(QStringLiteral("Священное дерево:"), Entry(kSacredTrees, date.chertog));
    }
    if (const CHoliday* h = HolidayOf(holidays, date.day, date.month))
        line(QStringLiteral("Праздник:"), h->m_strName);

    int quarter = 0, dayInQuarter = 0;
    SplitDayIntoQuarter(date.day, quarter, dayInQuarter);
    auto printed = [](std::string_view text) { return QString::fromStdString(TextForPrint(text)); };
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

QString HolidayList(const HolidayDatabase& holidays, const QString& databaseInfo) {
    QString out;
    for (int m = 0; m < 9; ++m) {
        out += QStringLiteral("%1 - %2\n").arg(Entry(kSlavicMonthNames, m), Entry(kSlavicMonthMeanings, m));
        for (int i = 0; i < holidays.GetSize(); ++i) {
            const CHoliday* h = holidays.GetAt(i);
            if (!h || h->m_nMonth != m + 1)
                continue;
            QString name = h->m_strName;
            name.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
            out += QStringLiteral("  %1 %2 %3\n")
                       .arg(h->m_nDay, 2)
                       .arg(h->m_nFavorite ? QStringLiteral("♥") : QStringLiteral(" "), name);
        }
        out += QLatin1Char('\n');
    }
    if (!databaseInfo.isEmpty())
        out += databaseInfo + QLatin1Char('\n');
    return out;
}

QJsonObject DateJson(const GregorianDate& input, const SlavicDate& date, const HolidayDatabase* holidays) {
    QJsonObject o;
    o.insert(QStringLiteral("gregorian"), QStringLiteral("%1-%2-%3")
                                              .arg(input.year, 4, 10, QLatin1Char('0'))
                                              .arg(input.month, 2, 10, QLatin1Char('0'))
                                              .arg(input.day, 2, 10, QLatin1Char('0')));
    o.insert(QStringLiteral("evening"), input.evening);
    const bool inCircle = IsInCircle(date);
    o.insert(QStringLiteral("inCircle"), inCircle);
    const std::pair<const char*, int> fields[] = {
        {"day", date.day},
        {"month", date.month},
        {"year", date.year},
        {"weekday", date.weekday},
        {"lifeYear", date.lifeYear},
        {"yearImage", date.yearImage},
        {"element", date.element},
        {"colour", date.colour},
        {"yearFirstWeekday", date.yearFirstWeekday},
        {"monthFirstWeekday", date.monthFirstWeekday},
        {"monthStartDay", date.monthStartDay},
        {"monthStartMonth", date.monthStartMonth},
        {"monthStartYear", date.monthStartYear},
        {"chertog", date.chertog},
        {"fullMonth", date.fullMonth},
    };
    for (const auto& [name, value] : fields)
        o.insert(QLatin1String(name), value);
    const int fast = PostOfDay(date.day, date.month);
    o.insert(QStringLiteral("post"), fast);
    o.insert(QStringLiteral("ancestor"), IsAncestorDay(date.day, date.month));
    o.insert(QStringLiteral("parental"), IsParentalDay(date.day, date.month));
    const CHoliday* holiday = HolidayOf(holidays, date.day, date.month);
    o.insert(QStringLiteral("holiday"),
             holiday ? QJsonValue(holiday->m_strName) : QJsonValue(QJsonValue::Null));
    if (!inCircle)
        return o;

    o.insert(QStringLiteral("circle"), CircleOfLife(date));
    QJsonObject names;
    names.insert(QStringLiteral("month"), Entry(kSlavicMonthNames, date.month));
    names.insert(QStringLiteral("monthMeaning"), Entry(kSlavicMonthMeanings, date.month));
    names.insert(QStringLiteral("weekday"), Entry(kSlavicWeekdayNames, date.weekday));
    names.insert(QStringLiteral("yearName"), Entry(kYearNames, date.lifeYear - 1));
    names.insert(QStringLiteral("yearImage"), Entry(kYearImages, date.yearImage));
    names.insert(QStringLiteral("element"), Entry(kElements, date.element));
    names.insert(QStringLiteral("colour"), Entry(kColours, date.colour));
    names.insert(QStringLiteral("chertog"), Entry(kChertogNames, date.chertog));
    names.insert(QStringLiteral("patronGod"), Entry(kPatronGodNames, date.chertog));
    names.insert(QStringLiteral("sacredTree"), Entry(kSacredTrees, date.chertog));
    names.insert(QStringLiteral("fast"), Entry(kPostNames, fast));
    o.insert(QStringLiteral("names"), names);

    int quarter = 0, dayInQuarter = 0;
    SplitDayIntoQuarter(date.day, quarter, dayInQuarter);
    QJsonObject texts;
    texts.insert(QStringLiteral("dayTrait"), Entry(kDayTraits, date.month * 5 + quarter));
    texts.insert(QStringLiteral("quarterDayTrait"), Entry(kQuarterDayTraits, dayInQuarter));
    texts.insert(QStringLiteral("yearDescription"), Entry(kYearDescriptions, date.lifeYear - 1));
    texts.insert(QStringLiteral("chertogTrait"), Entry(kChertogTraits, date.chertog));
    texts.insert(QStringLiteral("patronGodTitle"), Entry(kPatronGodTitles, date.chertog));
    texts.insert(QStringLiteral("patronGodDescription"), Entry(kPatronGodDescriptions, date.chertog));
    texts.insert(QStringLiteral("fastDescription"), Entry(kPostDescriptions, fast));
    o.insert(QStringLiteral("texts"), texts);
    return o;
}
