// The texts we ship beside the program, read as a reader of the program meets
// them: the holiday file as the loader gives it, the help page as its bytes.
#include "Calendar.h"
#include "CalendarDetail.h"
#include "HolidayLoader.h"
#include "SlavicDay.h"
#include "Tables.h"
#include "Vocabulary.h"

#include "HolidayTestUtil.h"

#include "Cp1251.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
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
    return DecodeCp1251(file.readAll());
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

// The Slavic days on which a Gregorian day and month falls in daytime, over
// every year of the supported Circles, with how often each.
std::map<std::pair<int, int>, int> SlavicDaysOf(int day, int month) {
    std::map<std::pair<int, int>, int> days; // (month 1..9, day) -> years
    for (int year = 1868; year <= 2156; ++year) {
        const SlavicDate s = ToSlavicDate(GregorianDate(day, month, year, 0));
        if (s.year >= kFirstSupportedYear && s.year <= kLastSupportedYear) {
            ++days[{s.month + 1, s.day}];
        }
    }
    return days;
}

QString Genitive(int month0) {
    const QString name = U(kSlavicMonthNames[std::size_t(month0)]);
    return name.left(name.size() - 1) + QStringLiteral("а");
}

// A folk feast kept on a Gregorian date moves over the Slavic days from year to
// year: its description names the whole span, and the feast stands on the day
// of the span the date falls on most often.
TEST(ShippedHolidays, AGregorianDateNamedHoldsInEveryYear) {
    const Shipped s;
    ASSERT_EQ(s.result, 1);
    static const QRegularExpression date(QStringLiteral(
        "(\\d{1,2})(?:–(\\d{1,2}))? (января|февраля|марта|апреля|мая|июня|июля|августа|сентября|октября|"
        "ноября|декабря)"));
    static const QStringList months = {
        QStringLiteral("января"),  QStringLiteral("февраля"), QStringLiteral("марта"),
        QStringLiteral("апреля"),  QStringLiteral("мая"),     QStringLiteral("июня"),
        QStringLiteral("июля"),    QStringLiteral("августа"), QStringLiteral("сентября"),
        QStringLiteral("октября"), QStringLiteral("ноября"),  QStringLiteral("декабря")};
    int dated = 0;
    for (int i = 0; i < s.db.GetSize(); ++i) {
        const CHoliday* h = s.db.GetAt(i);
        const std::pair<int, int> own{h->m_nMonth, h->m_nDay};
        for (auto it = date.globalMatch(h->m_strDescription); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int month = int(months.indexOf(m.captured(3))) + 1;
            const int first = m.captured(1).toInt();
            const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
            std::map<std::pair<int, int>, int> days;
            for (int d = first; d <= last; ++d) {
                for (const auto& [slavic, years] : SlavicDaysOf(d, month)) {
                    days[slavic] += years;
                }
            }
            ASSERT_FALSE(days.empty()) << m.captured();
            EXPECT_EQ(days.count(own), 1u) << h->m_strName << ": its day never falls on " << m.captured();
            if (first != last) {
                continue; // a span of days says itself that the day moves
            }
            ++dated;
            int most = 0;
            for (const auto& [slavic, years] : days) {
                most = std::max(most, years);
            }
            EXPECT_EQ(days.count(own) ? days.at(own) : 0, most)
                << h->m_strName << " stands on a day " << m.captured() << " seldom falls on";
            const auto low = days.begin(), high = std::prev(days.end()); // the map runs in day order
            ASSERT_EQ(low->first.first, high->first.first) << m.captured() << " spans two months";
            const QString span = QStringLiteral("%1–%2 %3")
                                     .arg(low->first.second)
                                     .arg(high->first.second)
                                     .arg(Genitive(low->first.first - 1));
            EXPECT_TRUE(h->m_strDescription.contains(span))
                << h->m_strName << ": " << m.captured() << " is " << span << " as the years go";
        }
    }
    EXPECT_GE(dated, 15);
}

// Feasts a follower of the tradition looks for are found by the list's search,
// which looks for the typed word in names and descriptions.
TEST(ShippedHolidays, TheSearchFindsTheFeastsFollowersLookFor) {
    const Shipped s;
    ASSERT_EQ(s.result, 1);
    for (const QString& word :
         {QStringLiteral("Масленица"), QStringLiteral("Лельник"), QStringLiteral("Леля"),
          QStringLiteral("Покров"), QStringLiteral("Водокрес")}) {
        bool found = false;
        for (int i = 0; i < s.db.GetSize() && !found; ++i) {
            const CHoliday* h = s.db.GetAt(i);
            found = h->m_strName.contains(word, Qt::CaseInsensitive) ||
                    h->m_strDescription.contains(word, Qt::CaseInsensitive);
        }
        EXPECT_TRUE(found) << word.toStdString();
    }
}

