// zorevik-cal: today in both reckonings, Slavic months as grids, conversions
// and the holiday list, for people at a terminal and for scripts (--json).
#include "CliReport.h"
#include "Holiday.h"
#include "HolidayLoader.h"
#include "Vocabulary.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <cstdio>
#include <ctime>
#include <optional>

#ifdef _WIN32
#include <io.h>
#define ZV_ISATTY(fd) _isatty(fd)
#define ZV_FILENO(f) _fileno(f)
#else
#include <unistd.h>
#define ZV_ISATTY(fd) isatty(fd)
#define ZV_FILENO(f) fileno(f)
#endif

namespace {

const char kRangeWarning[] =
    "Внимание!\nДанная версия программы поддерживает только 53-й и 54-й Круги Жизни:\n"
    "22.09.1868 (с 18:00) - 22.09.2156 (до 18:00).";

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// Bad input: one line naming the fault, nothing on stdout, status 2.
[[noreturn]] void Fail(const QString& what) {
    Print(stderr, QStringLiteral("zorevik-cal: %1 (подробнее: zorevik-cal --help)\n").arg(what));
    std::exit(2);
}

class StderrReporter : public HolidayReporter {
public:
    void Warning(const QString& text, const QString& caption) override {
        Print(stderr, QStringLiteral("zorevik-cal: %1: %2\n").arg(caption, text));
    }
    void Error(const QString& text) override { Print(stderr, QStringLiteral("zorevik-cal: %1\n").arg(text)); }
};

// A date written YYYY-MM-DD that exists by the engine's leap rule.
GregorianDate ParseDate(const QString& text, bool evening) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        Fail(QStringLiteral("«%1» - не дата вида ГГГГ-ММ-ДД").arg(text));
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    if (year < 1)
        Fail(QStringLiteral("год в «%1» меньше 1").arg(text));
    if (month < 1 || month > 12)
        Fail(QStringLiteral("в «%1» нет месяца %2").arg(text).arg(month));
    if (day < 1 || day > DaysInGregorianMonth(month - 1, year))
        Fail(QStringLiteral("в месяце даты «%1» нет дня %2").arg(text).arg(day));
    return GregorianDate(day, month, year, evening ? 1 : 0);
}

bool LessOrEqual(const GregorianDate& a, const GregorianDate& b) {
    if (a.year != b.year)
        return a.year < b.year;
    if (a.month != b.month)
        return a.month < b.month;
    return a.day <= b.day;
}

// Slavic month 1..9 by number or by name.
int ParseMonth(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok) {
        if (number < 1 || number > 9)
            Fail(QStringLiteral("месяц %1 вне 1..9").arg(number));
        return number - 1;
    }
    const QString wanted = text.toLower();
    for (int m = 0; m < 9; ++m) {
        const QString name = FromUtf8View(kSlavicMonthNames[std::size_t(m)]).toLower();
        if (name == wanted || name.chopped(1) == wanted)
            return m;
    }
    Fail(QStringLiteral("неизвестный месяц «%1»").arg(text));
}

