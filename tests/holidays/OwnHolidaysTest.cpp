// The user's own holidays: where each kind falls, how the book merges them
// with the shipped ones, and a store that loses nothing whatever the disk does.
#include "HolidayBook.h"
#include "OwnHoliday.h"
#include "OwnHolidayStore.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// The mounts some cases make are root's on Linux; Windows has none of them.
bool CanMount() {
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}

std::unique_ptr<COwnHoliday> Own(OwnHolidayKind kind, int month, int day, const char* name, int firstYear = 0,
                                 int favourite = 0) {
    auto h = std::make_unique<COwnHoliday>();
    h->m_kind = kind;
    h->m_nDateMonth = month;
    h->m_nDateDay = day;
    h->m_strName = QString::fromUtf8(name);
    h->m_nFirstYear = firstYear;
    h->m_nFavorite = favourite;
    return h;
}

std::unique_ptr<CHoliday> Shipped(int month, int day, const char* name, int favourite = 0) {
    auto h = std::make_unique<CHoliday>();
    h->m_nMonth = month;
    h->m_nDay = day;
    h->m_strName = QString::fromUtf8(name);
    h->m_nFavorite = favourite;
    return h;
}

bool IsSacred(int slavicYear) {
    SlavicDate s;
    s.year = slavicYear;
    FillMonthLayout(s);
    return s.yearImage == 15;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Unmounts at the end of the scope, also when an assertion ends the test early.
struct Mounted {
    QString path;
    ~Mounted() { std::system(QStringLiteral("umount '%1'").arg(path).toLocal8Bit().constData()); }
};

} // namespace

// ---- Where the two kinds fall ----

TEST(OwnHolidayPlacement, SlavicDayFortyOneOfAShortMonthFallsOnlyInSacredYears) {
    const auto odd = Own(OwnHolidayKind::Slavic, 2, 41, "41 Айлетъ");
    const auto full = Own(OwnHolidayKind::Slavic, 1, 41, "41 Рамхатъ");
    for (int year = kFirstSupportedYear; year <= kLastSupportedYear; ++year) {
        EXPECT_EQ(OwnHolidayDaysInLeto(*odd, year).size(), IsSacred(year) ? 1u : 0u) << year;
        ASSERT_EQ(OwnHolidayDaysInLeto(*full, year).size(), 1u) << year;
        EXPECT_EQ(OwnHolidayDaysInLeto(*full, year)[0].day, 41);
    }
    // Outside the supported years nothing falls.
    EXPECT_TRUE(OwnHolidayDaysInLeto(*full, kFirstSupportedYear - 1).empty());
    EXPECT_TRUE(OwnHolidayDaysInLeto(*full, kLastSupportedYear + 1).empty());
}

TEST(OwnHolidayPlacement, GregorianDateFallsOnItsDayEveryYearAndLeapDayOnFirstOfMarch) {
    struct Case {
        const char* name;
        int month, day;
    };
    for (const Case c : {Case{"1 января", 1, 1}, Case{"29 февраля", 2, 29}, Case{"22 сентября", 9, 22},
                         Case{"31 декабря", 12, 31}}) {
        const auto h = Own(OwnHolidayKind::Gregorian, c.month, c.day, c.name);
        int total = 0;
        for (int year = kFirstSupportedYear; year <= kLastSupportedYear; ++year) {
            for (const SlavicDate& s : OwnHolidayDaysInLeto(*h, year)) {
                ++total;
                GregorianDate g;
                ASSERT_EQ(ToGregorianDate(s.day, s.month, s.year, g), SlavicToGregorian::Ok);
                const bool leap = DaysInGregorianMonth(1, g.year) == 29;
                if (c.month == 2 && c.day == 29 && !leap) {
                    EXPECT_EQ(g.month * 100 + g.day, 301) << c.name << " " << g.year;
                } else {
                    EXPECT_EQ(g.month * 100 + g.day, c.month * 100 + c.day) << c.name << " " << g.year;
                }
                EXPECT_TRUE(OwnHolidayFallsOn(*h, s, g));
            }
        }
        // Every Gregorian year whose date lies in the supported range gives one day,
        // however the Лета split them.
        int years = 0;
        for (int year = 1868; year <= 2157; ++year) {
            const SlavicDate s = ToSlavicDate(OwnHolidayDateIn(*h, year));
            years += s.year >= kFirstSupportedYear && s.year <= kLastSupportedYear ? 1 : 0;
        }
        EXPECT_EQ(total, years) << c.name;
    }
}

