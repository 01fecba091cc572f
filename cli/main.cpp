// zorevik-cal: today in both reckonings, Slavic months as grids, conversions
// both ways, the holiday list and an iCalendar export, for people at a
// terminal and for scripts (--json).
#include "CliDates.h"
#include "CliJson.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "CliReport.h"
#include "Holiday.h"
#include "HolidayBook.h"
#include "HolidayLoader.h"
#include "IcsExport.h"
#include "OwnHolidayStore.h"
#include "PlainText.h"
#include "SlavicDay.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#define ZV_ISATTY(fd) _isatty(fd)
#define ZV_FILENO(f) _fileno(f)
#else
#include <sys/ioctl.h>
#include <unistd.h>
#define ZV_ISATTY(fd) isatty(fd)
#define ZV_FILENO(f) fileno(f)
#endif

namespace {

// The words QCommandLineParser writes itself: the headings of the help and its
// complaints about the command line, in Russian whatever the locale.
class CommandLineWords final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        static const std::pair<const char*, const char*> kWords[] = {
            {"Usage: %1", "Использование: %1"},
            {"[options]", "[параметры]"},
            {"Options:", "Параметры:"},
            {"Arguments:", "Аргументы:"},
            {"Unknown option '%1'.", "неизвестный параметр «%1»"},
            {"Unknown options: %1.", "неизвестные параметры: %1"},
            {"Missing value after '%1'.", "после «%1» нет значения"},
            {"Unexpected value after '%1'.", "лишнее значение после «%1»"},
        };
        for (const auto& [english, russian] : kWords)
            if (qstrcmp(sourceText, english) == 0)
                return QString::fromUtf8(russian);
        return {};
    }
};

// The longest line of standard input taken as a date; the rest of a longer
// line is read past, so memory stays the same whatever comes.
constexpr std::size_t kMaxInputLine = 256;

