// What zorevik-cal takes in: dates as people write them, dates from standard
// input, hostile holiday files and arguments, and the shape of its output
// (the JSON bytes, safe text, prose fitted to the terminal).
#include "CliRun.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

const QString kHostile = QStringLiteral(CLI_FIXTURES "/hostile.xml");

QStringList Args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

// A control character that must never reach a terminal, nor one that
// reorders or breaks the line it stands in (the bidirectional embeddings,
// overrides and isolates, the line and paragraph separators).
bool HasControl(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7F && u <= 0x9F) ||
            (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return true;
    }
    return false;
}

TEST(ZorevikCalDates, EveryWayOfWritingADateGivesTheSameDay) {
    const CalRun reference = Cal({QStringLiteral("--json"), QStringLiteral("2026-12-20")});
    ASSERT_EQ(reference.status, 0);
    struct Case {
        QStringList args;
        QString sameAs; // a YYYY-MM-DD date whose JSON must come out
    };
    const Case cases[] = {
        {Args({"20.12.2026"}), "2026-12-20"},
        {Args({"--slavic", "11 Бейлетъ 7535"}), "2026-12-20"},
        {Args({"--slavic", "11 бейлет 7535"}), "2026-12-20"},
        {Args({"--slavic", "11 БЕЙЛЕТЪ 7535"}), "2026-12-20"},
        {Args({"--slavic", "11  3\t7535"}), "2026-12-20"},
        {Args({"1.3.1900"}), "1900-03-01"},
        {Args({"29.02.1900"}), "1900-02-29"}, // the engine's leap rule
        {Args({"--slavic", "1 Рамхатъ 7377"}), "1868-09-23"},
        {Args({"--slavic", "41 Тайлетъ 7520"}), "2012-09-22"},
        {Args({"--slavic", "1 1 7521"}), "2012-09-23"},
        {Args({"--slavic", "41 9 7664"}), "2156-09-22"},
    };
    for (const Case& c : cases) {
        const CalRun r = Cal(QStringList{QStringLiteral("--json")} + c.args);
        const CalRun expected = Cal({QStringLiteral("--json"), c.sameAs});
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(r.outBytes, expected.outBytes) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    // The report, too: the Slavic form prints the conversion of its day, and
    // under the Slavic day the Gregorian one it falls on.
    const CalRun slavic = Cal(Args({"--slavic", "11 Бейлетъ 7535"}));
    EXPECT_EQ(slavic.outBytes, Cal(Args({"2026-12-20"})).outBytes);
    const struct {
        QStringList args;
        const char* lines;
    } reports[] = {
        {Args({"--slavic", "11 Бейлетъ 7535"}),
         "11 Бейлетъ, Лето 7535 от С.М.З.Х., Неделя\n20 декабря 2026 года от Р.Х., Воскресенье\n"},
        {Args({"--slavic", "1 Рамхатъ 7377"}),
         "1 Рамхатъ, Лето 7377 от С.М.З.Х., Понедельникъ\n23 сентября 1868 года от Р.Х., Среда\n"},
        // The evening moves the Slavic day on, not the Gregorian one.
        {Args({"--evening", "22.09.2012"}),
         "1 Рамхатъ, Лето 7521 от С.М.З.Х., Понедельникъ\n22 сентября 2012 года от Р.Х., Суббота\n"},
    };
    for (const auto& c : reports) {
        const CalRun r = Cal(c.args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QString::fromUtf8(c.lines))) << r.out.left(200).toStdString();
    }
}