TEST(OwnHolidayPlacement, RangeEndsAndTheFirstOfMarchStandIn) {
    const auto leap = Own(OwnHolidayKind::Gregorian, 2, 29, "високосный");
    EXPECT_TRUE(SameGregorianDay(OwnHolidayDateIn(*leap, 2027), GregorianDate(1, 3, 2027, 0)));
    EXPECT_TRUE(SameGregorianDay(OwnHolidayDateIn(*leap, 2028), GregorianDate(29, 2, 2028, 0)));
    // The first supported Лето begins on the evening of 22 September 1868: that
    // daytime belongs to the Лето before, so a 22 September holiday first falls in 1869.
    const auto first = Own(OwnHolidayKind::Gregorian, 9, 22, "22 сентября");
    const SlavicDate before = ToSlavicDate(GregorianDate(22, 9, 1868, 0));
    EXPECT_LT(before.year, kFirstSupportedYear);
    for (const SlavicDate& s : OwnHolidayDaysInLeto(*first, kFirstSupportedYear)) {
        GregorianDate g;
        ToGregorianDate(s.day, s.month, s.year, g);
        EXPECT_EQ(g.year, 1869);
    }
    EXPECT_TRUE(OwnHolidayDaysInLeto(*first, kFirstSupportedYear - 1).empty());
    EXPECT_TRUE(OwnHolidayDaysInLeto(*first, kLastSupportedYear + 1).empty());
}

TEST(OwnHolidayPlacement, YearsTurned) {
    const auto birthday = Own(OwnHolidayKind::Gregorian, 5, 14, "День рождения", 1990);
    EXPECT_EQ(OwnHolidayYears(*birthday, 7534, 2026), 36);
    EXPECT_EQ(OwnHolidayYears(*birthday, 7498, 1990), 0);
    const auto nameDay = Own(OwnHolidayKind::Slavic, 3, 5, "Именины", 7500);
    EXPECT_EQ(OwnHolidayYears(*nameDay, 7534, 2026), 34);
    EXPECT_EQ(OwnHolidayYears(*Own(OwnHolidayKind::Slavic, 3, 5, "без года"), 7534, 2026), 0);
    struct Case {
        int years;
        const char* text;
    };
    for (const Case c :
         {Case{1, "1 год"}, Case{2, "2 года"}, Case{4, "4 года"}, Case{5, "5 лет"}, Case{11, "11 лет"},
          Case{12, "12 лет"}, Case{14, "14 лет"}, Case{21, "21 год"}, Case{22, "22 года"}, Case{36, "36 лет"},
          Case{111, "111 лет"}, Case{101, "101 год"}}) {
        EXPECT_EQ(YearsText(c.years), QString::fromUtf8(c.text));
    }
}

