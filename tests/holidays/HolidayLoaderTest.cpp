#include "HolidayLoader.h"

#include "HolidayTestUtil.h"

#include <QFileInfo>

#include <new>
#include <set>

namespace {

const char* kHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                    "<Prazdniki copyright=\"Автор\" database-version=\"2.5\">\r\n";

struct Loaded {
    int result = -1;
    HolidayDatabase db;
    QString info;
    RecordingReporter reporter;
};

void LoadBytes(const QByteArray& bytes, Loaded& out) {
    TempFiles files;
    out.result = LoadHolidayFile(files.Write(bytes), out.db, out.info, out.reporter);
}

QByteArray InMonthOne(const char* holidayLine) {
    return Cp1251(QString::fromUtf8(kHead) + QStringLiteral("<Month number=\"1\">\r\n") +
                  QString::fromUtf8(holidayLine) + QStringLiteral("\r\n</Month>\r\n</Prazdniki>\r\n"));
}

struct LineCase {
    const char* name;
    const char* line;
    bool added;
    int day;
    const char* title;
    const char* description;
    int favorite;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class HolidayLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(HolidayLine, IsReadAsTheMarkerSearchFindsIt) {
    const LineCase& c = GetParam();
    Loaded loaded;
    LoadBytes(InMonthOne(c.line), loaded);
    ASSERT_EQ(loaded.result, 1);
    EXPECT_TRUE(loaded.reporter.warnings.empty());
    EXPECT_TRUE(loaded.reporter.errors.empty());
    ASSERT_EQ(loaded.db.GetSize(), c.added ? 1 : 0);
    if (!c.added)
        return;
    const CHoliday* h = loaded.db.GetAt(0);
    EXPECT_EQ(h->m_nMonth, 1);
    EXPECT_EQ(h->m_nDay, c.day);
    EXPECT_EQ(h->m_strName, QString::fromUtf8(c.title));
    EXPECT_EQ(h->m_strDescription, QString::fromUtf8(c.description));
    EXPECT_EQ(h->m_nFavorite, c.favorite);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HolidayLine,
    ::testing::Values(
        LineCase{"Plain", R"(<Prazdnik Day="3" Name="Праздник" Favorite="1">Текст.</Prazdnik>)", true, 3,
                 "Праздник", "Текст.", 1},
        LineCase{"FavoriteZero", R"(<Prazdnik Day="3" Name="А" Favorite="0">т</Prazdnik>)", true, 3, "А", "т",
                 0},
        LineCase{"FavoriteMissing", R"(<Prazdnik Day="3" Name="А">т</Prazdnik>)", true, 3, "А", "т", 0},
        LineCase{"FavoriteEmpty", R"(<Prazdnik Day="3" Name="А" Favorite="">т</Prazdnik>)", true, 3, "А", "т",
                 0},
        LineCase{"FavoriteTwo", R"(<Prazdnik Day="3" Name="А" Favorite="2">т</Prazdnik>)", true, 3, "А", "т",
                 2},
        LineCase{"FavoriteBeforeNameUnseen", R"(<Prazdnik Day="3" Favorite="1" Name="А">т</Prazdnik>)", true,
                 3, "А", "т", 0},
        LineCase{"DayWithTrailingLetter", R"(<Prazdnik Day="7a" Name="А">т</Prazdnik>)", true, 7, "А", "т",
                 0},
        LineCase{"DayWithoutDigits", R"(<Prazdnik Day="x" Name="А">т</Prazdnik>)", true, 0, "А", "т", 0},
        LineCase{"DayLeadingSpaceAndSign", R"(<Prazdnik Day=" -12" Name="А">т</Prazdnik>)", true, -12, "А",
                 "т", 0},
        LineCase{"DayHugeSaturates", R"(<Prazdnik Day="99999999999999999999" Name="А">т</Prazdnik>)", true,
                 2147483647, "А", "т", 0},
        LineCase{"DayEmptySkipped", R"(<Prazdnik Day="" Name="А">т</Prazdnik>)", false, 0, "", "", 0},
        LineCase{"DayUnclosedSkipped", R"(<Prazdnik Day="3)", false, 0, "", "", 0},
        LineCase{"TwoSpacesSkipped", R"(<Prazdnik  Day="3" Name="А">т</Prazdnik>)", false, 0, "", "", 0},
        LineCase{"NameMissingSkipped", R"(<Prazdnik Day="3" Title="А">т</Prazdnik>)", false, 0, "", "", 0},
        LineCase{"NameEmptySkipped", R"(<Prazdnik Day="3" Name="">т</Prazdnik>)", false, 0, "", "", 0},
        LineCase{"TagNotClosedSkipped", R"(<Prazdnik Day="3" Name="А" >т</Prazdnik>)", false, 0, "", "", 0},
        LineCase{"NoEndTagEmptyDescription", R"(<Prazdnik Day="3" Name="А">текст без конца)", true, 3, "А",
                 "", 0},
        LineCase{"ExtraAttributesIgnored",
                 R"(  <Prazdnik Day="5" Kind="x" Name="Б" Favorite="1">т</Prazdnik>)", true, 5, "Б", "т", 1},
        LineCase{"BreaksAndTabs", R"(<Prazdnik Day="1" Name="А">[n][t]Раз.[n]Два[t]три</Prazdnik>)", true, 1,
                 "А", "\r\n     Раз.\r\nДва     три", 0},
        LineCase{"UpperCaseMarkersKept", R"(<Prazdnik Day="1" Name="А">[N][T]</Prazdnik>)", true, 1, "А",
                 "[N][T]", 0},
        LineCase{"EntitiesKeptAsWritten", R"(<Prazdnik Day="1" Name="A &amp; B">&quot;&lt;x&gt;</Prazdnik>)",
                 true, 1, "A &amp; B", "&quot;&lt;x&gt;", 0},
        LineCase{"WhiteSpaceNotTrimmed", R"(<Prazdnik Day="1" Name=" Имя ">  т  </Prazdnik>)", true, 1,
                 " Имя ", "  т  ", 0},
        LineCase{"FirstEndTagEndsDescription", R"(<Prazdnik Day="1" Name="А">а</Prazdnik>б</Prazdnik>)", true,
                 1, "А", "а", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Expected {
    int month;
    int day;
    const char* name;
    const char* description;
};

struct FileCase {
    const char* name;
    const char* text; // UTF-8, stored as Windows-1251
    const char* info;
    std::vector<Expected> holidays;
};
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class HolidayFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(HolidayFile, GivesTheseHolidaysInFileOrder) {
    const FileCase& c = GetParam();
    Loaded loaded;
    LoadBytes(Cp1251(c.text), loaded);
    ASSERT_EQ(loaded.result, 1);
    EXPECT_TRUE(loaded.reporter.warnings.empty());
    EXPECT_TRUE(loaded.reporter.errors.empty());
    EXPECT_EQ(loaded.info, QString::fromUtf8(c.info));
    ASSERT_EQ(loaded.db.GetSize(), static_cast<int>(c.holidays.size()));
    for (int i = 0; i < loaded.db.GetSize(); ++i) {
        const CHoliday* h = loaded.db.GetAt(i);
        const Expected& e = c.holidays[static_cast<std::size_t>(i)];
        EXPECT_EQ(h->m_nMonth, e.month) << i;
        EXPECT_EQ(h->m_nDay, e.day) << i;
        EXPECT_EQ(h->m_strName, QString::fromUtf8(e.name)) << i;
        EXPECT_EQ(h->m_strDescription, QString::fromUtf8(e.description)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HolidayFile,
    ::testing::Values(
        FileCase{"Empty", "", "", {}},
        FileCase{"HeaderOnly",
                 "<?xml?>\n<R copyright=\"Аня\" database-version=\"3\">\n",
                 "Автор базы: Аня. Версия: 3",
                 {}},
        FileCase{"VersionBeforeAuthor",
                 "<?xml?>\n<R database-version=\"3\" copyright=\"Аня\">\n<Month number=\"1\">\n"
                 "<Prazdnik Day=\"1\" Name=\"А\">т</Prazdnik>\n</Month>\n",
                 "Автор базы: Аня",
                 {{1, 1, "А", "т"}}},
        FileCase{"VersionWithoutAuthor", "<?xml?>\n<R database-version=\"3\">\n", "", {}},
        FileCase{"AuthorUnclosed",
                 "<?xml?>\n<R copyright=\"Аня database-version=\"3\n",
                 "Автор базы: Аня database-version=. Версия: ",
                 {}},
        FileCase{
            "SpreadOverTwoLines",
            "<?xml?>\n<R>\n<Month number=\"2\">\n<Prazdnik Day=\"4\" Name=\"А\">начало\nконец</Prazdnik>\n"
            "<Prazdnik Day=\"5\" Name=\"Б\">б</Prazdnik>\n</Month>\n",
            "",
            {{2, 4, "А", ""}, {2, 5, "Б", "б"}}},
        FileCase{"MonthEndOnHolidayLine",
                 "<?xml?>\n<R>\n<Month number=\"3\">\n<Prazdnik Day=\"1\" Name=\"А\">а</Prazdnik>\n"
                 "<Prazdnik Day=\"2\" Name=\"Б\">б</Prazdnik></Month>\n"
                 "<Prazdnik Day=\"3\" Name=\"В\">outside</Prazdnik>\n<Month number=\"4\">\n"
                 "<Prazdnik Day=\"4\" Name=\"Г\">г</Prazdnik>\n</Month>\n",
                 "",
                 {{3, 1, "А", "а"}, {4, 4, "Г", "г"}}},
        FileCase{"EmptyMonthNumber",
                 "<?xml?>\n<R>\n<Month number=\"\">\n<Prazdnik Day=\"1\" Name=\"А\">а</Prazdnik>\n</Month>\n",
                 "",
                 {}},
        FileCase{"MonthNumberUnclosed",
                 "<?xml?>\n<R>\n<Month number=\"5\n<Prazdnik Day=\"1\" Name=\"А\">а</Prazdnik>\n</Month>\n",
                 "",
                 {}},
        FileCase{
            "MonthNumbersAsWritten",
            "<?xml?>\n<R>\n<Month number=\"10\">\n<Prazdnik Day=\"0\" Name=\"А\">а</Prazdnik>\n</Month>\n"
            "<Month number=\"x\">\n<Prazdnik Day=\"1\" Name=\"Б\">б</Prazdnik>\n</Month>\n",
            "",
            {{10, 0, "А", "а"}, {0, 1, "Б", "б"}}},
        FileCase{"MissingMonthEndRunsOn",
                 "<?xml?>\n<R>\n<Month number=\"1\">\n<Prazdnik Day=\"1\" Name=\"А\">а</Prazdnik>\n"
                 "<Month number=\"2\">\n<Prazdnik Day=\"2\" Name=\"Б\">б</Prazdnik>\n</Month>\n",
                 "",
                 {{1, 1, "А", "а"}, {1, 2, "Б", "б"}}},
        FileCase{"MonthOnHeaderLineLost",
                 "<?xml?>\n<Month number=\"1\">\n<Prazdnik Day=\"1\" Name=\"А\">а</Prazdnik>\n</Month>\n"
                 "<Month number=\"2\">\n<Prazdnik Day=\"2\" Name=\"Б\">б</Prazdnik>\n</Month>\n",
                 "",
                 {{2, 2, "Б", "б"}}},
        FileCase{"HolidaysOutsideMonthsIgnored",
                 "<?xml?>\n<R>\n<Prazdnik Day=\"1\" Name=\"А\">а</Prazdnik>\n<!-- <Month number=\"6\"> -->\n"
                 "<Prazdnik Day=\"2\" Name=\"Б\">б</Prazdnik>\n",
                 "",
                 {{6, 2, "Б", "б"}}},
        FileCase{"SeveralOnOneDayKeepOrder",
                 "<?xml?>\n<R>\n<Month number=\"9\">\n<Prazdnik Day=\"5\" Name=\"Первый\">1</Prazdnik>\n"
                 "<Prazdnik Day=\"5\" Name=\"Второй\" Favorite=\"1\">2</Prazdnik>\n"
                 "<Prazdnik Day=\"1\" Name=\"Третий\">3</Prazdnik>\n</Month>\n",
                 "",
                 {{9, 5, "Первый", "1"}, {9, 5, "Второй", "2"}, {9, 1, "Третий", "3"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HolidayLoader, ExampleFixtureGivesThreeHolidaysAndTheInfoLine) {
    HolidayDatabase db;
    QString info;
    RecordingReporter reporter;
    ASSERT_EQ(LoadHolidayFile(QStringLiteral(ZOREVIK_FIXTURE_DIR "/example.xml"), db, info, reporter), 1);
    EXPECT_EQ(info, QString::fromUtf8("Автор базы: Составитель. Версия: 1.0"));
    ASSERT_EQ(db.GetSize(), 3);
    EXPECT_EQ(db.GetAt(0)->m_strName, QString::fromUtf8("Пример праздника"));
    EXPECT_EQ(db.GetAt(0)->m_strDescription,
              QString::fromUtf8("Первая строка.\r\n     Вторая строка с отступом."));
    EXPECT_EQ(db.GetAt(0)->m_nFavorite, 1);
    EXPECT_EQ(db.GetAt(1)->m_nDay, 3);
    EXPECT_EQ(db.GetAt(2)->m_nMonth, 2);
    EXPECT_EQ(db.GetAt(2)->m_nDay, 41);
    EXPECT_TRUE(db.GetAt(2)->m_strDescription.isEmpty());
    EXPECT_TRUE(reporter.warnings.empty());
}

TEST(HolidayLoader, LineEndsAndBlankLinesDoNotChangeTheResult) {
    const QString body =
        QStringLiteral("<?xml?>\n\n<R copyright=\"Кто\" database-version=\"1\">\n\n\n"
                       "<Month number=\"1\">\n\n<Prazdnik Day=\"2\" Name=\"А\">а[n]б</Prazdnik>\n"
                       "\n</Month>\n<Month number=\"7\">\n<Prazdnik Day=\"40\" Name=\"Б\">в</Prazdnik>\n"
                       "</Month>");
    QString crlf = body;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QString cr = body;
    cr.replace(u'\n', u'\r');
    Loaded lf, dos, mac;
    LoadBytes(Cp1251(body), lf);
    LoadBytes(Cp1251(crlf), dos);
    LoadBytes(Cp1251(cr), mac);
    for (Loaded* other : {&dos, &mac}) {
        EXPECT_EQ(other->result, 1);
        EXPECT_EQ(other->info, lf.info);
        ASSERT_EQ(other->db.GetSize(), lf.db.GetSize());
        for (int i = 0; i < lf.db.GetSize(); ++i) {
            EXPECT_EQ(other->db.GetAt(i)->m_nMonth, lf.db.GetAt(i)->m_nMonth);
            EXPECT_EQ(other->db.GetAt(i)->m_nDay, lf.db.GetAt(i)->m_nDay);
            EXPECT_EQ(other->db.GetAt(i)->m_strName, lf.db.GetAt(i)->m_strName);
            EXPECT_EQ(other->db.GetAt(i)->m_strDescription, lf.db.GetAt(i)->m_strDescription);
        }
    }
    EXPECT_EQ(lf.info, QString::fromUtf8("Автор базы: Кто. Версия: 1"));
    EXPECT_EQ(lf.db.GetSize(), 2);
}

TEST(HolidayLoader, MissingFileFailsSilentlyAndLeavesEverything) {
    TempFiles files;
    HolidayDatabase db;
    QString info = QStringLiteral("earlier");
    RecordingReporter reporter;
    EXPECT_EQ(LoadHolidayFile(files.Path(QStringLiteral("Prazdniki.xml")), db, info, reporter), 0);
    EXPECT_EQ(LoadHolidayFile(QString(), db, info, reporter), 0);
    EXPECT_EQ(db.GetSize(), 0);
    EXPECT_EQ(info, QStringLiteral("earlier"));
    EXPECT_TRUE(reporter.warnings.empty());
    EXPECT_TRUE(reporter.errors.empty());
}

TEST(HolidayLoader, AppendsWithoutEmptyingTheDatabase) {
    TempFiles files;
    const QString path = files.Write(InMonthOne(R"(<Prazdnik Day="3" Name="А">т</Prazdnik>)"));
    HolidayDatabase db;
    QString info;
    RecordingReporter reporter;
    EXPECT_EQ(LoadHolidayFile(path, db, info, reporter), 1);
    EXPECT_EQ(LoadHolidayFile(path, db, info, reporter), 1);
    EXPECT_EQ(db.GetSize(), 2);
}

TEST(HolidayLoader, OverlongHolidayLineWarnsAndKeepsLoading) {
    // Second physical line of the month: counted as line 4 with CR LF ends.
    const QString longName(3000, u'Я');
    const QByteArray bytes = Cp1251(
        QString::fromUtf8(kHead) + QStringLiteral("<Month number=\"1\">\r\n<Prazdnik Day=\"1\" Name=\"") +
        longName + QStringLiteral("\">т</Prazdnik>\r\n<Prazdnik Day=\"2\" Name=\"") + longName.left(2000) +
        QStringLiteral("\">описание</Prazdnik>\r\n</Month>\r\n"));
    Loaded loaded;
    LoadBytes(bytes, loaded);
    EXPECT_EQ(loaded.result, 1);
    ASSERT_EQ(loaded.reporter.warnings.size(), 1u);
    EXPECT_EQ(loaded.reporter.warnings[0].first,
              QStringLiteral("m_pBuffer overflow in line 4 (line length over 2048 chars)"));
    EXPECT_EQ(loaded.reporter.warnings[0].second, QStringLiteral("Warning !"));
    // The cut-off holiday loses its closing quote, so only the second one stays.
    ASSERT_EQ(loaded.db.GetSize(), 1);
    EXPECT_EQ(loaded.db.GetAt(0)->m_nDay, 2);
    EXPECT_EQ(loaded.db.GetAt(0)->m_strDescription, QString::fromUtf8("описание"));
}

TEST(HolidayLoader, OverlongLineCutAfterTheTagHasNoDescription) {
    const QString longText(3000, u'ж');
    Loaded loaded;
    LoadBytes(Cp1251(QString::fromUtf8(kHead) +
                     QStringLiteral("<Month number=\"1\">\r\n<Prazdnik Day=\"1\" Name=\"А\">") + longText +
                     QStringLiteral("</Prazdnik>\r\n</Month>\r\n")),
              loaded);
    EXPECT_EQ(loaded.reporter.warnings.size(), 1u);
    ASSERT_EQ(loaded.db.GetSize(), 1);
    EXPECT_TRUE(loaded.db.GetAt(0)->m_strDescription.isEmpty());
}

TEST(HolidayLoader, NulInsideALineKeepsTheRestOfIt) {
    QByteArray line = Cp1251(R"(<Prazdnik Day="4" Name="А)");
    line.append('\0');
    line += Cp1251(R"(Б">текст</Prazdnik>)");
    const QByteArray bytes = Cp1251(kHead) + "<Month number=\"1\">\r\n" + line + "\r\n</Month>\r\n";
    Loaded loaded;
    LoadBytes(bytes, loaded);
    ASSERT_EQ(loaded.db.GetSize(), 1);
    EXPECT_EQ(loaded.db.GetAt(0)->m_strName, QString::fromUtf16(u"А\uFFFDБ"));
    EXPECT_EQ(loaded.db.GetAt(0)->m_strDescription, QString::fromUtf8("текст"));
}

// A reporter that runs out of memory while showing the overlong-line warning
// stands in for memory exhausted in the middle of loading.
struct ExhaustedReporter final : HolidayReporter {
    std::vector<QString> errors;
    void Warning(const QString&, const QString&) override { throw std::bad_alloc(); }
    void Error(const QString& text) override { errors.push_back(text); }
};

TEST(HolidayLoader, FailureMidwayReportsXmlErrorAndKeepsEarlierHolidays) {
    const QByteArray bytes =
        Cp1251(QString::fromUtf8(kHead) +
               QStringLiteral("<Month number=\"1\">\r\n<Prazdnik Day=\"1\" Name=\"А\">а</Prazdnik>\r\n") +
               QString(2100, u'x') + QStringLiteral("\r\n<Prazdnik Day=\"2\" Name=\"Б\">б</Prazdnik>\r\n"));
    TempFiles files;
    HolidayDatabase db;
    QString info;
    ExhaustedReporter reporter;
    EXPECT_EQ(LoadHolidayFile(files.Write(bytes), db, info, reporter), 0);
    ASSERT_EQ(reporter.errors.size(), 1u);
    EXPECT_EQ(reporter.errors[0], QStringLiteral("XML parsing error."));
    ASSERT_EQ(db.GetSize(), 1);
    EXPECT_EQ(db.GetAt(0)->m_nDay, 1);
    EXPECT_EQ(info, QString::fromUtf8("Автор базы: Автор. Версия: 2.5"));
}

#ifdef __linux__
TEST(HolidayLoader, ReadErrorReportsXmlError) {
    // Reading a process's own memory file from offset 0 fails with EIO.
    HolidayDatabase db;
    QString info;
    RecordingReporter reporter;
    EXPECT_EQ(LoadHolidayFile(QStringLiteral("/proc/self/mem"), db, info, reporter), 0);
    ASSERT_EQ(reporter.errors.size(), 1u);
    EXPECT_EQ(reporter.errors[0], QStringLiteral("XML parsing error."));
}
#endif

TEST(HolidayLoader, ShippedDatabaseLoadsCleanlyWithAllNineMonths) {
    const QString path = QStringLiteral(ZOREVIK_SHIPPED_HOLIDAYS);
    ASSERT_TRUE(QFileInfo::exists(path)) << path;
    HolidayDatabase db;
    QString info;
    RecordingReporter reporter;
    ASSERT_EQ(LoadHolidayFile(path, db, info, reporter), 1);
    EXPECT_TRUE(reporter.warnings.empty());
    EXPECT_TRUE(reporter.errors.empty());
    EXPECT_TRUE(info.startsWith(QString::fromUtf8("Автор базы: "))) << info;
    EXPECT_GT(info.size(), QString::fromUtf8("Автор базы: ").size());
    std::set<int> months;
    for (int i = 0; i < db.GetSize(); ++i) {
        const CHoliday* h = db.GetAt(i);
        EXPECT_FALSE(h->m_strName.isEmpty());
        EXPECT_GE(h->m_nDay, 1) << h->m_strName;
        EXPECT_LE(h->m_nDay, 41) << h->m_strName;
        months.insert(h->m_nMonth);
    }
    EXPECT_EQ(months, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

} // namespace

namespace {

TEST(HolidayLoaderBadInput, FiftyMegabytesOfGarbageAndHolidays) {
    // Random bytes between well-formed month blocks: every block is still
    // found, and the garbage neither stops nor invents anything.
    QByteArray bytes = Cp1251(kHead);
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    const QByteArray block =
        Cp1251("<Month number=\"4\">\r\n<Prazdnik Day=\"9\" Name=\"Н\">о</Prazdnik>\r\n</Month>\r\n");
    int blocks = 0;
    while (bytes.size() < 50 * 1024 * 1024) {
        QByteArray garbage(4096, '\0');
        for (char& b : garbage) {
            b = static_cast<char>(next());
            if (b == '<')
                b = '>'; // no marker may start inside the garbage
        }
        bytes += "\r\n" + garbage + "\r\n" + block;
        ++blocks;
    }
    Loaded loaded;
    LoadBytes(bytes, loaded);
    EXPECT_EQ(loaded.result, 1);
    EXPECT_TRUE(loaded.reporter.errors.empty());
    ASSERT_EQ(loaded.db.GetSize(), blocks);
    EXPECT_EQ(loaded.db.GetAt(blocks - 1)->m_strName, QString::fromUtf8("Н"));
}

} // namespace
