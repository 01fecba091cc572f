// The texts we ship beside the program, read as a reader of the program meets
// them: the holiday file as the loader gives it, the help page as its bytes.
#include "CalendarDetail.h"
#include "HolidayLoader.h"
#include "Tables.h"
#include "Vocabulary.h"

#include "HolidayTestUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <set>

namespace {

struct Shipped {
    HolidayDatabase db;
    QString info;
    RecordingReporter reporter;
    int result = -1;
    Shipped() { result = LoadHolidayFile(QStringLiteral(ZOREVIK_SHIPPED_HOLIDAYS), db, info, reporter); }
};

QString U(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString HelpPage() {
    QFile file(QStringLiteral(ZOREVIK_HELP_PAGE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ZOREVIK_HELP_PAGE;
    QStringDecoder decoder("windows-1251");
    return decoder.decode(file.readAll());
}

// Text of a page without its tags, as the help window shows it.
QString PlainText(QString html) {
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html;
}

// The first sentence of a description: up to the first full stop, question or
// exclamation mark that ends a sentence, or to the first line break.
QString OpeningSentence(const QString& description) {
    static const QRegularExpression end(QStringLiteral("[.!?](\\s|$)|\\r\\n"));
    const QRegularExpressionMatch m = end.match(description);
    return (m.hasMatch() ? description.left(m.capturedStart() + 1) : description).trimmed();
}

TEST(ShippedHolidays, EveryHolidayHasADescriptionOfItsOwn) {
    const Shipped s;
    ASSERT_EQ(s.result, 1);
    EXPECT_TRUE(s.reporter.warnings.empty());
    EXPECT_TRUE(s.reporter.errors.empty());
    ASSERT_GT(s.db.GetSize(), 0);
    std::map<QString, QStringList> openings;
    std::set<QString> descriptions;
    std::vector<qsizetype> lengths;
    for (int i = 0; i < s.db.GetSize(); ++i) {
        const CHoliday* h = s.db.GetAt(i);
        EXPECT_FALSE(h->m_strDescription.trimmed().isEmpty()) << h->m_strName;
        EXPECT_TRUE(descriptions.insert(h->m_strDescription).second)
            << "a copied description: " << h->m_strName;
        openings[OpeningSentence(h->m_strDescription)].append(h->m_strName);
        lengths.push_back(h->m_strDescription.size());
        // Plain text only: the popup and the list show it as it stands.
        EXPECT_FALSE(h->m_strDescription.contains(QLatin1Char('<'))) << h->m_strName;
        EXPECT_FALSE(h->m_strDescription.contains(QLatin1Char('&'))) << h->m_strName;
        EXPECT_FALSE(h->m_strDescription.contains(QStringLiteral("[n]"))) << h->m_strName;
    }
    for (const auto& [sentence, names] : openings) {
        EXPECT_LE(names.size(), 3) << sentence << " opens " << names.join(QStringLiteral(", "));
    }
    std::sort(lengths.begin(), lengths.end());
    EXPECT_GE(lengths[lengths.size() / 2], 250) << "the median description is thin";
}

TEST(ShippedHolidays, DaysExistInTheirMonthAndAGreatHolidayComesFirst) {
    const Shipped s;
    ASSERT_EQ(s.result, 1);
    std::map<std::pair<int, int>, std::vector<const CHoliday*>> byDay;
    std::set<int> months;
    for (int i = 0; i < s.db.GetSize(); ++i) {
        const CHoliday* h = s.db.GetAt(i);
        months.insert(h->m_nMonth);
        // Even months have 41 days only in the sacred year: a holiday on their
        // day 41 would be missing from fifteen years of sixteen.
        const int length = h->m_nMonth % 2 == 1 ? 41 : 40;
        EXPECT_GE(h->m_nDay, 1) << h->m_strName;
        EXPECT_LE(h->m_nDay, length) << h->m_strName;
        byDay[{h->m_nMonth, h->m_nDay}].push_back(h);
    }
    EXPECT_EQ(months, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (const auto& [day, holidays] : byDay) {
        const bool anyFavorite = std::any_of(holidays.begin(), holidays.end(),
                                             [](const CHoliday* h) { return h->m_nFavorite != 0; });
        if (anyFavorite) {
            // FindHoliday gives the first one of the day to the grid and the popup.
            EXPECT_NE(holidays.front()->m_nFavorite, 0)
                << day.second << "." << day.first << ": " << holidays.front()->m_strName;
        }
    }
}

// A holiday that names a chertog's patron god in the form "Праздник Бога X"
// (or Богини, Богородицы) stands on the first day of that chertog, and the
// beginning and end of a fast stand on the fast's days.
TEST(ShippedHolidays, GodsDaysAndFastsAgreeWithTheTables) {
    const Shipped s;
    ASSERT_EQ(s.result, 1);
    std::map<QString, std::pair<int, int>> chertogStart; // god -> (month, day)
    for (int c = 0; c < kChertogCount; ++c) {
        const auto start = calendar_detail::kDecoded.chertogStart[c];
        chertogStart[U(kPatronGodNames[c])] = {start.month, start.day};
    }
    const QRegularExpression godDay(QStringLiteral("^Праздник (?:Бога|Богини|Богородицы) (\\S+)"));
    int gods = 0;
    for (int i = 0; i < s.db.GetSize(); ++i) {
        const CHoliday* h = s.db.GetAt(i);
        const QRegularExpressionMatch m = godDay.match(h->m_strName);
        if (!m.hasMatch()) {
            continue;
        }
        for (const auto& [god, start] : chertogStart) {
            // The god's name stands declined in the holiday's name: Рамхата, Макоши.
            const bool soft = god.endsWith(QStringLiteral("а")) || god.endsWith(QStringLiteral("ь"));
            if (m.captured(1).startsWith(soft ? god.left(god.size() - 1) : god)) {
                ++gods;
                EXPECT_EQ(std::make_pair(h->m_nMonth, h->m_nDay), start) << h->m_strName;
            }
        }
    }
    EXPECT_GE(gods, 8);
    const QString fasts[] = {QString(),
                             QStringLiteral("Святого"),
                             QStringLiteral("Даждьбожьего"),
                             QStringLiteral("Чистого"),
                             QStringLiteral("Великого"),
                             QStringLiteral("Светлого")};
    for (int i = 0; i < s.db.GetSize(); ++i) {
        const CHoliday* h = s.db.GetAt(i);
        for (int f = 1; f <= 5; ++f) {
            const QString fast = fasts[f] + QStringLiteral(" ПОСТа");
            if (h->m_strName == QStringLiteral("Начало ") + fast ||
                h->m_strName == QStringLiteral("Окончание ") + fast) {
                const bool first = h->m_strName.startsWith(QStringLiteral("Начало"));
                int month = -1;
                for (int m = 0; m < kSlavicMonthCount; ++m) {
                    if (kPostOfMonth[m] == f &&
                        (first ? m == 0 || kPostOfMonth[m - 1] != f : m == 8 || kPostOfMonth[m + 1] != f)) {
                        month = m;
                    }
                }
                ASSERT_GE(month, 0) << h->m_strName;
                EXPECT_EQ(h->m_nMonth, month + 1) << h->m_strName;
                EXPECT_EQ(h->m_nDay, kPostRanges[month][first ? 0 : 1]) << h->m_strName;
            }
        }
    }
}

// Words that the name tables write without ё are written so in prose too, and
// every other word is spelt one way only (all/everything excepted: «все» and
// «всё» are different words).
void ExpectOneSpellingPerWord(const QString& text, const char* what) {
    static const QRegularExpression word(QStringLiteral("[А-Яа-яЁё]+"));
    std::set<QString> words;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        words.insert(it.next().captured().toLower());
    }
    static const QStringList tableStems = {
        QStringLiteral("чёрн"), QStringLiteral("жёлт"), QStringLiteral("зелён"), QStringLiteral("звёздн"),
        QStringLiteral("орёл"), QStringLiteral("пёс"),  QStringLiteral("конём")};
    for (const QString& w : words) {
        for (const QString& stem : tableStems) {
            EXPECT_FALSE(w.startsWith(stem)) << what << ": " << w << " (the tables write it without ё)";
        }
        if (!w.contains(QChar(0x0451)) || w == QStringLiteral("всё")) {
            continue;
        }
        QString plain = w;
        plain.replace(QChar(0x0451), QChar(0x0435));
        EXPECT_EQ(words.count(plain), 0u) << what << ": both " << w << " and " << plain;
    }
}

TEST(ShippedTexts, HolidayFileAndHelpPageSpellEachWordOneWay) {
    const Shipped s;
    ASSERT_EQ(s.result, 1);
    QString holidays;
    for (int i = 0; i < s.db.GetSize(); ++i) {
        holidays += s.db.GetAt(i)->m_strName + QLatin1Char('\n') + s.db.GetAt(i)->m_strDescription +
                    QLatin1Char('\n');
    }
    ExpectOneSpellingPerWord(holidays, "Prazdniki.xml");
    const QString help = PlainText(HelpPage());
    ExpectOneSpellingPerWord(help, "161.htm");
    ExpectOneSpellingPerWord(holidays + help, "Prazdniki.xml and 161.htm together");
    // The strictest fast is Чистый, the fast of Рамхатъ is Святый.
    for (const QString& text : {holidays, help}) {
        EXPECT_FALSE(text.contains(QStringLiteral("Святой ПОСТ"), Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains(QStringLiteral("Мокош")));
        EXPECT_FALSE(text.contains(QStringLiteral("Начала Лета")));
        EXPECT_FALSE(text.contains(QStringLiteral("начало лета")));
    }
}

TEST(ShippedHelpPage, ContentsLinkToAnchorsOfThePage) {
    const QString page = HelpPage();
    ASSERT_FALSE(page.isEmpty());
    static const QRegularExpression href(QStringLiteral("<a href=\"#([^\"]+)\">"));
    static const QRegularExpression name(QStringLiteral("<a name=\"([^\"]+)\">"));
    std::set<QString> targets;
    for (auto it = name.globalMatch(page); it.hasNext();) {
        EXPECT_TRUE(targets.insert(it.next().captured(1)).second) << "anchor given twice";
    }
    int links = 0;
    for (auto it = href.globalMatch(page); it.hasNext(); ++links) {
        const QString target = it.next().captured(1);
        EXPECT_EQ(targets.count(target), 1u) << "a link to a missing anchor: " << target;
    }
    EXPECT_GE(links, 10);
    EXPECT_EQ(std::size_t(links), targets.size()) << "every anchor is listed in the contents";
    // What the page keeps.
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Календарь</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("charset=windows-1251")));
    EXPECT_TRUE(page.contains(QStringLiteral("bgcolor=\"#F7F6F0\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"res://Zorevik.exe/#2/#164\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"res://Zorevik.exe/#2/#165\">")));
}

// The tables the page prints are the program's tables.
TEST(ShippedHelpPage, StatesTheDatesAndNamesOfTheTables) {
    const QString text = PlainText(HelpPage());
    // The offsets between the counts of years.
    EXPECT_TRUE(text.contains(QString::number(kSlavicYearBeforeNewYear)));
    EXPECT_TRUE(text.contains(QString::number(kSlavicYearFromNewYear)));
    // How many days of each kind of remembrance the tables hold.
    int ancestor = 0, parental = 0;
    for (int m = 0; m < kSlavicMonthCount; ++m) {
        for (const int d : kAncestorDays[m]) {
            // The page says the two kinds never share a day.
            EXPECT_TRUE(d == 0 || std::find(kParentalDays[m].begin(), kParentalDays[m].end(), d) ==
                                      kParentalDays[m].end())
                << d << " " << m;
        }
        ancestor +=
            int(std::count_if(kAncestorDays[m].begin(), kAncestorDays[m].end(), [](int d) { return d > 0; }));
        parental +=
            int(std::count_if(kParentalDays[m].begin(), kParentalDays[m].end(), [](int d) { return d > 0; }));
    }
    EXPECT_TRUE(
        text.contains(QStringLiteral("В Лете %1 Дней Памяти и Почитания Предков и %2 Родительских Дней")
                          .arg(ancestor)
                          .arg(parental)))
        << ancestor << " " << parental;
    // Every element with its colour, in the order of the table.
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(text.contains(U(kElements[i]) + QStringLiteral(" — ") + U(kColours[i])))
            << U(kElements[i]).toStdString();
    }
    // Every fast with its days.
    const char* fastNames[] = {"", "Святый", "Даждьбожий", "Чистый", "Великий", "Светлый"};
    for (int m = 0; m < kSlavicMonthCount; ++m) {
        const int f = kPostOfMonth[m];
        if (f == 0 || (m > 0 && kPostOfMonth[m - 1] == f)) {
            continue;
        }
        const bool spans = m + 1 < kSlavicMonthCount && kPostOfMonth[m + 1] == f;
        const QString month = U(kSlavicMonthNames[m]);
        const QString genitive = month.left(month.size() - 1) + QStringLiteral("а");
        QString line =
            QStringLiteral("%1 ПОСТ — с %2 ").arg(QString::fromUtf8(fastNames[f])).arg(kPostRanges[m][0]);
        if (spans) {
            const QString next = U(kSlavicMonthNames[m + 1]);
            line += genitive + QStringLiteral(" по %1 ").arg(kPostRanges[m + 1][1]) +
                    next.left(next.size() - 1) + QStringLiteral("а");
        } else {
            line += QStringLiteral("по %1 ").arg(kPostRanges[m][1]) + genitive;
        }
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
    // The chertog table: each chertog with its god, tree and first day.
    const QString page = HelpPage();
    for (int c = 0; c < kChertogCount; ++c) {
        const auto start = calendar_detail::kDecoded.chertogStart[c];
        const QString row = QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4 %5</td></tr>")
                                .arg(U(kChertogNames[c]), U(kPatronGodNames[c]), U(kSacredTrees[c]))
                                .arg(start.day)
                                .arg(U(kSlavicMonthNames[start.month - 1]));
        EXPECT_TRUE(page.contains(row)) << row.toStdString();
    }
}

} // namespace