TEST(OwnHolidayCheck, SaysWhatIsWrongFieldByField) {
    struct Case {
        const char* label;
        OwnHolidayKind kind;
        int month, day, firstYear;
        const char* name;
        bool dateBad, yearBad, nameBad;
    };
    const Case cases[] = {
        {"good slavic", OwnHolidayKind::Slavic, 9, 41, 7500, "Имя", false, false, false},
        {"good gregorian leap day", OwnHolidayKind::Gregorian, 2, 29, 1990, "Имя", false, false, false},
        {"no name", OwnHolidayKind::Slavic, 1, 1, 0, "   ", false, false, true},
        {"slavic day 42", OwnHolidayKind::Slavic, 1, 42, 0, "Имя", true, false, false},
        {"slavic month 10", OwnHolidayKind::Slavic, 10, 1, 0, "Имя", true, false, false},
        {"30 February", OwnHolidayKind::Gregorian, 2, 30, 0, "Имя", true, false, false},
        {"31 April", OwnHolidayKind::Gregorian, 4, 31, 0, "Имя", true, false, false},
        {"gregorian year too early", OwnHolidayKind::Gregorian, 1, 1, 999, "Имя", false, true, false},
        {"gregorian year too late", OwnHolidayKind::Gregorian, 1, 1, 2157, "Имя", false, true, false},
        {"a gregorian year as a Лето", OwnHolidayKind::Slavic, 1, 1, 1990, "Имя", false, true, false},
    };
    for (const Case& c : cases) {
        auto h = Own(c.kind, c.month, c.day, c.name, c.firstYear);
        const OwnHolidayProblems p = CheckOwnHoliday(*h);
        EXPECT_EQ(!p.date.isEmpty(), c.dateBad) << c.label;
        EXPECT_EQ(!p.firstYear.isEmpty(), c.yearBad) << c.label;
        EXPECT_EQ(!p.name.isEmpty(), c.nameBad) << c.label;
        EXPECT_EQ(p.ok(), !c.dateBad && !c.yearBad && !c.nameBad) << c.label;
    }
}

// ---- The book ----

class BookTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Append(Shipped(1, 3, "первый 3.1"));
        db.Append(Shipped(1, 3, "второй 3.1", 1));
        db.Append(Shipped(2, 5, "5.2", 1));
        db.BuildIndex();
        book.SetShipped(&db);
    }
    static SlavicDate Day(int day, int month0, int year = 7535) {
        SlavicDate s;
        s.day = day;
        s.month = month0;
        s.year = year;
        return s;
    }
    std::vector<QString> Names(const SlavicDate& s) const {
        std::vector<QString> names;
        for (const CHoliday* h : book.DayHolidays(s)) {
            names.push_back(h->m_strName);
        }
        return names;
    }
    HolidayDatabase db;
    HolidayBook book;
};

TEST_F(BookTest, WithNothingOfTheUsersItAnswersAsTheDatabase) {
    for (int m = 0; m < 9; ++m) {
        for (int d = 1; d <= 41; ++d) {
            const SlavicDate s = Day(d, m);
            GregorianDate g;
            ToGregorianDate(d, m, s.year, g);
            EXPECT_EQ(book.FirstOfDay(s, g), FindHoliday(db, d, m + 1));
            const CHoliday* first = FindHoliday(db, d, m + 1);
            EXPECT_EQ(book.DayHasFavourite(s, g), first && first->m_nFavorite != 0);
        }
    }
    // The second holiday of 3.1 is a favourite, but the first one decides.
    EXPECT_FALSE(book.DayHasFavourite(Day(3, 0), GregorianDate()));
    EXPECT_EQ(Names(Day(3, 0)),
              (std::vector<QString>{QStringLiteral("первый 3.1"), QStringLiteral("второй 3.1")}));
}