TEST(ZorevikCalDates, BadAndOutOfRangeDatesAsAloneAndFromStandardInput) {
    struct Case {
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {Args({"2026-12-20\n"}), 2},
        {Args({" 2026-12-20"}), 2},
        {Args({"2026-12-20x"}), 2},
        {Args({"10000-01-01"}), 2},
        {Args({"0-01-01"}), 2},
        {Args({"32.01.2026"}), 2},
        {Args({"20.13.2026"}), 2},
        {Args({"20.12.2026.1"}), 2},
        {Args({"٢٠٢٦-١٢-٢٠"}), 2},
        {Args({"29.02.2025"}), 2},
        {Args({"20.12.26"}), 1},
        {Args({"1868-09-22"}), 1},
        {Args({"--slavic", "0 Рамхатъ 7535"}), 2},
        {Args({"--slavic", "41 Айлетъ 7535"}), 2},
        {Args({"--slavic", "11 Январь 7535"}), 2},
        {Args({"--slavic", "11 10 7535"}), 2},
        {Args({"--slavic", "11 Бейлетъ"}), 2},
        {Args({"--slavic", "11 Бейлетъ 7535\n"}), 2},
        {Args({"--slavic", "2026-12-20"}), 2},
        {Args({"--slavic", "1 Рамхатъ 7376"}), 1},
        {Args({"--slavic", "1 Рамхатъ 7665"}), 1},
        {Args({"--slavic", "99 Рамхатъ 9999"}), 1},
        {Args({"--json", "--slavic", "1 Рамхатъ 7700"}), 1},
        {Args({"--json", "--from", "0001-01-01", "--to", "999999999-12-31"}), 2},
    };
    for (const Case& c : cases) {
        const QString name = c.args.join(' ');
        const CalRun r = Cal(c.args);
        EXPECT_EQ(r.status, c.status) << name.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << name.toStdString();
        if (c.status == 2)
            EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("Внимание!\n"))) << r.err.toStdString();

        // The same date as the one line of standard input: the same status,
        // one stderr line under line number 1.
        QStringList viaInput = c.args;
        const QString date = viaInput.takeLast();
        if (viaInput.contains(QStringLiteral("--from")) || date.contains(QLatin1Char('\n')))
            continue;
        const CalRun line = Cal(viaInput << QStringLiteral("-"), date.toUtf8() + '\n');
        EXPECT_EQ(line.status, c.status) << name.toStdString();
        EXPECT_TRUE(line.out.isEmpty()) << name.toStdString();
        EXPECT_EQ(line.err.count(QLatin1Char('\n')), 1) << line.err.toStdString();
        EXPECT_TRUE(line.err.startsWith(QStringLiteral("zorevik-cal: строка 1: "))) << line.err.toStdString();
    }
}

TEST(ZorevikCalDates, StandardInputGoesOnPastBadLinesAndEndsWithTheWorstStatus) {
    const QByteArray input = "11 Бейлетъ 7535\n"
                             "\n"
                             "41 Айлетъ 7535\n"
                             "1 Рамхатъ 7700\r\n"
                             "11 3 7535\r\n"
                             "\r\n"
                             "1 Рамхатъ 7377";
    const CalRun r = Cal(Args({"--json", "--slavic", "-"}), input);
    EXPECT_EQ(r.status, 2);
    const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 3) << r.out.toStdString();
    const QByteArray expected = Cal(Args({"--json", "2026-12-20"})).outBytes;
    EXPECT_EQ(out[0].toUtf8() + '\n', expected);
    EXPECT_EQ(out[1].toUtf8() + '\n', expected);
    EXPECT_EQ(QJsonDocument::fromJson(out[2].toUtf8()).object().value(QStringLiteral("gregorian")).toString(),
              QStringLiteral("1868-09-23"));
    const QStringList err = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(err.size(), 2) << r.err.toStdString();
    EXPECT_TRUE(err[0].startsWith(QStringLiteral("zorevik-cal: строка 3: "))) << err[0].toStdString();
    EXPECT_TRUE(err[1].startsWith(QStringLiteral("zorevik-cal: строка 4: Внимание!")))
        << err[1].toStdString();

    // Out of range only: status 1; reports (not JSON) one after another.
    const CalRun range = Cal(Args({"-"}), "2026-12-20\n1700-01-01\n20.12.2026\n");
    EXPECT_EQ(range.status, 1);
    const QString report = Cal(Args({"2026-12-20"})).out;
    EXPECT_EQ(range.out, report + QLatin1Char('\n') + report);
    EXPECT_EQ(range.err.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(range.err.startsWith(QStringLiteral("zorevik-cal: строка 2: Внимание!")));

    // A line of many megabytes is one bad line, read past without keeping it.
    QByteArray huge(8 << 20, '7');
    huge += "\n2026-12-20\n";
    const CalRun big = Cal(Args({"--json", "-"}), huge);
    EXPECT_EQ(big.status, 2);
    EXPECT_EQ(big.outBytes, expected);
    EXPECT_EQ(big.err.count(QLatin1Char('\n')), 1);
    EXPECT_LT(big.err.size(), 200);
}

