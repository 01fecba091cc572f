#include "StringFile.h"

#include "HolidayTestUtil.h"

#include <QDir>

#include <random>

namespace {

struct Line {
    QString text;
    int counter;
};

struct Splits {
    qint64 further = 0;
    unsigned firstFurtherLine = 0;
};

std::vector<Line> ReadAll(const QString& path, RecordingReporter* reporter = nullptr,
                          Splits* splits = nullptr) {
    CStringFile file(2048, reporter);
    EXPECT_NE(file.Open(path), 0);
    std::vector<Line> lines;
    QString text;
    while (int counter = file.ReadLine(text)) {
        lines.push_back({text, counter});
        if (lines.size() > 100000) {
            ADD_FAILURE() << "runaway reader";
            break;
        }
    }
    EXPECT_TRUE(text.isEmpty()) << "the end of the file gives an empty line";
    if (splits != nullptr)
        *splits = {file.GetFurtherOverflows(), file.GetFirstFurtherOverflowLine()};
    return lines;
}

qsizetype NonBreakBytes(const QByteArray& bytes) {
    qsizetype n = 0;
    for (char b : bytes)
        n += b != '\r' && b != '\n';
    return n;
}

TEST(StringFileDecoding, Windows1251CyrillicWhateverTheLocale) {
    TempFiles files;
    // "Зоревик Ёё №" in Windows-1251 bytes, written out by hand.
    const QString path = files.Write(QByteArray("\xC7\xEE\xF0\xE5\xE2\xE8\xEA \xA8\xB8 \xB9\r\n"));
    const auto lines = ReadAll(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QString::fromUtf8("Зоревик Ёё №"));
}

TEST(StringFileDecoding, EveryByteGivesOneCharacterAndNulDoesNotCutTheLine) {
    TempFiles files;
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const auto lines = ReadAll(files.Write(all + "\r\nab" + QByteArray(1, '\0') + "cd\r\n"));
    qsizetype total = 0;
    for (const Line& line : lines)
        total += line.text.size();
    EXPECT_EQ(total, NonBreakBytes(all) + 5);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, QString::fromUtf16(u"ab\uFFFDcd"));
    EXPECT_TRUE(lines.front().text.startsWith(QChar(0xFFFD))) << "a NUL byte is marked, not dropped";
}