TEST_F(BookTest, OwnOnesFollowTheShippedOnesOfTheirDayAndHiddenOnesGo) {
    book.AddOwn(Own(OwnHolidayKind::Slavic, 1, 3, "своё 3.1", 0, 1));
    // The Gregorian date of 3 Рамхатъ 7535 this Лето.
    GregorianDate g;
    ASSERT_EQ(ToGregorianDate(3, 0, 7535, g), SlavicToGregorian::Ok);
    book.AddOwn(Own(OwnHolidayKind::Gregorian, g.month, g.day, "по паспорту"));
    EXPECT_EQ(Names(Day(3, 0)),
              (std::vector<QString>{QStringLiteral("первый 3.1"), QStringLiteral("второй 3.1"),
                                    QStringLiteral("своё 3.1"), QStringLiteral("по паспорту")}));
    // In a Лето where 3 Рамхатъ is another Gregorian date the Gregorian one is
    // elsewhere; the Slavic one stays.
    int other = 7536;
    for (GregorianDate o; ToGregorianDate(3, 0, other, o) == SlavicToGregorian::Ok && o.day == g.day;) {
        ++other;
    }
    EXPECT_EQ(Names(Day(3, 0, other)).size(), 3u);
    EXPECT_TRUE(book.DayHasFavourite(Day(3, 0), g));

    book.SetHidden(db.GetAt(0), true);
    EXPECT_TRUE(book.IsHidden(db.GetAt(0)));
    EXPECT_EQ(book.FirstOfDay(Day(3, 0), g)->m_strName, QStringLiteral("второй 3.1"));
    // Hiding keeps the day's favourite mark to what is shown: now the favourite is first.
    book.SetHidden(db.GetAt(0), false);
    EXPECT_EQ(book.FirstOfDay(Day(3, 0), g), db.GetAt(0));
}

TEST_F(BookTest, LeapDayOwnOnesJoinTheFirstOfMarchInOrderOfAdding) {
    book.AddOwn(Own(OwnHolidayKind::Gregorian, 3, 1, "первое марта"));
    book.AddOwn(Own(OwnHolidayKind::Gregorian, 2, 29, "високосный"));
    book.AddOwn(Own(OwnHolidayKind::Gregorian, 3, 1, "ещё первое марта"));
    std::vector<const CHoliday*> out;
    const GregorianDate march(1, 3, 2027, 0);
    book.DayHolidays(ToSlavicDate(march), march, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1]->m_strName, QStringLiteral("високосный"));
    const GregorianDate leapMarch(1, 3, 2028, 0);
    book.DayHolidays(ToSlavicDate(leapMarch), leapMarch, out);
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(BookTest, EditsAreFoundByTheSearchAtOnce) {
    const COwnHoliday* own = book.AddOwn(Own(OwnHolidayKind::Slavic, 4, 4, "Ёлка у бабушки"));
    EXPECT_TRUE(HolidayMatches(*own, HolidaySearchWords(QStringLiteral("елка"))));
    COwnHoliday edited = *own;
    edited.m_strName = QStringLiteral("Пироги");
    ASSERT_TRUE(book.ReplaceOwn(edited));
    EXPECT_FALSE(HolidayMatches(*book.OwnAt(0), HolidaySearchWords(QStringLiteral("елка"))));
    EXPECT_TRUE(HolidayMatches(*book.OwnAt(0), HolidaySearchWords(QStringLiteral("пирог"))));
    EXPECT_TRUE(book.RemoveOwn(book.OwnAt(0)));
    EXPECT_EQ(book.OwnCount(), 0);
}

TEST_F(BookTest, GregorianOnesAreListedWhereTheyFallInTheReferenceYear) {
    book.SetReferenceYear(2027);
    const COwnHoliday* own = book.AddOwn(Own(OwnHolidayKind::Gregorian, 1, 3, "3 января"));
    const SlavicDate s = ToSlavicDate(GregorianDate(3, 1, 2027, 0));
    EXPECT_EQ(own->m_nMonth, s.month + 1);
    EXPECT_EQ(own->m_nDay, s.day);
    book.SetReferenceYear(2030);
    EXPECT_EQ(own->m_nDay, ToSlavicDate(GregorianDate(3, 1, 2030, 0)).day);
}

// ---- The file ----

