#include "ConversionTexts.h"

#include "ZvStrings.h"

#include <TextForPrint.h>
#include <Texts.h>
#include <Vocabulary.h>
#include <string>

namespace {
// Plain-text tables go into the panels escaped: the day-41 notice is written
// in angle brackets and would otherwise vanish as an unknown tag.
std::string H(std::string_view sv) {
    return ZvText(sv).toHtmlEscaped().toStdString();
}
QString Printable(const QString& section) {
    return ZvText(TextForPrint(section.toStdString()));
}

constexpr const char* kDayPanel =
    "<html><body bgcolor=\"#F7F6F0\"><table><tr><th align=right><font face=\"Verdana\" size=\"2\" "
    "color=\"#000000\">День:</font></th><th align=left><font face=\"Verdana\" size=\"2\" color=\"#008080\"> "
    "%d "
    "%s</font></th></tr><tr><th align=right><font face=\"Verdana\" size=\"2\" color=\"#000000\">Четверть "
    "месяца:</font></th><th align=left><font face=\"Verdana\" size=\"2\" color=\"#008080\"> "
    "%d</font></th></tr><tr><th align=right><font face=\"Verdana\" size=\"2\" color=\"#000000\">День в "
    "четверти:</font></th><th align=left><font face=\"Verdana\" size=\"2\" color=\"#008080\"> "
    "%d</font></th></tr></table><p><font face=\"Verdana\" size=\"2\" color=\"#0000FF\"><b>Характер человека "
    "по четверти месяца:</b></font><br><font face=\"Verdana\" size=\"2\" color=\"#000000\">%s</font><p><font "
    "face=\"Verdana\" size=\"2\" color=\"#0000FF\"><b>Характер человека по дню в четверти "
    "месяца:</b></font><br><font face=\"Verdana\" size=\"2\" color=\"#000000\">%s</font></body></html>";
constexpr const char* kYearPanel =
    "<html><body bgcolor=\"#F7F6F0\"><p><font face=\"Verdana\" size=\"2\"><b>Лето: <font "
    "color=\"#0000FF\">%d</font><br>Название: <font color=\"#0000FF\">%s</font></b></font></p><font "
    "face=\"Verdana\" size=\"2\" color=\"#000000\">%s</font></body></html>";
constexpr const char* kChertogPanel =
    "<html><body bgcolor=\"#F7F6F0\"><table><tr><td><img src=\"res://Zorevik.exe/#2/#%d\"></td><th><font "
    "face=\"Verdana\" size=\"2\" color=\"#0000FF\">Чертог %s</font></th></tr></table><br /><font "
    "face=\"Verdana\" size=\"2\" color=\"#000000\">%s</font></body></html>";
constexpr const char* kGodPanel = "<html><body bgcolor=\"#F7F6F0\"><p><font face=\"Verdana\" size=\"2\" "
                                  "color=\"#0000FF\"><b>%s</b></font></p><font face=\"Verdana\" size=\"2\" "
                                  "color=\"#000000\">%s</font></body></html>";
constexpr int kFirstChertogBitmap = 176;
} // namespace

QString ConversionPanelTitle(int panel) {
    switch (panel) {
    case kPanelDay:
        return QStringLiteral("Характер человека, рождённого в этот день.");
    case kPanelYear:
        return QStringLiteral("Характеристика Лета");
    case kPanelChertog:
        return QStringLiteral("Характер человека, рождённого в данном Чертоге.");
    case kPanelGod:
        return QStringLiteral("Описание Бога-Покровителя данного Чертога.");
    default:
        return {};
    }
}

bool HasSlavicDay(const SlavicDate& r) {
    return r.day >= 1 && r.day <= 41 && r.month >= 0 && r.month <= 8 && r.weekday >= 0 && r.weekday <= 8;
}

bool HasCircleFields(const SlavicDate& r) {
    return HasSlavicDay(r) && IsInCircle(r) && r.lifeYear >= 1 && r.lifeYear <= 144 && r.yearImage >= 0 &&
           r.yearImage <= 15 && r.element >= 0 && r.element <= 8 && r.colour >= 0 && r.colour <= 8;
}

bool HasChertog(const SlavicDate& r) {
    return HasCircleFields(r) && r.chertog >= 0 && r.chertog <= 15;
}

bool CanShowPanel(int panel, const SlavicDate& r) {
    switch (panel) {
    case kPanelDay:
        return HasSlavicDay(r);
    case kPanelYear:
        return HasCircleFields(r);
    case kPanelChertog:
    case kPanelGod:
        return HasChertog(r);
    default:
        return false;
    }
}

QString ConversionPanelHtml(int panel, const SlavicDate& r) {
    if (!CanShowPanel(panel, r)) {
        return {};
    }
    switch (panel) {
    case kPanelDay: {
        int quarter = 0, dayInQuarter = 0;
        SplitDayIntoQuarter(r.day, quarter, dayInQuarter);
        return QString::asprintf(kDayPanel, int(r.day),
                                 std::string(kSlavicMonthNames[size_t(r.month)]).c_str(), quarter + 1,
                                 dayInQuarter + 1, H(kDayTraits[size_t(r.month * 5 + quarter)]).c_str(),
                                 H(kQuarterDayTraits[size_t(dayInQuarter)]).c_str());
    }
    case kPanelYear:
        return QString::asprintf(kYearPanel, int(r.lifeYear),
                                 std::string(kYearNames[size_t(r.lifeYear - 1)]).c_str(),
                                 H(kYearDescriptions[size_t(r.lifeYear - 1)]).c_str());
    case kPanelChertog:
        return QString::asprintf(kChertogPanel, kFirstChertogBitmap + int(r.chertog),
                                 std::string(kChertogNames[size_t(r.chertog)]).c_str(),
                                 std::string(kChertogTraits[size_t(r.chertog)]).c_str());
    case kPanelGod:
        return QString::asprintf(kGodPanel, std::string(kPatronGodTitles[size_t(r.chertog)]).c_str(),
                                 std::string(kPatronGodDescriptions[size_t(r.chertog)]).c_str());
    default:
        return {};
    }
}