// The help page promises that a holiday on a day of the ancestors or a
// parental day says so; a holiday named after a parental day lies on one.
TEST(ShippedHolidays, AHolidayOnADayOfRemembranceSaysSo) {
    const Shipped s;
    ASSERT_EQ(s.result, 1);
    int named = 0;
    for (int i = 0; i < s.db.GetSize(); ++i) {
        const CHoliday* h = s.db.GetAt(i);
        const int month0 = h->m_nMonth - 1;
        if (IsAncestorDay(h->m_nDay, month0)) {
            EXPECT_TRUE(h->m_strDescription.contains(QStringLiteral("Дней Памяти и Почитания Предков")) ||
                        h->m_strDescription.contains(QStringLiteral("День Памяти и Почитания Предков")))
                << h->m_strName;
        }
        if (IsParentalDay(h->m_nDay, month0)) {
            EXPECT_TRUE(h->m_strDescription.contains(QStringLiteral("Родительск"))) << h->m_strName;
        }
        if (h->m_strName.contains(QStringLiteral("Родительск"))) {
            ++named;
            EXPECT_TRUE(IsParentalDay(h->m_nDay, month0)) << h->m_strName;
        }
    }
    EXPECT_GE(named, 10);
}

// Every word is spelt one way, with ё where it belongs (all/everything
// excepted: «все» and «всё» are different words). A name keeps the spelling of
// its table («Черный», «Орел», «Звездном Храме»), so a form without ё that only
// ever starts with a capital letter may stand beside the same word with ё.
void ExpectOneSpellingPerWord(const QString& text, const char* what) {
    static const QRegularExpression word(QStringLiteral("[А-Яа-яЁё]+"));
    std::set<QString> words, inProse; // lower-cased; inProse: seen starting with a small letter
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        words.insert(w.toLower());
        if (w.front().isLower()) {
            inProse.insert(w);
        }
    }
    // Words of the tables written in prose without their ё.
    static const QRegularExpression tableWordWithoutYo(QStringLiteral(
        "^(?:(?:черн|желт|зелен|звездн)(?:ый|ая|ое|ые|ого|ой|ому|ым|ую|ых|ыми|ом|о)|орел|пес|конем)$"));
    for (const QString& w : inProse) {
        EXPECT_FALSE(tableWordWithoutYo.match(w).hasMatch()) << what << ": " << w << " (ё in prose)";
    }
    for (const QString& w : words) {
        if (!w.contains(QChar(0x0451)) || w == QStringLiteral("всё")) {
            continue;
        }
        QString plain = w;
        plain.replace(QChar(0x0451), QChar(0x0435));
        EXPECT_EQ(inProse.count(plain), 0u) << what << ": both " << w << " and " << plain;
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
    for (int m = 0; m < kSlavicMonthCount; ++m) {
        const int f = kPostOfMonth[m];
        if (f == 0 || (m > 0 && kPostOfMonth[m - 1] == f)) {
            continue;
        }
        const bool spans = m + 1 < kSlavicMonthCount && kPostOfMonth[m + 1] == f;
        const QString month = U(kSlavicMonthNames[m]);
        const QString genitive = month.left(month.size() - 1) + QStringLiteral("а");
        QString line = QStringLiteral("%1 ПОСТ — с %2 ").arg(U(kPostNames[size_t(f)])).arg(kPostRanges[m][0]);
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

// The page's table of the sixteen hours is the engine's count: each hour's
// name from the table, and its times those at which the tray names it.
TEST(ShippedHelpPage, TellsTheSlavicHoursAsTheProgramCountsThem) {
    const QString page = HelpPage();
    for (int hour = 1; hour <= kSlavicHoursPerDay; ++hour) {
        const int start = (kEveningHour * 60 + (hour - 1) * kSlavicHourMinutes) % (24 * 60);
        const int end = (start + kSlavicHourMinutes) % (24 * 60);
        EXPECT_EQ(SlavicHourOf(start / 60, start % 60), hour);
        const int last = (end + 24 * 60 - 1) % (24 * 60);
        EXPECT_EQ(SlavicHourOf(last / 60, last % 60), hour);
        const QString row = QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3:%4–%5:%6</td></tr>")
                                .arg(hour)
                                .arg(U(SlavicHourName(hour)))
                                .arg(start / 60, 2, 10, QLatin1Char('0'))
                                .arg(start % 60, 2, 10, QLatin1Char('0'))
                                .arg(end / 60, 2, 10, QLatin1Char('0'))
                                .arg(end % 60, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(page.contains(row)) << row.toStdString();
    }
    EXPECT_TRUE(PlainText(page).contains(QStringLiteral("%1:00").arg(kEveningHour)));
}

// Every option of the settings dialog is told on the page under the label the
// dialog shows.
TEST(ShippedHelpPage, NamesEveryOptionAsTheDialogLabelsIt) {
    const QString page = HelpPage();
    QFile file(QStringLiteral(ZOREVIK_OPTIONS_DIALOG));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << ZOREVIK_OPTIONS_DIALOG;
    const QJsonArray controls =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("controls")).toArray();
    int boxes = 0;
    for (const QJsonValue& control : controls) {
        const QJsonObject c = control.toObject();
        if (c.value(QStringLiteral("kind")).toString() != QStringLiteral("checkbox")) {
            continue;
        }
        ++boxes;
        const QString label = c.value(QStringLiteral("text")).toString().remove(QLatin1Char('&'));
        EXPECT_TRUE(page.contains(QStringLiteral("<b>") + label + QStringLiteral("</b>")))
            << label.toStdString();
    }
    EXPECT_GE(boxes, 9);
}

} // namespace