class StoreTest : public ::testing::Test {
protected:
    QString Path() const { return OwnHolidayFileIn(dir.path()); }
    static void Fill(HolidayBook& book) {
        auto a = Own(OwnHolidayKind::Slavic, 3, 12, "Именины \"Светы\" & <друзей>", 7500, 1);
        a->m_strDescription = QStringLiteral("Первая строка.\r\nВторая — с «кавычками».");
        book.AddOwn(std::move(a));
        book.AddOwn(Own(OwnHolidayKind::Gregorian, 2, 29, "Високосный 😀 漢字 Ǆ ő ", 1992));
    }
    static void ExpectSame(const HolidayBook& a, const HolidayBook& b) {
        ASSERT_EQ(a.OwnCount(), b.OwnCount());
        for (int i = 0; i < a.OwnCount(); ++i) {
            EXPECT_TRUE(SameOwnHoliday(*a.OwnAt(i), *b.OwnAt(i))) << i;
            EXPECT_EQ(a.OwnAt(i)->m_strId, b.OwnAt(i)->m_strId);
        }
        EXPECT_EQ(a.HiddenKeys(), b.HiddenKeys());
    }
    QTemporaryDir dir;
};

TEST_F(StoreTest, WritesAndReadsBackEveryCharacterWithTheOldFileAsBackup) {
    HolidayBook book;
    Fill(book);
    CHoliday shipped;
    shipped.m_nMonth = 1;
    shipped.m_nDay = 3;
    shipped.m_strName = QStringLiteral("скрытый");
    HolidayDatabase db;
    db.Append(std::make_unique<CHoliday>(shipped));
    book.SetShipped(&db);
    book.SetHidden(db.GetAt(0), true);
    COwnHolidayStore store(Path());
    ASSERT_EQ(store.Save(book), QString());
    const QByteArray first = ReadAll(Path());
    EXPECT_TRUE(first.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(first.contains("😀"));

    HolidayBook read;
    read.SetShipped(&db);
    COwnHolidayStore again(Path());
    EXPECT_EQ(again.Load(read), QString());
    ExpectSame(book, read);
    EXPECT_TRUE(read.IsHidden(db.GetAt(0)));
    EXPECT_EQ(read.OwnAt(0)->m_strDescription, book.OwnAt(0)->m_strDescription);

    read.AddOwn(Own(OwnHolidayKind::Slavic, 1, 1, "ещё один"));
    ASSERT_EQ(again.Save(read), QString());
    EXPECT_EQ(ReadAll(Path() + QStringLiteral(".bak")), first);
    EXPECT_FALSE(QFileInfo::exists(Path() + QStringLiteral(".lock")));
}

TEST_F(StoreTest, NewerVersionsFieldsAreKept) {
    WriteAll(Path(), QByteArrayLiteral(
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<MoiPrazdniki format=\"3\" owner=\"Маша\">\n"
                         "  <Prazdnik id=\"a1\" kind=\"slavic\" month=\"2\" day=\"7\" colour=\"#ff0000\">\n"
                         "    <Name>Праздник</Name>\n"
                         "    <Reminder days=\"2\"><Note>за два дня</Note></Reminder>\n"
                         "  </Prazdnik>\n"
                         "  <Groups><Group name=\"Семья\"/></Groups>\n"
                         "</MoiPrazdniki>\n"));
    HolidayBook book;
    COwnHolidayStore store(Path());
    EXPECT_EQ(store.Load(book), QString());
    ASSERT_EQ(book.OwnCount(), 1);
    book.AddOwn(Own(OwnHolidayKind::Gregorian, 1, 2, "новый"));
    ASSERT_EQ(store.Save(book), QString());
    const QByteArray written = ReadAll(Path());
    for (const char* kept : {"format=\"3\"", "owner=\"Маша\"", "colour=\"#ff0000\"", "<Reminder days=\"2\">",
                             "<Note>за два дня</Note>", "<Group name=\"Семья\"/>"}) {
        EXPECT_TRUE(written.contains(kept)) << kept << "\n" << written.constData();
    }
    OwnHolidayFile file;
    ASSERT_TRUE(ParseOwnHolidays(written, file));
    EXPECT_EQ(file.holidays.size(), 2u);
}

TEST_F(StoreTest, DamagedFileIsToldOnceMovedAsideAndWhatWasReadIsKept) {
    const QByteArray damaged =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<MoiPrazdniki format=\"1\">\n"
                          "  <Prazdnik id=\"a\" kind=\"slavic\" month=\"1\" day=\"2\">\n"
                          "    <Name>Целый</Name>\n"
                          "  </Prazdnik>\n"
                          "  <Prazdnik id=\"b\" kind=\"slav");
    WriteAll(Path(), damaged);
    HolidayBook book;
    COwnHolidayStore store(Path());
    const QString told = store.Load(book);
    EXPECT_TRUE(told.contains(QStringLiteral("повреждён"))) << told.toStdString();
    ASSERT_EQ(book.OwnCount(), 1);
    EXPECT_EQ(book.OwnAt(0)->m_strName, QStringLiteral("Целый"));
    ASSERT_FALSE(store.MovedAside().isEmpty());
    EXPECT_EQ(ReadAll(store.MovedAside()), damaged);
    EXPECT_TRUE(store.Unsaved()); // what was read goes into a fresh file
    ASSERT_EQ(store.Save(book), QString());
    EXPECT_EQ(ReadAll(store.MovedAside()), damaged);

    // The next start reads the fresh file without a word; a second damaged
    // file goes aside under another name.
    HolidayBook next;
    COwnHolidayStore nextStore(Path());
    EXPECT_EQ(nextStore.Load(next), QString());
    EXPECT_EQ(next.OwnCount(), 1);
    WriteAll(Path(), "not xml at all");
    HolidayBook third;
    COwnHolidayStore thirdStore(Path());
    EXPECT_FALSE(thirdStore.Load(third).isEmpty());
    EXPECT_NE(thirdStore.MovedAside(), store.MovedAside());
    EXPECT_EQ(ReadAll(store.MovedAside()), damaged);
    EXPECT_EQ(ReadAll(thirdStore.MovedAside()), QByteArray("not xml at all"));
}