void PrintJsonLine(const GregorianDate& input, const HolidayDatabase* holidays) {
    const QJsonObject o = DateJson(input, ToSlavicDate(input), holidays);
    Print(stdout, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorevik-cal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOREVIK_VERSION));
    // Qt's own words in the help ("Usage:", "Options:") follow the user's locale.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Славяно-Арийский календарь в терминале.\n\n"
                       "Без параметров: сегодняшний день в обоих летоисчислениях и сетка текущего месяца.\n"
                       "ГГГГ-ММ-ДД: перевод даты из григорианского летоисчисления с описаниями характера.\n"
                       "--month N ЛЕТО: месяц N (1..9 или название) Лета ЛЕТО от С.М.З.Х. в виде сетки."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Показать эту справку."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Показать версию программы."));
    const QCommandLineOption eveningOption(
        QStringLiteral("evening"), QStringLiteral("Время после 18:00: славянский день уже сменился."));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("Вывести по одному объекту JSON на строку и дату."));
    const QCommandLineOption fromOption(QStringLiteral("from"),
                                        QStringLiteral("Первая дата диапазона (с --json)."),
                                        QStringLiteral("ГГГГ-ММ-ДД"));
    const QCommandLineOption toOption(QStringLiteral("to"),
                                      QStringLiteral("Последняя дата диапазона (с --json)."),
                                      QStringLiteral("ГГГГ-ММ-ДД"));
    const QCommandLineOption monthOption(QStringLiteral("month"),
                                         QStringLiteral("Показать славянский месяц N (1..9 или название)."),
                                         QStringLiteral("N"));
    const QCommandLineOption holidaysOption(QStringLiteral("holidays"),
                                            QStringLiteral("Показать все праздники по месяцам."));
    const QCommandLineOption holidaysFileOption(QStringLiteral("holidays-file"),
                                                QStringLiteral("Читать праздники из другого файла."),
                                                QStringLiteral("ФАЙЛ"));
    parser.addOptions({helpOption, versionOption, eveningOption, jsonOption, fromOption, toOption,
                       monthOption, holidaysOption, holidaysFileOption});
    parser.addPositionalArgument(QStringLiteral("дата"),
                                 QStringLiteral("ГГГГ-ММ-ДД, или ЛЕТО вместе с --month."),
                                 QStringLiteral("[ГГГГ-ММ-ДД | ЛЕТО]"));

    if (!parser.parse(QCoreApplication::arguments()))
        Fail(parser.errorText());
    if (parser.isSet(helpOption)) {
        Print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(versionOption)) {
        Print(stdout, QStringLiteral("zorevik-cal %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }

    const QStringList positional = parser.positionalArguments();
    const bool evening = parser.isSet(eveningOption);
    const bool json = parser.isSet(jsonOption);
    const bool month = parser.isSet(monthOption);
    const bool range = parser.isSet(fromOption) || parser.isSet(toOption);
    if (positional.size() > 1)
        Fail(QStringLiteral("лишний параметр «%1»").arg(positional.at(1)));
    if (range && !json)
        Fail(QStringLiteral("--from и --to работают только вместе с --json"));
    if (range && !(parser.isSet(fromOption) && parser.isSet(toOption)))
        Fail(QStringLiteral("диапазону нужны обе даты, --from и --to"));
    if (range && !positional.isEmpty())
        Fail(QStringLiteral("дата «%1» лишняя при --from/--to").arg(positional.first()));
    if (month && (json || range || parser.isSet(holidaysOption)))
        Fail(QStringLiteral("--month не сочетается с --json и --holidays"));
    if (month && positional.isEmpty())
        Fail(QStringLiteral("--month требует Лета от С.М.З.Х."));
    if (parser.isSet(holidaysOption) && (json || !positional.isEmpty()))
        Fail(QStringLiteral("--holidays не сочетается с датой и --json"));
    if (evening && positional.isEmpty() && !range)
        Fail(QStringLiteral("--evening относится к дате, а дата не указана"));
    if (evening && month)
        Fail(QStringLiteral("--evening не относится к --month"));

    // Everything is checked: now read the input values, then the holidays.
    std::optional<GregorianDate> date, from, to;
    int monthIndex = 0, slavicYear = 0;
    if (month) {
        monthIndex = ParseMonth(parser.value(monthOption));
        bool ok = false;
        slavicYear = positional.first().toInt(&ok);
        if (!ok)
            Fail(QStringLiteral("«%1» - не номер Лета").arg(positional.first()));
    } else if (!positional.isEmpty()) {
        date = ParseDate(positional.first(), evening);
    }
    if (range) {
        from = ParseDate(parser.value(fromOption), evening);
        to = ParseDate(parser.value(toOption), evening);
        if (!LessOrEqual(*from, *to))
            Fail(QStringLiteral("диапазон %1 .. %2 идёт назад")
                     .arg(parser.value(fromOption), parser.value(toOption)));
    }

    HolidayDatabase holidays;
    QString databaseInfo;
    {
        StderrReporter reporter;
        const QString path = parser.isSet(holidaysFileOption)
                                 ? parser.value(holidaysFileOption)
                                 : FindHolidayFile(QCoreApplication::applicationDirPath());
        if (!LoadHolidayFile(path, holidays, databaseInfo, reporter))
            Print(stderr, QStringLiteral("zorevik-cal: не удалось загрузить базу праздников «%1»; праздники "
                                         "не показываются\n")
                              .arg(path));
    }

    if (parser.isSet(holidaysOption)) {
        Print(stdout, HolidayList(holidays, databaseInfo));
        return 0;
    }

    if (month) {
        SlavicDate layout;
        if (!LayoutOfMonth(monthIndex, slavicYear, layout)) {
            Print(stderr,
                  QStringLiteral("zorevik-cal: Лето %1 лежит вне 53-го и 54-го Кругов Жизни (Лета %2 - %3)\n")
                      .arg(slavicYear)
                      .arg(kFirstSupportedYear)
                      .arg(kLastSupportedYear));
            return 1;
        }
        Print(stdout, MonthGrid(layout, &holidays, nullptr, false));
        return 0;
    }

    if (json) {
        if (range) {
            for (GregorianDate d = *from;;) {
                PrintJsonLine(d, &holidays);
                if (d.day == to->day && d.month == to->month && d.year == to->year)
                    break;
                // Step by one Gregorian day, by the engine's own leap rule.
                GregorianDate step = d;
                step.evening = 1;
                NextDay(step);
                step.evening = d.evening;
                d = step;
            }
        } else {
            GregorianDate d = date ? *date : FromTime(std::int64_t(std::time(nullptr)));
            PrintJsonLine(d, &holidays);
        }
        return 0;
    }

    if (date) {
        const SlavicDate result = ToSlavicDate(*date);
        if (!IsInCircle(result)) {
            Print(stderr, QString::fromUtf8(kRangeWarning) + QLatin1Char('\n'));
            return 1;
        }
        Print(stdout, ConversionReport(result, &holidays));
        return 0;
    }

    const GregorianDate today = FromTime(std::int64_t(std::time(nullptr)));
    const SlavicDate todaySlavic = ToSlavicDate(today);
    if (today.day == 0) {
        Print(stderr, QStringLiteral("zorevik-cal: системные часы не читаются\n"));
        return 1;
    }
    Print(stdout, TodayLine(today, todaySlavic) + QStringLiteral("\n\n"));
    SlavicDate layout;
    if (!IsInCircle(todaySlavic) || !LayoutOfMonth(todaySlavic.month, todaySlavic.year, layout)) {
        Print(stdout, QStringLiteral("Сетка месяца доступна для дат с 22.09.1868 по 22.09.2156.\n"));
        return 0;
    }
    Print(stdout, MonthGrid(layout, &holidays, &todaySlavic, ZV_ISATTY(ZV_FILENO(stdout)) != 0));
    return 0;
}
