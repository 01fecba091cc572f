#include "Holiday.h"
#include "HolidayLoader.h"

#include "HolidayTestUtil.h"

#include <QDir>

#include <random>

namespace {

std::unique_ptr<CHoliday> Make(int month, int day, const char* name, int favorite = 0) {
    auto h = std::make_unique<CHoliday>();
    h->m_nMonth = month;
    h->m_nDay = day;
    h->m_strName = QString::fromUtf8(name);
    h->m_nFavorite = favorite;
    return h;
}

TEST(HolidayDatabase, NewRecordIsEmpty) {
    const CHoliday h;
    EXPECT_EQ(h.m_nMonth, 0);
    EXPECT_EQ(h.m_nDay, 0);
    EXPECT_EQ(h.m_nFavorite, 0);
    EXPECT_TRUE(h.m_strName.isEmpty());
    EXPECT_TRUE(h.m_strDescription.isEmpty());
}

TEST(HolidayDatabase, KeepsOrderAndOwnership) {
    HolidayDatabase db;
    EXPECT_EQ(db.GetSize(), 0);
    EXPECT_EQ(db.GetAt(0), nullptr);
    db.Append(Make(1, 1, "a"));
    db.Append(Make(1, 2, "b"));
    ASSERT_EQ(db.GetSize(), 2);
    EXPECT_EQ(db.GetAt(0)->m_strName, QStringLiteral("a"));
    EXPECT_EQ(db.GetAt(1)->m_strName, QStringLiteral("b"));
    EXPECT_EQ(db.GetAt(-1), nullptr);
    EXPECT_EQ(db.GetAt(2), nullptr);
    db.RemoveAll();
    EXPECT_EQ(db.GetSize(), 0);
}

TEST(FindHoliday, EmptyDatabaseFindsNothing) {
    const HolidayDatabase db;
    for (int month = 0; month <= 10; ++month)
        for (int day = 0; day <= 42; ++day)
            EXPECT_EQ(FindHoliday(db, day, month), nullptr);
}

TEST(FindHoliday, FirstInFileOrderWinsAndMonthIsOneBased) {
    HolidayDatabase db;
    db.Append(nullptr); // readers skip empty entries
    db.Append(Make(1, 3, "third of the first month"));
    db.Append(Make(2, 5, "first on 5.2"));
    db.Append(Make(2, 5, "favourite on 5.2", 1));
    db.Append(Make(10, 5, "month ten"));
    db.Append(Make(2, 0, "day zero"));

    struct Case {
        int day, month;
        const char* expected; // nullptr: none
    };
    const Case cases[] = {{5, 2, "first on 5.2"}, {3, 1, "third of the first month"},
                          {3, 0, nullptr},        {3, 2, nullptr},
                          {5, 1, nullptr},        {6, 2, nullptr}};
    for (const Case& c : cases) {
        const CHoliday* found = FindHoliday(db, c.day, c.month);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr) << c.day << "." << c.month;
        } else {
            ASSERT_NE(found, nullptr) << c.day << "." << c.month;
            EXPECT_EQ(found->m_strName, QString::fromUtf8(c.expected));
            EXPECT_EQ(found, db.GetAt(c.day == 5 ? 2 : 1)) << "the stored record itself";
        }
    }
    // Records outside the pages' range are never returned for it.
    for (int month = 1; month <= 9; ++month)
        for (int day = 1; day <= 41; ++day)
            if (const CHoliday* h = FindHoliday(db, day, month)) {
                EXPECT_NE(h->m_nMonth, 10);
                EXPECT_NE(h->m_nDay, 0);
            }
}

TEST(FindHolidayFile, BesideTheExecutableThenInstalledThenBeside) {
    TempFiles files;
    const QString root = files.Path(QString());
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("share/zorevik")));
    const QString bin = QDir(root).filePath(QStringLiteral("bin"));
    const QString beside = QDir(bin).filePath(QStringLiteral("Prazdniki.xml"));
    const QString installed = QDir(root).filePath(QStringLiteral("share/zorevik/Prazdniki.xml"));

    EXPECT_EQ(FindHolidayFile(bin), beside) << "neither exists: the first path";
    files.Write("x", QStringLiteral("share/zorevik/Prazdniki.xml"));
    EXPECT_EQ(QDir::cleanPath(FindHolidayFile(bin)), QDir::cleanPath(installed));
    files.Write("x", QStringLiteral("bin/Prazdniki.xml"));
    EXPECT_EQ(FindHolidayFile(bin), beside);
    EXPECT_TRUE(FindHolidayFile(QString()).isEmpty()) << "never the current directory";
}

} // namespace

namespace {

// The lookup as a plain scan of the list, the first in file order winning.
const CHoliday* ScanFor(const HolidayDatabase& db, int day, int month) {
    for (int i = 0; i < db.GetSize(); ++i) {
        const CHoliday* h = db.GetAt(i);
        if (h != nullptr && h->m_nDay == day && h->m_nMonth == month)
            return h;
    }
    return nullptr;
}

TEST(FindHoliday, TheIndexAnswersAsAPlainScanOfAGeneratedFile) {
    // Several holidays on some days, none on most, a few out of range, and
    // month blocks that come back more than once.
    std::mt19937 random(1717);
    QByteArray text = "<?xml?>\r\n<Prazdniki copyright=\"x\">\r\n";
    int written = 0;
    for (int block = 0; block < 30; ++block) {
        const int month = block % 11; // 0 and 10 as well as 1..9
        text += "<Month number=\"" + QByteArray::number(month) + "\">\r\n";
        for (int i = 0; i < 12; ++i) {
            const int day = int(random() % 44) - 1; // -1..42
            if (random() % 3 == 0)
                continue;
            text += "<Prazdnik Day=\"" + QByteArray::number(day) + "\" Name=\"h" +
                    QByteArray::number(written++) + "\">d</Prazdnik>\r\n";
        }
        text += "</Month>\r\n";
    }
    TempFiles files;
    HolidayDatabase db;
    QString info;
    RecordingReporter reporter;
    ASSERT_EQ(LoadHolidayFile(files.Write(text), db, info, reporter), 1);
    ASSERT_GT(db.GetSize(), 200);

    int found = 0, shared = 0;
    for (int month = -1; month <= 11; ++month) {
        for (int day = -2; day <= 43; ++day) {
            const CHoliday* expected = ScanFor(db, day, month);
            EXPECT_EQ(FindHoliday(db, day, month), expected) << month << "/" << day;
            found += expected != nullptr;
            int onDay = 0;
            for (int i = 0; i < db.GetSize(); ++i)
                onDay += db.GetAt(i)->m_nDay == day && db.GetAt(i)->m_nMonth == month;
            shared += onDay > 1;
        }
    }
    EXPECT_GT(shared, 10) << "the file must put several holidays on some days";
    EXPECT_LT(found, 9 * 41) << "and none on others";

    // Appending after the index was built still finds the new record.
    auto late = std::make_unique<CHoliday>();
    late->m_nMonth = 5;
    late->m_nDay = 40;
    const CHoliday* latePtr = late.get();
    const CHoliday* before = FindHoliday(db, 40, 5);
    db.Append(std::move(late));
    EXPECT_EQ(FindHoliday(db, 40, 5), before != nullptr ? before : latePtr);
}

} // namespace