// The JSON of a few ranges, byte for byte as the program wrote it before its
// writer was made fast. When the engine's texts change on purpose, make the
// files again with the tool of that time.
TEST(ZorevikCalJson, RangesComeOutByteForByteAsBefore) {
    struct Case {
        QStringList args;
        const char* golden;
    };
    const QString two = kFixture;
    const Case cases[] = {
        {Args({"--json", "--from", "1868-09-21", "--to", "1868-09-24"}) << "--holidays-file" << kHostile,
         "edge-hostile.jsonl"},
        {Args({"--json", "--evening", "--from", "2156-09-21", "--to", "2156-09-23"})
             << "--holidays-file" << kHostile,
         "evening-hostile.jsonl"},
        {Args({"--json", "--from", "2026-12-19", "--to", "2026-12-22"}), "shipped.jsonl"},
        {Args({"--json", "--from", "1900-02-28", "--to", "1900-03-01"}) << "--holidays-file" << two,
         "leap-two.jsonl"},
        {Args({"--json", "2026-12-20"}) << "--holidays-file" << two, "single-two.jsonl"},
    };
    for (const Case& c : cases) {
        const CalRun r = Cal(c.args);
        EXPECT_EQ(r.status, 0) << c.golden;
        EXPECT_EQ(r.outBytes, ReadFile(QStringLiteral(CLI_GOLDEN "/") + QLatin1String(c.golden))) << c.golden;
    }
    // Over a whole year every line is exactly what Qt's own writer makes of it.
    const CalRun year =
        Cal(Args({"--json", "--from", "2026-01-01", "--to", "2026-12-31"}) << "--holidays-file" << kHostile);
    const QList<QByteArray> lines = year.outBytes.split('\n');
    ASSERT_EQ(lines.size(), 366);
    for (const QByteArray& line : lines.mid(0, 365))
        ASSERT_EQ(QJsonDocument::fromJson(line).toJson(QJsonDocument::Compact), line);
}

// A holiday file given by name must be a readable regular file; one that reads
// but holds no holiday is said once, and the output goes on.
TEST(ZorevikCalHolidayFile, HostileFilesAreBadInputOrSaidOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
#ifndef _WIN32
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
#endif
    const QString garbage = dir.filePath(QStringLiteral("garbage.xml"));
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 131 + 7) % 256);
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noise);
    }
    const QString utf16 = dir.filePath(QStringLiteral("utf16.xml"));
    {
        QFile f(utf16);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString text = QString::fromUtf8(ReadFile(kFixture));
        f.write("\xff\xfe");
        f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    struct Case {
        QString path;
        int status;
    };
    const Case cases[] = {
        {QStringLiteral("/nonexistent/Prazdniki.xml"), 2},
        {dir.path(), 2},
#ifndef _WIN32
        {fifo, 2},
        {QStringLiteral("/dev/zero"), 2},
#endif
        {garbage, 0},
        {utf16, 0},
    };
    for (const Case& c : cases) {
        const CalRun r = Cal(Args({"2026-12-20", "--holidays-file"}) << c.path);
        EXPECT_EQ(r.status, c.status) << c.path.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << c.path.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.path)) << r.err.toStdString();
        EXPECT_EQ(r.out.isEmpty(), c.status == 2) << c.path.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("Праздник:")));
    }
}

TEST(ZorevikCalText, ControlCharactersNeverReachTheTerminal) {
    QTemporaryDir dir;
    const QString c1 = dir.filePath(QStringLiteral("c1.xml"));
    {
        // 0x98 is a hole in Windows-1251; a decoder may give U+0098.
        QFile f(c1);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                "<Prazdniki copyright=\"A\x9b\x98\" database-version=\"1\">\r\n<Month number=\"3\">\r\n"
                "<Prazdnik Day=\"11\" Name=\"X\x98\x85Y\x1b]0;title\x07\">D</Prazdnik>\r\n</Month>\r\n"
                "</Prazdniki>\r\n");
    }
    const struct {
        QStringList args;
        QByteArray input;
    } runs[] = {
        {Args({"--holidays", "--holidays-file"}) << kHostile, {}},
        {Args({"--holidays", "--holidays-file"}) << c1, {}},
        {Args({"1868-09-23", "--holidays-file"}) << kHostile, {}},
        {Args({"2026-12-20", "--holidays-file"}) << c1, {}},
        {Args({"2026-12-20\x1b[31m"}), {}},
        // Text that would read reversed or break its line.
        {Args({"2026-12-20\u202e02-21"}), {}},
        {Args({"--slavic", "11 \u2066Бейлетъ\u2069 7535x"}), {}},
        {Args({"--month", "\u2067Рамхатъ\u2068", "7535"}), {}},
        {Args({"--holidays", "--find", "коляд\u202e\u2029ы"}), {}},
        {Args({"--holidays-file", "/no/such\u2028file", "2026-12-20"}), {}},
        {Args({"-"}), "2026-12-20\xe2\x80\xae\n20.12.2026\xe2\x80\xa8x\n"},
        {Args({"--json", "-"}), "\xe2\x81\xa6\xe2\x80\xaa" "2026-12-20\xe2\x80\xac\n"},
    };
    for (const auto& [args, input] : runs) {
        const CalRun r = Cal(args, input);
        EXPECT_FALSE(HasControl(r.out)) << args.join(' ').toStdString();
        EXPECT_FALSE(HasControl(r.err)) << args.join(' ').toStdString();
        EXPECT_TRUE((r.out + r.err).contains(QChar(QChar::ReplacementCharacter)))
            << args.join(' ').toStdString();
    }
    // The names themselves are there around the replaced characters.
    const CalRun list = Cal(Args({"--holidays", "--holidays-file"}) << kHostile);
    EXPECT_TRUE(list.out.contains(QStringLiteral("Bell\uFFFD \uFFFD[31mRed\uFFFD[0m \\ back")))
        << list.out.toStdString();
}