void PrintRaw(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (stream == stdout)
        WriteStdout(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    else
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// Every text output passes here: no control character from the holiday file
// or the command line reaches the terminal.
void Print(FILE* stream, const QString& text) {
    PrintRaw(stream, ReplaceControls(text));
}

// Bad input found while a mode reads its values: the run stops there and
// main says what it was (Complain).
struct BadInput {
    QString what;
};
[[noreturn]] void Fail(QString what) {
    throw BadInput{std::move(what)};
}

// Bad input: one line naming the fault, nothing on stdout, status 2.
int Complain(QString what) {
    // A line break typed into an argument must not split the one line.
    what.replace(QLatin1Char('\n'), QChar(QChar::ReplacementCharacter));
    Print(stderr, QStringLiteral("zorevik-cal: %1 (подробнее: zorevik-cal --help)\n").arg(what));
    return 2;
}

class StderrReporter : public HolidayReporter {
public:
    void Warning(const QString& text, const QString& caption) override {
        Print(stderr, QStringLiteral("zorevik-cal: %1: %2\n").arg(caption, text));
    }
    void Error(const QString& text) override { Print(stderr, QStringLiteral("zorevik-cal: %1\n").arg(text)); }
};

// The width prose is wrapped to: the terminal's, 80 when it cannot be read,
// 0 (paragraphs stay whole lines) when stdout is not a terminal.
int OutputWidth() {
    if (ZV_ISATTY(ZV_FILENO(stdout)) == 0)
        return 0;
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (ioctl(ZV_FILENO(stdout), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80;
}

// JSON goes out in large writes; a stream of answers, one by one.
class JsonOut {
public:
    ~JsonOut() { Flush(); }
    void Date(const GregorianDate& input, const HolidayBook* holidays) {
        const SlavicDate date = ToSlavicDate(input);
        AppendDateJson(m_buffer, input, date, HolidayOf(holidays, date));
        if (m_buffer.size() >= (1u << 16))
            Flush();
    }
    void Flush() {
        WriteStdout(m_buffer);
        m_buffer.clear();
    }

private:
    std::string m_buffer;
};

struct Run {
    bool json = false;
    bool slavic = false;
    bool evening = false;
    int width = 0;
    const HolidayBook* holidays = nullptr;
};

DateInput ParseDate(const Run& run, const QString& text) {
    return run.slavic ? ParseSlavicDate(text) : ParseGregorianDate(text, run.evening);
}

// A date of the command line, or bad input.
DateInput TakeDate(const Run& run, const QString& text) {
    const DateInput d = ParseDate(run, text);
    if (d.status == DateInput::Bad)
        Fail(d.message);
    return d;
}

// One date as if given alone: its JSON line or its conversion report. Returns
// the exit status it has; `complaint` gets the stderr text of a date that
// cannot be shown.
int ShowDate(const Run& run, const DateInput& input, JsonOut& json, QString& complaint,
             const QString& beforeReport = QString()) {
    if (input.status == DateInput::Bad) {
        complaint = input.message;
        return 2;
    }
    if (input.status == DateInput::OutOfRange) {
        complaint = QString::fromUtf8(kRangeWarning);
        return 1;
    }
    if (run.json) {
        json.Date(input.date, run.holidays);
        return 0;
    }
    const SlavicDate result = ToSlavicDate(input.date);
    if (!IsInCircle(result)) {
        complaint = QString::fromUtf8(kRangeWarning);
        return 1;
    }
    // Under the Slavic day its Gregorian one, as the printout heads the two:
    // from the Slavic reckoning that line is the answer.
    GregorianDate day = input.date;
    day.weekday = QDate(day.year, day.month, day.day).dayOfWeek() % 7;
    QString report = ConversionReport(result, run.holidays);
    report = TodayLine(day, result) + report.mid(report.indexOf(QLatin1Char('\n')));
    Print(stdout, beforeReport + WrapText(report, run.width));
    return 0;
}

// Dates from standard input, one a line; empty lines are skipped. A line that
// fails says so on stderr under its number and the run goes on.
int ShowInputDates(const Run& run) {
    JsonOut json;
    int worst = 0, shown = 0;
    long long lineNumber = 0;
    for (bool atEnd = false; !atEnd;) {
        std::string line;
        bool overlong = false;
        int c = 0;
        while ((c = std::getc(stdin)) != EOF && c != '\n') {
            if (line.size() < kMaxInputLine)
                line += char(c);
            else
                overlong = true;
        }
        atEnd = c == EOF;
        if (atEnd && line.empty())
            break;
        ++lineNumber;
        // A CR LF line end is a line end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() && !overlong)
            continue;
        const QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
        DateInput input;
        if (overlong)
            input.message = QStringLiteral("строка длиннее %1 байт — не дата").arg(kMaxInputLine);
        else
            input = ParseDate(run, text);
        QString complaint;
        // Reports one after another, a blank line between them.
        const int status =
            ShowDate(run, input, json, complaint, shown > 0 ? QStringLiteral("\n") : QString());
        if (status == 0)
            ++shown;
        else
            Print(stderr, QStringLiteral("zorevik-cal: строка %1: %2\n")
                              .arg(lineNumber)
                              .arg(complaint.replace(QLatin1Char('\n'), QLatin1Char(' '))));
        worst = std::max(worst, status);
        // Each line's answer as soon as it is known: whoever writes a date
        // may wait for its line before writing the next.
        json.Flush();
        FlushStdout();
    }
    return worst;
}

// The unknown option as the user typed it ("--bogus", not "bogus").
QString TypedOption(const QStringList& arguments, const QString& name) {
    for (const QString& a : arguments.mid(1)) {
        if (a == QLatin1String("--"))
            break;
        QString bare = a;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        bare = bare.section(QLatin1Char('='), 0, 0);
        if (a.startsWith(QLatin1Char('-')) &&
            (bare == name || (a.size() > 1 && a.at(1) != '-' && bare.contains(name))))
            return a;
    }
    return name;
}

// The holidays of the run. A file named on the command line must be there and
// be a readable regular file; the default file may be missing.
void LoadHolidays(const CliOptions& options, HolidayDatabase& holidays, QString& databaseInfo) {
    StderrReporter reporter;
    const bool named = options.holidaysFile;
    const QString path =
        named ? options.holidaysFileValue : FindHolidayFile(QCoreApplication::applicationDirPath());
    if (named) {
        // Decided before anything is opened, so that a FIFO or a device cannot block.
        const QFileInfo info(path);
        if (!info.exists())
            Fail(QStringLiteral("файла праздников «%1» нет").arg(path));
        if (!info.isFile())
            Fail(QStringLiteral("«%1» — не обычный файл, праздники из него не читаются").arg(path));
        if (!info.isReadable())
            Fail(QStringLiteral("файл праздников «%1» не читается: нет доступа").arg(path));
    }
    const int loaded = LoadHolidayFile(path, holidays, databaseInfo, reporter);
    if (!loaded && named)
        Fail(QStringLiteral("файл праздников «%1» не читается").arg(path));
    if (!loaded)
        Print(stderr, QStringLiteral("zorevik-cal: не удалось загрузить базу праздников «%1»; праздники "
                                     "не показываются\n")
                          .arg(path));
    else if (named && holidays.GetSize() == 0)
        Print(stderr, QStringLiteral("zorevik-cal: в файле «%1» нет ни одного праздника; праздники "
                                     "не показываются\n")
                          .arg(path));
}

// The user's own holidays, from the program's file or the one named. Only read:
// a damaged file is told about and left as it is for the program to deal with.
void LoadOwnHolidays(const CliOptions& options, HolidayBook& book) {
    const bool named = options.ownHolidays;
    const QString path = named ? options.ownHolidaysValue : DefaultOwnHolidayFile();
    const QFileInfo info(path);
    if (named) {
        if (!info.exists())
            Fail(QStringLiteral("файла собственных праздников «%1» нет").arg(path));
        if (!info.isFile())
            Fail(QStringLiteral("«%1» — не обычный файл, праздники из него не читаются").arg(path));
    } else if (path.isEmpty() || !info.exists()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(
            QStringLiteral("файл собственных праздников «%1» не читается: %2").arg(path, file.errorString()));
    OwnHolidayFile read;
    QString error;
    if (!ParseOwnHolidays(file.readAll(), read, &error))
        Print(stderr, QStringLiteral("zorevik-cal: файл собственных праздников «%1» повреждён (%2); "
                                     "показано то, что удалось прочитать\n")
                          .arg(path, error));
    book.SetHiddenKeys(std::move(read.hidden));
    std::vector<std::unique_ptr<COwnHoliday>> good;
    for (auto& h : read.holidays)
        if (CheckOwnHoliday(*h).ok())
            good.push_back(std::move(h));
    book.AddOwn(std::move(good));
}

// What the command line asks for: the help, the version, or a mode to run
// with these options.
enum class Asked { Help, Version, Mode };

// Reads the command line into `options`; an option the parser does not know,
// or one without its value, is bad input.
Asked ReadOptions(CliOptions& options) {
    QCommandLineParser parser;
    // One entry a line, wrapped here with a hanging indent: to the terminal's
    // width, and never past the 80 columns Qt's table of options keeps to.
    const QStringList description{
        QStringLiteral("Славяно-Арийский календарь в терминале."),
        QString(),
        QStringLiteral("Без параметров: сегодняшний день в обоих летоисчислениях, славянский час и "
                       "сетка текущего месяца."),
        QStringLiteral("ДАТА: перевод григорианской даты ГГГГ-ММ-ДД или ДД.ММ.ГГГГ с описаниями "
                       "характера; с --slavic перевод славянской даты «Д МЕСЯЦ ЛЕТО» (месяц названием "
                       "или номером 1–9), например «11 Бейлетъ 7535»."),
        QStringLiteral("-: даты из стандартного ввода, по одной на строку (пустые строки пропускаются); "
                       "ошибка строки пишется в stderr с её номером, код выхода — наибольший из кодов "
                       "строк."),
        QStringLiteral("--month N ЛЕТО: месяц N (1–9 или название) Лета ЛЕТО от С.М.З.Х. в виде сетки."),
        QStringLiteral(
            "--ics --from ДАТА --to ДАТА: календарь iCalendar (RFC 5545) с праздниками (и собственными), "
            "ПОСТами, Днями Памяти Предков и Родительскими Днями; его можно открыть в любой "
            "программе-календаре."),
        QString(),
        QStringLiteral("Текст переносится по ширине терминала; вне терминала каждый абзац — одна строка."),
        QStringLiteral(
            "Коды выхода: 0 — готово, 1 — дата вне 53-го и 54-го Кругов Жизни (или --find "
            "ничего не нашёл), 2 — ошибка в параметрах, в файле праздников или при записи вывода."),
    };
    const int terminal = OutputWidth();
    const int helpWidth = terminal > 0 && terminal < 80 ? terminal : 80;
    QStringList wrapped;
    for (const QString& entry : description)
        wrapped << WrapLine(entry, helpWidth, 2);
    parser.setApplicationDescription(wrapped.join(QLatin1Char('\n')));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Показать эту справку."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Показать версию программы."));
    const QCommandLineOption eveningOption(
        QStringLiteral("evening"), QStringLiteral("Время после 18:00: славянский день уже сменился."));
    const QCommandLineOption slavicOption(
        QStringLiteral("slavic"),
        QStringLiteral("Даты — славянские, «Д МЕСЯЦ ЛЕТО» (в том числе в --from, --to "
                       "и в стандартном вводе)."));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("Вывести по одному объекту JSON на строку и дату."));
    const QCommandLineOption fromOption(QStringLiteral("from"),
                                        QStringLiteral("Первая дата диапазона (с --json или --ics)."),
                                        QStringLiteral("ДАТА"));
    const QCommandLineOption toOption(QStringLiteral("to"),
                                      QStringLiteral("Последняя дата диапазона (с --json или --ics)."),
                                      QStringLiteral("ДАТА"));
    const QCommandLineOption icsOption(QStringLiteral("ics"),
                                       QStringLiteral("Вывести календарь iCalendar дней от --from до --to."));
    const QCommandLineOption icsDaysOption(
        QStringLiteral("ics-days"),
        QStringLiteral(
            "То же, что --ics, и в каждом дне событие со славянской датой («11 Бейлетъ, Лето 7535»)."));
    const QCommandLineOption monthOption(QStringLiteral("month"),
                                         QStringLiteral("Показать славянский месяц N (1–9 или название)."),
                                         QStringLiteral("N"));
    const QCommandLineOption holidaysOption(QStringLiteral("holidays"),
                                            QStringLiteral("Показать все праздники по месяцам."));
    const QCommandLineOption findOption(
        QStringLiteral("find"),
        QStringLiteral(
            "С --holidays: только праздники, в названии или описании которых есть каждое слово "
            "СЛОВА; большие и малые буквы не различаются, и неважно, ставить ли над «е» две точки."),
        QStringLiteral("СЛОВА"));
    const QCommandLineOption holidaysFileOption(QStringLiteral("holidays-file"),
                                                QStringLiteral("Читать праздники из другого файла."),
                                                QStringLiteral("ФАЙЛ"));
    const QCommandLineOption ownHolidaysOption(
        QStringLiteral("own-holidays"),
        QStringLiteral("Читать собственные праздники из другого файла (по умолчанию — из файла программы)."),
        QStringLiteral("ФАЙЛ"));
    const QCommandLineOption noOwnHolidaysOption(QStringLiteral("no-own-holidays"),
                                                 QStringLiteral("Не показывать собственные праздники."));
    parser.addOptions({helpOption, versionOption, eveningOption, slavicOption, jsonOption, fromOption,
                       toOption, icsOption, icsDaysOption, monthOption, holidaysOption, findOption,
                       holidaysFileOption, ownHolidaysOption, noOwnHolidaysOption});
    parser.addPositionalArgument(
        QStringLiteral("ДАТА"),
        QStringLiteral("ГГГГ-ММ-ДД или ДД.ММ.ГГГГ (с --slavic «Д МЕСЯЦ ЛЕТО»), "
                       "«-» для дат из стандартного ввода или ЛЕТО вместе с --month."),
        QStringLiteral("[ДАТА | - | ЛЕТО]"));

    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            Fail(QStringLiteral("неизвестный параметр «%1»")
                     .arg(TypedOption(QCoreApplication::arguments(), unknown.first())));
        Fail(parser.errorText());
    }
    if (parser.isSet(helpOption)) {
        // The usage line names the program, not the path it was started by,
        // so the help keeps its width wherever the program lies.
        QString help = parser.helpText();
        const QString invoked = QCoreApplication::arguments().constFirst();
        const qsizetype firstLineEnd = help.indexOf(QLatin1Char('\n'));
        const qsizetype at = help.indexOf(invoked);
        if (!invoked.isEmpty() && at >= 0 && at < firstLineEnd)
            help.replace(at, invoked.size(), QFileInfo(invoked).fileName());
        Print(stdout, help);
        return Asked::Help;
    }
    if (parser.isSet(versionOption)) {
        Print(stdout, QStringLiteral("zorevik-cal %1\n").arg(QCoreApplication::applicationVersion()));
        return Asked::Version;
    }
    options.evening = parser.isSet(eveningOption);
    options.slavic = parser.isSet(slavicOption);
    options.json = parser.isSet(jsonOption);
    options.icsDays = parser.isSet(icsDaysOption);
    options.ics = parser.isSet(icsOption) || options.icsDays;
    options.month = parser.isSet(monthOption);
    options.monthValue = parser.value(monthOption);
    options.listHolidays = parser.isSet(holidaysOption);
    options.find = parser.isSet(findOption);
    options.findValue = parser.value(findOption);
    options.from = parser.isSet(fromOption);
    options.fromValue = parser.value(fromOption);
    options.to = parser.isSet(toOption);
    options.toValue = parser.value(toOption);
    options.holidaysFile = parser.isSet(holidaysFileOption);
    options.holidaysFileValue = parser.value(holidaysFileOption);
    options.ownHolidays = parser.isSet(ownHolidaysOption);
    options.ownHolidaysValue = parser.value(ownHolidaysOption);
    options.noOwnHolidays = parser.isSet(noOwnHolidaysOption);
    options.positional = parser.positionalArguments();
    return Asked::Mode;
}

// Runs the mode the options ask for, once they are known to go together.
int RunMode(const CliOptions& options) {
    const QStringList& positional = options.positional;
    Run run;
    run.evening = options.evening;
    run.json = options.json;
    run.slavic = options.slavic;
    const bool ics = options.ics;
    const bool month = options.month;
    const bool listHolidays = options.listHolidays;
    const bool range = options.Range();
    const bool fromInput = options.FromInput();

    // Everything is checked: now read the input values, then the holidays.
    std::optional<DateInput> date, from, to;
    int monthIndex = 0, slavicYear = 0;
    if (month) {
        monthIndex = SlavicMonthIndex(options.monthValue);
        if (monthIndex < 0)
            Fail(QStringLiteral("«%1» — не месяц: 1–9 или название").arg(options.monthValue));
        bool ok = false;
        slavicYear = positional.first().toInt(&ok);
        if (!ok)
            Fail(QStringLiteral("«%1» — не номер Лета").arg(positional.first()));
    } else if (!positional.isEmpty() && !fromInput) {
        date = TakeDate(run, positional.first());
    }
    if (range) {
        from = TakeDate(run, options.fromValue);
        to = TakeDate(run, options.toValue);
        const bool bothThere = from->status == DateInput::Ok && to->status == DateInput::Ok;
        if (bothThere && !GregorianDayNotAfter(from->date, to->date))
            Fail(QStringLiteral("диапазон с %1 по %2 идёт назад").arg(options.fromValue, options.toValue));
        // A range must have both ends in the Circles for a calendar, and at
        // least real days for JSON.
        const bool outside =
            !bothThere ||
            (ics && (!IsInCircle(ToSlavicDate(from->date)) || !IsInCircle(ToSlavicDate(to->date))));
        if (outside) {
            Print(stderr, QString::fromUtf8(kRangeWarning) + QLatin1Char('\n'));
            return 1;
        }
    }

    HolidayDatabase shipped;
    QString databaseInfo;
    LoadHolidays(options, shipped, databaseInfo);
    HolidayBook holidays(&shipped);
    // A Gregorian own holiday is listed where it falls this year.
    holidays.SetReferenceYear(FromTime(std::int64_t(std::time(nullptr))).year);
    if (!options.noOwnHolidays)
        LoadOwnHolidays(options, holidays);
    run.holidays = &holidays;
    run.width = OutputWidth();

    if (listHolidays) {
        const QString find = options.findValue;
        const QString list = HolidayList(holidays, databaseInfo, find, run.width);
        if (!find.isEmpty() && list.isEmpty()) {
            Print(stderr, QStringLiteral("zorevik-cal: праздников со словами «%1» нет\n").arg(find));
            return 1;
        }
        Print(stdout, list);
        return 0;
    }

    if (month) {
        SlavicDate layout;
        if (!LayoutOfMonth(monthIndex, slavicYear, layout)) {
            Print(stderr,
                  QStringLiteral("zorevik-cal: Лето %1 лежит вне 53-го и 54-го Кругов Жизни (Лета %2–%3)\n")
                      .arg(slavicYear)
                      .arg(kFirstSupportedYear)
                      .arg(kLastSupportedYear));
            return 1;
        }
        // The grid holds no text from outside; its own reverse video stays.
        PrintRaw(stdout, MonthGrid(layout, &holidays, nullptr, false, run.width));
        return 0;
    }

    if (ics) {
        IcsOptions icsOptions;
        icsOptions.slavicDays = options.icsDays;
        icsOptions.version = QCoreApplication::applicationVersion();
        icsOptions.stamp = std::int64_t(std::time(nullptr));
        const bool written =
            WriteIcsCalendar(holidays, from->date, to->date, icsOptions, [](std::string_view bytes) {
                WriteStdout(bytes);
                return true;
            });
        if (!written) {
            Print(stderr, QStringLiteral("zorevik-cal: календарь не записан до конца\n"));
            return 2;
        }
        return 0;
    }

    if (fromInput)
        return ShowInputDates(run);

    if (run.json && range) {
        JsonOut json;
        const int evening = from->date.evening;
        for (GregorianDate d = from->date;;) {
            json.Date(d, &holidays);
            if (SameGregorianDay(d, to->date))
                break;
            // Step by one Gregorian day, by the engine's own leap rule.
            d.evening = 1;
            NextDay(d);
            d.evening = evening;
        }
        return 0;
    }

    if (date) {
        JsonOut json;
        QString complaint;
        const int status = ShowDate(run, *date, json, complaint);
        if (status != 0)
            Print(stderr, complaint + QLatin1Char('\n'));
        return status;
    }

    const std::time_t now = std::time(nullptr);
    const GregorianDate today = FromTime(std::int64_t(now));
    if (today.day == 0) {
        Print(stderr, QStringLiteral("zorevik-cal: системные часы не читаются\n"));
        return 1;
    }
    if (run.json) {
        JsonOut json;
        json.Date(today, &holidays);
        return 0;
    }
    const SlavicDate todaySlavic = ToSlavicDate(today);
    // Under the today line, the Slavic hour of the same clock reading.
    const QTime clock = QDateTime::fromSecsSinceEpoch(std::int64_t(now)).time();
    Print(stdout, TodayLine(today, todaySlavic) + QLatin1Char('\n') +
                      QString::fromStdString(SlavicHourLine(SlavicHourOf(clock.hour(), clock.minute()))) +
                      QStringLiteral("\n\n"));
    SlavicDate layout;
    if (!IsInCircle(todaySlavic) || !LayoutOfMonth(todaySlavic.month, todaySlavic.year, layout)) {
        Print(stdout, WrapText(QStringLiteral("Сетка месяца доступна для дат с 22.09.1868 по 22.09.2156.\n"),
                               run.width));
        return 0;
    }
    FlushStdout();
    PrintRaw(stdout,
             MonthGrid(layout, &holidays, &todaySlavic, ZV_ISATTY(ZV_FILENO(stdout)) != 0, run.width));
    return 0;
}

} // namespace

// The whole run: read the options, check them, run the mode they ask for.
// Bad input anywhere ends it with one line and status 2.
static int RunCal(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorevik-cal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOREVIK_VERSION));
    // The help is Russian in every locale, Qt's own words in it too.
    CommandLineWords commandLineWords;
    QCoreApplication::installTranslator(&commandLineWords);
    try {
        CliOptions options;
        if (ReadOptions(options) != Asked::Mode)
            return 0;
        if (const std::optional<QString> fault = CheckOptions(options))
            return Complain(*fault);
        return RunMode(options);
    } catch (const BadInput& bad) {
        return Complain(bad.what);
    }
}

int main(int argc, char* argv[]) {
    PrepareStdout();
    return FinishStdout(RunCal(argc, argv));
}