QString GregorianDateLine(const GregorianDate& g) {
    if (g.day < 1 || g.month < 1 || g.month > 12 || g.weekday < 0 || g.weekday > 6) {
        return {};
    }
    return QString::asprintf("%d %s %d года ", int(g.day),
                             std::string(kGregorianMonthNamesGenitive[size_t(g.month - 1)]).c_str(),
                             int(g.year)) +
           LoadZvString(108) + QStringLiteral(", ") + ZvText(kGregorianWeekdayNames[size_t(g.weekday)]);
}

bool CanPrintResult(const SlavicDate& r) {
    return HasCircleFields(r);
}

QString ConversionPrintHeading(const SlavicDate& r, const PrintedInputs& in) {
    QString text = LoadZvString(102) + QStringLiteral("\n\n\n");
    if (HasSlavicDay(r)) {
        text += QString::fromStdString(SlavicDateLine(r, LoadZvString(109).toStdString()));
    }
    text += QLatin1Char('\n');
    const QString month = in.monthIndex >= 0 && in.monthIndex < 12
                              ? ZvText(kGregorianMonthNamesGenitive[size_t(in.monthIndex)])
                              : QString();
    text += in.dayText + QLatin1Char(' ') + month + QLatin1Char(' ') + in.yearText +
            QStringLiteral(" года ") + LoadZvString(108);
    // A Gregorian date the page computed is printed with its weekday, as shown.
    if (in.weekday >= 0 && in.weekday <= 6) {
        text += QStringLiteral(", ") + ZvText(kGregorianWeekdayNames[size_t(in.weekday)]);
    }
    return text;
}

QString ConversionPrintBody(const SlavicDate& r, const PrintedInputs& in) {
    if (!CanPrintResult(r)) {
        return {};
    }
    const size_t life = size_t(r.lifeYear - 1);
    const size_t month = size_t(r.month);
    QString text;
    text += QString::asprintf("Лето в Круге Жизни: %d\n", int(r.lifeYear));
    text += QStringLiteral("Название Лета: ") + ZvText(kYearNames[life]) + QLatin1Char('\n');
    text += QString::asprintf("Лето в Круге Лет: %d\n", int(r.yearImage) + 1);
    text += QStringLiteral("Символьный образ Лета: ") + ZvText(kYearImages[size_t(r.yearImage)]) +
            QLatin1Char('\n');
    text += QStringLiteral("Стихия: ") + ZvText(kElements[size_t(r.element)]) + QLatin1Char('\n');
    text += QStringLiteral("Цвет: ") + ZvText(kColours[size_t(r.colour)]) + QLatin1Char('\n');
    text += QStringLiteral("Месяц: ") +
            QString::asprintf("%s - %s", std::string(kSlavicMonthNames[month]).c_str(),
                              std::string(kSlavicMonthMeanings[month]).c_str()) +
            QLatin1Char('\n');
    const bool chertog = HasChertog(r);
    if (chertog) {
        const size_t c = size_t(r.chertog);
        text += QStringLiteral("Чертог: ") + ZvText(kChertogNames[c]) + QLatin1Char('\n');
        text += QStringLiteral("Бог-Покровитель: ") + ZvText(kPatronGodNames[c]) + QLatin1Char('\n');
        text += QStringLiteral("Священное дерево: ") + ZvText(kSacredTrees[c]) + QLatin1Char('\n');
    }
    if (!in.holiday.isEmpty()) {
        text += QStringLiteral("Праздник: ") + in.holiday + QLatin1Char('\n');
    }

    int quarter = 0, dayInQuarter = 0;
    SplitDayIntoQuarter(r.day, quarter, dayInQuarter);
    text += Printable(QString::asprintf("\n\nХарактер человека по четверти месяца (%d-я четверть):\n%s\n",
                                        quarter + 1,
                                        std::string(kDayTraits[month * 5 + size_t(quarter)]).c_str()));
    // Short single sentences without tags: they go in as they are.
    text += QString::asprintf("\nХарактер человека по дню в четверти месяца (%d-й день):\n%s\n",
                              dayInQuarter + 1, std::string(kQuarterDayTraits[size_t(dayInQuarter)]).c_str());
    text += Printable(
        QString::asprintf("\nХарактеристика Лета:\n%s\n", std::string(kYearDescriptions[life]).c_str()));
    if (chertog) {
        text += Printable(QString::asprintf("\nХарактер человека по Чертогу:\n%s\n",
                                            std::string(kChertogTraits[size_t(r.chertog)]).c_str()));
    }
    text += QStringLiteral("\n\n\n-----\n\n") + LoadZvString(106) + QStringLiteral(" | ") + LoadZvString(107);
    return text;
}