TEST_F(StoreTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    if (!CanMount()) {
        GTEST_SKIP() << "needs a read-only mount";
    }
    const QString ro = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(ro);
    const QString path = OwnHolidayFileIn(ro);
    WriteAll(path, "<MoiPrazdniki><Prazdnik");
    if (std::system(QStringLiteral("mount --bind '%1' '%1' && mount -o remount,bind,ro '%1'")
                        .arg(ro)
                        .toLocal8Bit()
                        .constData()) != 0) {
        GTEST_SKIP() << "cannot mount";
    }
    {
        const Mounted guard{ro};
        HolidayBook book;
        COwnHolidayStore store(path);
        EXPECT_FALSE(store.Load(book).isEmpty());
        book.AddOwn(Own(OwnHolidayKind::Slavic, 1, 1, "новый"));
        EXPECT_FALSE(store.Save(book).isEmpty());
        EXPECT_TRUE(store.Unsaved());
    }
    EXPECT_EQ(ReadAll(path), QByteArray("<MoiPrazdniki><Prazdnik"));
}

// The writes that fail: each says its cause, leaves the last good file as it
// was, and succeeds once the cause is gone.
TEST_F(StoreTest, FailedWritesSayWhyAndLoseNothing) {
    if (!CanMount()) {
        GTEST_SKIP() << "needs mounts of a small and of a read-only tmpfs";
    }
    struct Case {
        const char* label;
        const char* options; // of the tmpfs
        const char* cause;
    };
    for (const Case c : {Case{"full disk", "size=16k", "На диске нет места"},
                         Case{"read-only folder", "size=1m", "только для чтения"}}) {
        const QString mount = dir.filePath(QString::fromUtf8(c.label));
        QDir().mkpath(mount);
        if (std::system(QStringLiteral("mount -t tmpfs -o %1 tmpfs '%2'")
                            .arg(QString::fromUtf8(c.options), mount)
                            .toLocal8Bit()
                            .constData()) != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs";
        }
        const Mounted guard{mount};
        const QString path = OwnHolidayFileIn(mount);
        HolidayBook book;
        Fill(book);
        COwnHolidayStore store(path);
        ASSERT_EQ(store.Save(book), QString()) << c.label;
        const QByteArray good = ReadAll(path);
        if (QString::fromUtf8(c.label) == QStringLiteral("full disk")) {
            for (int i = 0; i < 400; ++i) {
                auto h = Own(OwnHolidayKind::Slavic, 1 + i % 9, 1 + i % 40, "праздник с длинным названием");
                h->m_strDescription = QString(40, QChar(0x0416));
                book.AddOwn(std::move(h));
            }
        } else {
            book.AddOwn(Own(OwnHolidayKind::Slavic, 1, 1, "ещё"));
            std::system(QStringLiteral("mount -o remount,ro '%1'").arg(mount).toLocal8Bit().constData());
        }
        const QString error = store.Save(book);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.cause))) << c.label << ": " << error.toStdString();
        EXPECT_TRUE(store.Unsaved()) << c.label;
        EXPECT_EQ(ReadAll(path), good) << c.label;
        HolidayBook reread;
        COwnHolidayStore rereadStore(path);
        EXPECT_EQ(rereadStore.Load(reread), QString()) << c.label;
        EXPECT_EQ(reread.OwnCount(), 2) << c.label;

        // The cause gone, the next write takes everything.
        std::system(QStringLiteral("mount -o remount,rw,size=4m '%1'").arg(mount).toLocal8Bit().constData());
        EXPECT_EQ(store.Save(book), QString()) << c.label;
        EXPECT_FALSE(store.Unsaved());
        HolidayBook after;
        COwnHolidayStore afterStore(path);
        afterStore.Load(after);
        EXPECT_EQ(after.OwnCount(), book.OwnCount()) << c.label;
    }
}