TEST(ZorevikCalText, TheHolidayListFindsAWordInNamesAndDescriptions) {
    const QString file = QStringLiteral(CLI_FIXTURES "/find.xml");
    struct Case {
        const char* word;
        QStringList names; // in the order listed; empty: no match
    };
    const Case cases[] = {
        {"ёлки", {"Ёлкин день"}},        {"ЕЛКИН", {"Ёлкин день"}}, {"зелёный", {"Ёлкин день"}},
        {"ночь", {"Карачун", "Купала"}}, {"КАРАЧУН", {"Карачун"}},  {"Нет такого слова", {}},
    };
    for (const Case& c : cases) {
        const CalRun r = Cal(Args({"--holidays", "--holidays-file"})
                             << file << QStringLiteral("--find") << QString::fromUtf8(c.word));
        EXPECT_EQ(r.status, c.names.isEmpty() ? 1 : 0) << c.word;
        QStringList found;
        static const QRegularExpression row(QStringLiteral("^ +\\d+ [♥ ] (.*)$"),
                                            QRegularExpression::MultilineOption);
        for (auto it = row.globalMatch(r.out); it.hasNext();)
            found << it.next().captured(1);
        EXPECT_EQ(found, c.names) << c.word << "\n" << r.out.toStdString();
        if (!c.names.isEmpty()) {
            // Months without a match are left out.
            EXPECT_FALSE(r.out.contains(QStringLiteral("Рамхатъ — "))) << r.out.toStdString();
        } else {
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
        }
    }
}

TEST(ZorevikCalText, AnUnknownOptionIsNamedAsTyped) {
    for (const char* option : {"--bogus", "-q", "--bogus=1"}) {
        const CalRun r = Cal(Args({"2026-12-20", option}));
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("«%1»").arg(QString::fromUtf8(option))))
            << r.err.toStdString();
    }
}

#ifndef _WIN32
// Runs zorevik-cal on a pseudo-terminal of `columns` (0: a size it cannot read)
// and returns what the terminal got, with its CR LF line ends made LF.
QString OnTerminal(const QStringList& args, unsigned short columns) {
    winsize size{};
    size.ws_row = 50;
    size.ws_col = columns;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        std::vector<QByteArray> bytes{QByteArray(ZOREVIK_CAL)};
        for (const QString& a : args)
            bytes.push_back(a.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        unsetenv("COLUMNS");
        execv(argv[0], argv.data());
        _exit(127);
    }
    EXPECT_GT(pid, 0);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return QString::fromUtf8(out).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

TEST(ZorevikCalText, ProseFitsTheTerminalAndStaysWholeElsewhere) {
    const QStringList args = Args({"2026-12-20", "--holidays-file"}) << kFixture;
    const QString piped = Cal(args).out;
    // Not a terminal: a paragraph of the character texts is one long line.
    int longest = 0;
    for (const QString& line : piped.split(QLatin1Char('\n')))
        longest = std::max(longest, int(line.size()));
    EXPECT_GT(longest, 300);

    const auto words = [](const QString& text) {
        return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    };
    for (const unsigned short columns : {40, 100, 0}) {
        const QString shown = OnTerminal(args, columns);
        const int width = columns == 0 ? 80 : columns;
        int widest = 0;
        for (const QString& line : shown.split(QLatin1Char('\n')))
            widest = std::max(widest, int(line.size()));
        EXPECT_LE(widest, width) << columns;
        EXPECT_GT(widest, width - 15) << columns;
        // Only the breaks moved: the same words, none cut.
        EXPECT_EQ(words(shown), words(piped)) << columns;
    }
}
#endif

} // namespace