struct SplitCase {
    const char* name;
    QByteArray bytes;
    std::vector<std::pair<const char*, int>> expected; // text, counter
};
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class StringFileSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StringFileSplit, LinesAndCounters) {
    TempFiles files;
    const auto lines = ReadAll(files.Write(GetParam().bytes));
    ASSERT_EQ(lines.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, QString::fromUtf8(GetParam().expected[i].first)) << i;
        EXPECT_EQ(lines[i].counter, GetParam().expected[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringFileSplit,
    ::testing::Values(SplitCase{"CrLf", "a\r\nb\r\n", {{"a", 1}, {"b", 2}}},
                      SplitCase{"LfOnly", "a\nb\n", {{"a", 1}, {"b", 2}}},
                      SplitCase{"CrOnly", "a\rb\r", {{"a", 1}, {"b", 2}}},
                      // With CR LF a blank line is counted, so counters are physical line numbers.
                      SplitCase{"CrLfBlankLines", "a\r\n\r\n\r\nb\r\n", {{"a", 1}, {"b", 4}}},
                      SplitCase{"LeadingBlankLines", "\r\n\r\na\r\n", {{"a", 3}}},
                      SplitCase{"LfBlankLinesSkipped", "a\n\n\nb\n", {{"a", 1}, {"b", 3}}},
                      // A last line without a break keeps the counter of the line before it.
                      SplitCase{"LastLineWithoutBreak", "a\r\nb", {{"a", 1}, {"b", 1}}},
                      // ...but a file holding only such a line still delivers it.
                      SplitCase{"OnlyLineWithoutBreak", "abc", {{"abc", 1}}}, SplitCase{"Empty", "", {}},
                      SplitCase{"OnlyBreaks", "\r\n\n\r\r", {}}, SplitCase{"Spaces", "  \r\n", {{"  ", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverflowCase {
    const char* name;
    QByteArray before; // lines ahead of the long one
    int length;        // bytes of the long line
    int splits;
    const char* message;
};
void PrintTo(const OverflowCase& c, std::ostream* os) {
    *os << c.name;
}

class StringFileOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(StringFileOverflow, SplitsAt2047BytesWithTheWarning) {
    const OverflowCase& c = GetParam();
    TempFiles files;
    RecordingReporter reporter;
    const QByteArray longLine(c.length, 'x');
    Splits splits;
    const auto lines = ReadAll(files.Write(c.before + longLine + "\r\nend\r\n"), &reporter, &splits);

    // The first split is told at once, every later one only counted.
    ASSERT_EQ(static_cast<int>(reporter.warnings.size()), c.splits > 0 ? 1 : 0);
    EXPECT_EQ(splits.further, c.splits > 1 ? c.splits - 1 : 0);
    QString joined;
    for (const Line& line : lines) {
        EXPECT_LE(line.text.size(), 2047);
        if (line.text.startsWith(u'x'))
            joined += line.text;
    }
    EXPECT_EQ(joined.size(), c.length) << "no byte of the long line is lost";
    EXPECT_EQ(lines.back().text, QStringLiteral("end"));
    if (c.splits > 0) {
        EXPECT_EQ(reporter.warnings[0].first, QString::fromUtf8(c.message));
        EXPECT_EQ(reporter.warnings[0].second, QStringLiteral("Warning !"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringFileOverflow,
    ::testing::Values(OverflowCase{"Line2046Passes", "", 2046, 0, ""},
                      OverflowCase{"Line2047Splits", "", 2047, 1,
                                   "m_pBuffer overflow in line 1 (line length over 2048 chars)"},
                      // Here the long line also runs across the first 2048-byte refill.
                      OverflowCase{"ThirdLine2046Passes", "one\r\ntwo\r\n", 2046, 0, ""},
                      OverflowCase{"ThirdLine2047Splits", "one\r\ntwo\r\n", 2047, 1,
                                   "m_pBuffer overflow in line 3 (line length over 2048 chars)"},
                      OverflowCase{"AfterBlankLines", "one\r\n\r\n\r\n", 5000, 2,
                                   "m_pBuffer overflow in line 4 (line length over 2048 chars)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringFileOverflow, WarningTextIsKeptWithoutAReporter) {
    TempFiles files;
    const auto lines = ReadAll(files.Write(QByteArray(3000, 'y')));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.size(), 2047);
    EXPECT_EQ(lines[1].text.size(), 3000 - 2047);
}

// Lines that run across the 2048-byte refills must come out whole; checked
// against a plain split of the same bytes.
TEST(StringFileRefill, LinesAcrossBlocksMatchAPlainSplit) {
    std::mt19937 random(20240917);
    const char* breaks[] = {"\n", "\r\n", "\r", "\n\n", "\r\n\r\n"};
    QByteArray bytes;
    std::vector<QByteArray> expected;
    while (bytes.size() < 60000) {
        QByteArray line;
        const int length = static_cast<int>(random() % 700);
        for (int i = 0; i < length; ++i)
            line.append(static_cast<char>('A' + random() % 26));
        bytes += line;
        bytes += breaks[random() % 5];
        if (!line.isEmpty())
            expected.push_back(line);
    }
    TempFiles files;
    const auto lines = ReadAll(files.Write(bytes));
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].text, QString::fromLatin1(expected[i])) << "line " << i;
}

TEST(StringFileRefill, LineStraddlingTheFirstBlockEnd) {
    TempFiles files;
    const QByteArray first(2040, 'a');
    const QByteArray second(100, 'b');
    const auto lines = ReadAll(files.Write(first + "\r\n" + second + "\r\nc"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QString::fromLatin1(first));
    EXPECT_EQ(lines[1].text, QString::fromLatin1(second));
    EXPECT_EQ(lines[1].counter, 2);
    EXPECT_EQ(lines[2].text, QStringLiteral("c"));
}

TEST(StringFileBadInput, HugeSingleLineIsSplitWithoutLoss) {
    TempFiles files;
    const int size = 5 * 1024 * 1024;
    RecordingReporter reporter;
    Splits splits;
    const auto lines = ReadAll(files.Write(QByteArray(size, 'z')), &reporter, &splits);
    qsizetype total = 0;
    for (const Line& line : lines)
        total += line.text.size();
    EXPECT_EQ(total, size);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>((size + 2046) / 2047));
    ASSERT_EQ(reporter.warnings.size(), 1u);
    EXPECT_EQ(reporter.warnings[0].first,
              QStringLiteral("m_pBuffer overflow in line 1 (line length over 2048 chars)"));
    EXPECT_EQ(splits.further, static_cast<qint64>(lines.size()) - 2);
    EXPECT_EQ(splits.firstFurtherLine, 2u);
}

TEST(StringFileBadInput, BinaryGarbageLosesNothingButBreaks) {
    std::mt19937 random(7);
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(static_cast<char>(random() % 256));
    TempFiles files;
    RecordingReporter reporter;
    const auto lines = ReadAll(files.Write(bytes), &reporter);
    qsizetype total = 0;
    for (const Line& line : lines) {
        EXPECT_FALSE(line.text.isEmpty());
        EXPECT_FALSE(line.text.contains(u'\r') || line.text.contains(u'\n'));
        total += line.text.size();
    }
    EXPECT_EQ(total, NonBreakBytes(bytes));
}

TEST(StringFileOpen, FailsOnMissingFileDirectoryAndEmptyPath) {
    TempFiles files;
    CStringFile file;
    EXPECT_EQ(file.Open(files.Path(QStringLiteral("absent.xml"))), 0);
    EXPECT_EQ(file.Open(QDir::tempPath()), 0);
    EXPECT_EQ(file.Open(QString()), 0);
    QString line = QStringLiteral("stale");
    EXPECT_EQ(file.ReadLine(line), 0);
    EXPECT_TRUE(line.isEmpty());
}

TEST(StringFileOpen, RecordsSizeAndCloseRestartsTheCounter) {
    TempFiles files;
    const QString path = files.Write("a\r\nb\r\n");
    CStringFile file;
    ASSERT_NE(file.Open(path), 0);
    EXPECT_EQ(file.GetFileSize(), 6);
    QString line;
    EXPECT_EQ(file.ReadLine(line), 1);
    EXPECT_EQ(file.ReadLine(line), 2);
    file.Close();
    EXPECT_EQ(file.ReadLine(line), 0);
    ASSERT_NE(file.Open(path), 0);
    EXPECT_EQ(file.ReadLine(line), 1);
    EXPECT_EQ(line, QStringLiteral("a"));
    // After the end the reader keeps answering 0.
    EXPECT_EQ(file.ReadLine(line), 2);
    EXPECT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(file.ReadLine(line), 0);
}

} // namespace