TEST_F(StoreTest, AWriteWaitsForNoOneElsesLock) {
    QLockFile other(Path() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    const QString error = WriteWithBackup(Path(), "x", 50);
    EXPECT_TRUE(error.contains(QStringLiteral("другая копия"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path()));
    other.unlock();
    EXPECT_EQ(WriteWithBackup(Path(), "x", 50), QString());
    EXPECT_EQ(ReadAll(Path()), QByteArray("x"));
}

TEST_F(StoreTest, ImportAddsOnlyWhatIsNew) {
    HolidayBook book;
    Fill(book);
    OwnHolidayFile exported;
    ASSERT_TRUE(ParseOwnHolidays(SerializeOwnHolidays(book, OwnHolidayFile()), exported));
    exported.holidays.push_back(Own(OwnHolidayKind::Gregorian, 7, 7, "новый"));
    // Same id as an entry already there, but another holiday: it gets an id of its own.
    exported.holidays.push_back(Own(OwnHolidayKind::Slavic, 8, 8, "другой"));
    exported.holidays.back()->m_strId = book.OwnAt(0)->m_strId;
    EXPECT_EQ(MergeOwnHolidays(book, exported), 2);
    EXPECT_EQ(book.OwnCount(), 4);
    EXPECT_NE(book.OwnAt(3)->m_strId, book.OwnAt(0)->m_strId);
    OwnHolidayFile twice;
    ASSERT_TRUE(ParseOwnHolidays(SerializeOwnHolidays(book, OwnHolidayFile()), twice));
    EXPECT_EQ(MergeOwnHolidays(book, twice), 0);
    // Not a file of own holidays at all.
    OwnHolidayFile wrong;
    EXPECT_FALSE(ParseOwnHolidays("<Prazdniki copyright=\"x\"/>", wrong));
}
