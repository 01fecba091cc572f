// The calendar page as a user meets it: which month opens, what the grid and
// the legend show for each option, the range edges, the popup and the fast
// panels.
#include "CHolidayDlg.h"
#include "CalendarFixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <Texts.h>
#include <Vocabulary.h>
#include <set>

namespace {

QString Sv(std::string_view sv) {
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

const QColor kViolet(245, 198, 255);
const QColor kLightBlue(215, 237, 253);

// The cell box of day d of the displayed month, in page coordinates.
QRect CellBox(const CPage1Kalendar& page, int d) {
    const QRect g = page.GridRect();
    const int slot = page.Month()->monthFirstWeekday + d - 1;
    return QRect(g.left() + 56 * (slot % 9), g.top() + 19 + 46 * (slot / 9), 57, 47);
}
// The anchor (x, y) the painter measures a cell's contents from.
QPoint Anchor(const CPage1Kalendar& page, int d) {
    return CellBox(page, d).topLeft() + QPoint(17, 4);
}

QColor PixelOfCell(CPage1Kalendar& page, int d) {
    const QImage shot = page.grab().toImage();
    return shot.pixelColor(CellBox(page, d).topLeft() + QPoint(4, 4));
}

struct Recorded {
    std::vector<RecordingEngine::Text> texts;
    std::vector<RecordingEngine::Picture> pictures;
    std::vector<std::pair<QRect, QColor>> boxes;
};

Recorded RecordGrid(CPage1Kalendar& page, bool printing = false) {
    RecordingDevice device;
    {
        QPainter p(&device);
        const QRect g = page.GridRect();
        page.DrawMonthGrid(p, g.left(), g.top(), g.left() + g.width(), g.top() + g.height(), printing);
    }
    return {device.Engine().texts, device.Engine().pictures, device.Engine().boxes};
}

Recorded RecordLegend(CPage1Kalendar& page) {
    RecordingDevice device;
    {
        QPainter p(&device);
        const QRect l = page.LegendRect();
        page.DrawLegend(p, l.left(), l.top(), l.left() + l.width(), l.top() + l.height());
    }
    return {device.Engine().texts, device.Engine().pictures, device.Engine().boxes};
}

// True when the drawn picture is bitmap `id` with its white left out.
bool IsBitmap(const QImage& drawn, int id) {
    const QImage want = ZvBitmap(id).toImage().convertToFormat(QImage::Format_ARGB32);
    if (want.isNull() || drawn.size() != want.size()) {
        return false;
    }
    int opaque = 0;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QColor w = want.pixelColor(x, y);
            const QColor d = drawn.pixelColor(x, y);
            const bool white = w.red() == 255 && w.green() == 255 && w.blue() == 255;
            if (white != (d.alpha() == 0)) {
                return false;
            }
            if (!white) {
                ++opaque;
                if (d.rgb() != w.rgb()) {
                    return false;
                }
            }
        }
    }
    return opaque > 0;
}

// Which mark stands at a point, or 0.
int MarkAt(const Recorded& r, QPoint at) {
    for (const auto& p : r.pictures) {
        if (p.target.topLeft().toPoint() == at) {
            for (int id : {150, 151, 153, 154, 155, 156, 157, 158}) {
                if (IsBitmap(p.image, id)) {
                    return id;
                }
            }
            return -1;
        }
    }
    return 0;
}

int CountMarks(const Recorded& r, int id) {
    int n = 0;
    for (const auto& p : r.pictures) {
        n += IsBitmap(p.image, id) ? 1 : 0;
    }
    return n;
}

// The cell boxes: 57 x 47 rectangles (Qt's outline is one pixel less).
int CountCells(const Recorded& r) {
    int n = 0;
    for (const auto& [rect, colour] : r.boxes) {
        n += rect.width() == 56 && rect.height() == 46 ? 1 : 0;
    }
    return n;
}

QStringList DateTexts(const Recorded& r) {
    QStringList out;
    for (const auto& t : r.texts) {
        const QString s = t.text.trimmed();
        if (s.count(QLatin1Char('.')) == 2) {
            out << s;
        }
    }
    return out;
}

QStringList AllTexts(const Recorded& r) {
    QStringList out;
    for (const auto& t : r.texts) {
        out << t.text.trimmed();
    }
    return out;
}

bool HaveArt() {
    return !ZvBitmap(150).isNull() && !ZvBitmap(158).isNull();
}

} // namespace

TEST(CalendarPage, OpensOnTodaysMonthWithTodayViolet) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    ASSERT_TRUE(run.messages.empty());
    EXPECT_EQ(page.MonthCombo()->currentText(), QStringLiteral("Бейлетъ (декабрь-январь)"));
    EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(page.YearCombo()->count(), 289);
    EXPECT_EQ(page.YearCombo()->itemText(0), QStringLiteral("1868"));
    EXPECT_EQ(page.MonthCombo()->itemText(0), QStringLiteral("Рамхатъ (сентябрь-октябрь)"));
    EXPECT_EQ(page.Caption()->text(), QStringLiteral("Бейлетъ - ") + Sv(kSlavicMonthMeanings[2]) +
                                          QStringLiteral("\nЛето 7535 от С.М.З.Х."));

    EXPECT_EQ(PixelOfCell(page, 11), kViolet);
    EXPECT_EQ(PixelOfCell(page, 10), kLightBlue);
    EXPECT_EQ(page.DayLabel(10)->palette().color(QPalette::Window), kViolet);
    EXPECT_EQ(page.DayLabel(9)->palette().color(QPalette::Window), kLightBlue);

    // The same day number elsewhere is an ordinary day.
    struct Case {
        int month, year;
        bool violet;
    };
    for (const Case& c :
         {Case{1, 2026, false}, Case{2, 2027, false}, Case{2, 2025, false}, Case{2, 2026, true}}) {
        run.ShowMonth(c.month, c.year);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.month).arg(c.year).toStdString());
        EXPECT_EQ(PixelOfCell(page, 11), c.violet ? kViolet : kLightBlue);
        EXPECT_EQ(page.DayLabel(10)->palette().color(QPalette::Window), c.violet ? kViolet : kLightBlue);
    }
    QDir().mkpath(QStringLiteral(ZOREVIK_ARTIFACTS_DIR));
    page.grab().save(QStringLiteral(ZOREVIK_ARTIFACTS_DIR "/calendar_page.png"));
}

// The year list names the Gregorian year a month begins in, so in January the
// page is on the December before; at the range's two ends a clock outside the
// Circles warns and opens on the first month. In 2028, as in 1868, the New
// Year begins on the evening of 22 September.
TEST(CalendarPage, OpensOnTheMonthThatHoldsTodayOnEveryClock) {
    struct Case {
        const char* name;
        QDateTime clock;
        int month;
        const char* year;
        int slavicYear, day;
        bool warns;
    };
    const auto at = [](int d, int m, int y, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    };
    const Case cases[] = {
        {"31 December", at(31, 12, 2026, 12, 0), 2, "2026", 7535, 22, false},
        {"1 January", at(1, 1, 2027, 12, 0), 2, "2026", 7535, 23, false},
        {"3 January", at(3, 1, 2027, 9, 0), 2, "2026", 7535, 25, false},
        {"last day of Бейлетъ", at(19, 1, 2027, 18, 59), 2, "2026", 7535, 41, false},
        {"its evening: 1 Гэйлетъ", at(19, 1, 2027, 19, 0), 3, "2027", 7535, 1, false},
        {"first day of Гэйлетъ", at(20, 1, 2027, 12, 0), 3, "2027", 7535, 1, false},
        {"22 September before 19:00", at(22, 9, 2028, 18, 59), 8, "2028", 7536, 41, false},
        {"22 September after 19:00", at(22, 9, 2028, 19, 0), 0, "2028", 7537, 1, false},
        {"the first day of the range", at(22, 9, 1868, 19, 0), 0, "1868", 7377, 1, false},
        {"the first January of the range", at(1, 1, 1869, 12, 0), 2, "1868", 7377, 20, false},
        {"the last day of the range", at(22, 9, 2156, 18, 59), 8, "2156", 7664, 41, false},
        {"the last January of the range", at(1, 1, 2156, 12, 0), 2, "2155", 7664, 22, false},
        {"before the range", at(22, 9, 1868, 18, 59), 0, "1868", 7377, 0, true},
        {"after the range", at(22, 9, 2156, 19, 0), 0, "1868", 7377, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarRun run(c.clock.toSecsSinceEpoch());
        CPage1Kalendar& page = *run.page;
        EXPECT_EQ(run.messages.size(), c.warns ? 1u : 0u);
        EXPECT_EQ(page.MonthCombo()->currentIndex(), c.month);
        EXPECT_EQ(page.YearCombo()->currentText(), QString::fromLatin1(c.year));
        ASSERT_TRUE(page.MonthFilled());
        EXPECT_EQ(page.Month()->year, c.slavicYear);
        if (c.day == 0) {
            continue;
        }
        EXPECT_EQ(run.TodayShown().slavic.day, c.day);
        EXPECT_EQ(PixelOfCell(page, c.day), kViolet);
        EXPECT_EQ(page.DayLabel(c.day - 1)->palette().color(QPalette::Window), kViolet);
    }
}

// The page draws the day numbers itself; each must look exactly as a plain
// label of the day's font and colours draws it, where the day's label is, in
// the month first shown and after a month that moves every label.
TEST(CalendarPage, EachDayShowsItsNumberAsALabelWould) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    const auto check = [&page](int index) {
        const CLabel* day = page.DayLabel(index);
        SCOPED_TRACE(day->text().toStdString());
        QLabel plain(day->text());
        plain.setTextFormat(Qt::PlainText);
        plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        plain.setFont(day->font());
        plain.setPalette(day->palette());
        plain.setAutoFillBackground(true);
        plain.resize(day->size());
        const QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect where(day->mapTo(&page, QPoint(0, 0)), day->size());
        const QImage shown = page.grab(where).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, expected);
    };
    ASSERT_TRUE(page.DayLabel(4)->font().underline()); // a holiday
    ASSERT_FALSE(page.DayLabel(5)->font().underline());
    ASSERT_EQ(page.DayLabel(10)->palette().color(QPalette::Window), kViolet); // today
    for (int index : {4, 5, 10, 39}) {
        check(index);
    }
    run.ShowMonth(0, 1875);
    for (int index : {0, 8, 9, 40}) {
        check(index);
    }
    // A click lands on the day under it, and outside the grid on the
    // control there.
    for (int index : {0, 9, 40}) {
        const CLabel* day = page.DayLabel(index);
        EXPECT_EQ(page.childAt(day->geometry().center()), day) << index;
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{page.MonthCombo(), page.YearCombo(), page.PostButton(1)}) {
        const QWidget* hit = page.childAt(control->geometry().center());
        EXPECT_TRUE(hit == control || (hit && control->isAncestorOf(hit)))
            << control->objectName().toStdString();
    }
}

TEST(CalendarPage, MonthLengthAndFirstColumnDecideTheCells) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;

    // Айлетъ 7535 has 40 days: no 41st label, 40 boxes, white where it would be.
    run.ShowMonth(1, 2026);
    ASSERT_EQ(page.Month()->fullMonth, 0);
    EXPECT_TRUE(page.DayLabel(39)->isVisible());
    EXPECT_FALSE(page.DayLabel(40)->isVisible());
    EXPECT_EQ(CountCells(RecordGrid(page)), 40);
    EXPECT_EQ(PixelOfCell(page, 41), QColor(Qt::white));

    run.ShowMonth(2, 2026);
    EXPECT_TRUE(page.DayLabel(40)->isVisible());
    EXPECT_EQ(CountCells(RecordGrid(page)), 41);

    // Рамхатъ 7384 begins on the ninth weekday: day 1 in the last column, day
    // 41 in the sixth row, and nothing below it.
    run.ShowMonth(0, 1875);
    ASSERT_EQ(page.Month()->monthFirstWeekday, 8);
    const QRect g = page.GridRect();
    EXPECT_EQ(page.DayLabel(0)->pos(), QPoint(g.left() + 19 + 8 * 56 + 4, g.top() + 23));
    EXPECT_EQ(page.DayLabel(1)->pos(), QPoint(g.left() + 19 + 4, g.top() + 23 + 46));
    EXPECT_EQ(page.DayLabel(9)->pos(), QPoint(g.left() + 19 + 8 * 56, g.top() + 23 + 46));
    EXPECT_EQ(page.DayLabel(40)->pos(), QPoint(g.left() + 19 + 3 * 56, g.top() + 23 + 5 * 46));
    const QRect last = CellBox(page, 41);
    EXPECT_EQ(last.bottom(), g.top() + g.height() - 1); // the last row ends on the frame
    EXPECT_EQ(PixelOfCell(page, 1), kLightBlue);
    EXPECT_EQ(page.grab().toImage().pixelColor(g.left() + 4, g.top() + 24), QColor(Qt::white));
}

// On screen the grid fills only the white its header and cells leave: for
// every first weekday and both month lengths, nothing that was under the grid
// before may show through anywhere in its box.
TEST(CalendarPage, EveryMonthCoversTheWholeGrid) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    const QRect g = page.GridRect();
    const QRect box(g.left(), g.top(), g.width() - 1, g.height()); // the frame's last line is at width - 2
    std::set<std::pair<int, int>> seen;
    for (int year = 2020; year <= 2040 && seen.size() < 18; ++year) {
        for (int m = 0; m < 9; ++m) {
            run.ShowMonth(m, year);
            const std::pair<int, int> kind(page.Month()->monthFirstWeekday, page.Month()->fullMonth);
            if (!seen.insert(kind).second) {
                continue;
            }
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(m).arg(year).toStdString());
            QImage image(page.size(), QImage::Format_RGB32);
            image.fill(Qt::magenta);
            {
                QPainter p(&image);
                page.DrawMonthGrid(p, g.left(), g.top(), g.left() + g.width(), g.top() + g.height(), false);
            }
            int stale = 0;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    stale += image.pixelColor(x, y) == QColor(Qt::magenta);
                }
            }
            EXPECT_EQ(stale, 0);
            EXPECT_EQ(image.pixelColor(g.left() + 4, g.top() + 24),
                      kind.first > 0 ? QColor(Qt::white) : kLightBlue);
            EXPECT_EQ(image.pixelColor(box.left(), box.bottom()), QColor(49, 106, 197)); // the frame
        }
    }
    EXPECT_EQ(seen.size(), 18u);
}

TEST(CalendarPage, DecemberMonthTurnsTheYearUnderEachCell) {
    CalendarRun run;
    run.ShowMonth(2, 1899);
    const QStringList dates = DateTexts(RecordGrid(*run.page));
    ASSERT_EQ(dates.size(), 41);
    EXPECT_EQ(dates.first(), QStringLiteral("11.12.99"));
    const qsizetype turn = dates.indexOf(QStringLiteral("31.12.99"));
    ASSERT_GE(turn, 0);
    EXPECT_EQ(dates[turn + 1], QStringLiteral("1.01.00"));
    EXPECT_EQ(dates.last(), QStringLiteral("20.01.00"));
    // The Gregorian weekday runs on by seven, whatever the nine columns do:
    // 31.12.1899 was a Sunday.
    const QStringList texts = AllTexts(RecordGrid(*run.page));
    const qsizetype at = texts.indexOf(QStringLiteral("31.12.99"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(texts[at + 1], QStringLiteral("Вс"));
    const qsizetype next = texts.indexOf(QStringLiteral("1.01.00"), at);
    ASSERT_GT(next, at);
    EXPECT_EQ(texts[next + 1], QStringLiteral("Пн"));
}

TEST(CalendarPage, RightHandMarksStackUpwards) {
    if (!HaveArt()) {
        GTEST_SKIP() << "the mark bitmaps are not in this build";
    }
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    // The tables hold no day that is all three at once; each pair shows the
    // stacking rule: a fast on the corner, the next mark above it.
    run.ShowMonth(2, 2026); // Бейлетъ: 7 is fast 2 and a day of the ancestors
    Recorded r = RecordGrid(page);
    QPoint a = Anchor(page, 7);
    EXPECT_EQ(MarkAt(r, a + QPoint(31, 33)), 154);
    EXPECT_EQ(MarkAt(r, a + QPoint(31, 24)), 151);
    a = Anchor(page, 23); // a parental day alone sits on the corner
    EXPECT_EQ(MarkAt(r, a + QPoint(31, 33)), 150);
    a = Anchor(page, 5); // the favourite's heart, top right
    EXPECT_EQ(MarkAt(r, a + QPoint(30, -2)), 158);

    run.ShowMonth(7, 2027); // Хейлетъ: 9 is fast 5 and a parental day
    r = RecordGrid(page);
    a = Anchor(page, 9);
    EXPECT_EQ(MarkAt(r, a + QPoint(31, 33)), 157);
    EXPECT_EQ(MarkAt(r, a + QPoint(31, 23)), 150);
}

namespace {
struct OptionCase {
    const char* name;
    int favorite, posts, colored, ancestors, parents, hilight;
};
} // namespace

class CalendarOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CalendarOptions, MarksLegendAndInfoButtonsFollowTheOptions) {
    const OptionCase& c = GetParam();
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    std::array<QPoint, 5> home;
    for (int f = 1; f <= 5; ++f) {
        home[size_t(f - 1)] = page.PostButton(f)->pos();
    }
    AppSettings& s = run.Settings();
    s.MarkFavoriteHolidays = c.favorite;
    s.ShowPosts = c.posts;
    s.UseColoredPosts = c.colored;
    s.ShowAncestorDays = c.ancestors;
    s.ShowParentDays = c.parents;
    s.HilightHolidays = c.hilight;
    run.ApplySettings();

    // Day 5 of Бейлетъ is a favourite holiday; 1..18 are fast 2.
    const QColor five = page.DayLabel(4)->palette().color(QPalette::WindowText);
    EXPECT_EQ(five, c.hilight ? QColor(209, 0, 0) : QColor(0, 128, 0));
    EXPECT_TRUE(page.DayLabel(4)->font().underline());
    EXPECT_TRUE(page.DayLabel(4)->IsLink());
    EXPECT_FALSE(page.DayLabel(5)->font().underline());
    EXPECT_EQ(page.DayLabel(5)->palette().color(QPalette::WindowText), QColor(0, 128, 0));

    const QStringList legend = AllTexts(RecordLegend(page));
    EXPECT_EQ(legend.contains(QStringLiteral("- Важные (\"любимые\") праздники")), bool(c.favorite));
    EXPECT_EQ(legend.contains(QStringLiteral("- Дни Памяти и Почитания Предков")), bool(c.ancestors));
    EXPECT_EQ(legend.contains(QStringLiteral("- Родительские Дни")), bool(c.parents));
    EXPECT_EQ(legend.contains(QStringLiteral("ПОСТы:")), c.posts && c.colored);
    EXPECT_EQ(legend.contains(QStringLiteral("- Даждьбожий")), c.posts && c.colored);
    EXPECT_EQ(legend.contains(QStringLiteral("- ПОСТ")), c.posts && !c.colored);

    const bool left = c.favorite || c.ancestors || c.parents;
    for (int f = 1; f <= 5; ++f) {
        EXPECT_EQ(page.PostButton(f)->isVisible(), c.posts && c.colored) << "fast " << f;
        EXPECT_EQ(page.PostButton(f)->pos(), home[size_t(f - 1)] - QPoint(left ? 0 : 250, 0)) << "fast " << f;
    }
    // Switching a left-column option back on brings the buttons home.
    s.MarkFavoriteHolidays = 1;
    run.ApplySettings();
    EXPECT_EQ(page.PostButton(1)->pos(), home[0]);

    if (HaveArt()) {
        s.MarkFavoriteHolidays = c.favorite;
        run.ApplySettings();
        const Recorded grid = RecordGrid(page);
        int ancestors = 0, parents = 0;
        for (int d = 1; d <= 41; ++d) {
            ancestors += IsAncestorDay(d, 2);
            parents += IsParentalDay(d, 2);
        }
        EXPECT_EQ(CountMarks(grid, 158), c.favorite ? 1 : 0);
        EXPECT_EQ(CountMarks(grid, 154), c.posts && c.colored ? 18 : 0);
        EXPECT_EQ(CountMarks(grid, 155), c.posts && !c.colored ? 18 : 0);
        EXPECT_EQ(CountMarks(grid, 151), c.ancestors ? ancestors : 0);
        EXPECT_EQ(CountMarks(grid, 150), c.parents ? parents : 0);
    }
}

// The options dialog of the main window, driven as a user does: Ctrl+S, a
// click on "Показывать ПОСТы", then OK or Cancel.
TEST(CalendarOptions, TheOptionsDialogChangesThePageAtOnceOnlyAfterOk) {
    for (const bool ok : {false, true}) {
        CalendarWindowRun run;
        CPage1Kalendar& page = *run.page;
        ASSERT_TRUE(page.PostButton(2)->isVisible());
        QApplication::setActiveWindow(&run.Window());
        bool answered = false;
        QTimer::singleShot(0, &run.Window(), [&answered, ok] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                return;
            }
            if (auto* box = FindControl<QCheckBox>(dialog, 1026)) {
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            }
            answered = true;
            QTest::mouseClick(FindControl<QPushButton>(dialog, ok ? 1 : 2), Qt::LeftButton);
        });
        QTest::keyClick(&run.Window(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(answered) << "the options dialog did not open";
        EXPECT_EQ(run.Settings().ShowPosts, ok ? 0 : 1);
        EXPECT_EQ(page.PostButton(2)->isVisible(), !ok);
        const QStringList legend = AllTexts(RecordLegend(page));
        EXPECT_EQ(legend.contains(QStringLiteral("- Даждьбожий")), !ok);
        QSettings stored(run.app->OpenSettings()->fileName(), QSettings::IniFormat);
        EXPECT_EQ(stored.contains(QStringLiteral("Settings/ShowPosts")), ok);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, CalendarOptions,
    ::testing::Values(OptionCase{"Defaults", 1, 1, 1, 1, 1, 0}, OptionCase{"HolidaysRed", 1, 1, 1, 1, 1, 1},
                      OptionCase{"NoLeftColumn", 0, 1, 1, 0, 0, 0},
                      OptionCase{"OnlyParents", 0, 1, 1, 0, 1, 0}, OptionCase{"PlainFasts", 1, 1, 0, 1, 1, 0},
                      OptionCase{"NoFasts", 1, 0, 1, 1, 1, 1}, OptionCase{"Nothing", 0, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarNavigation, SpinnersStepWithinTheirOwnList) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    auto up = [](CUpDownArrows* s) { QTest::mouseClick(s->UpButton(), Qt::LeftButton); };
    auto down = [](CUpDownArrows* s) { QTest::mouseClick(s->DownButton(), Qt::LeftButton); };

    up(page.MonthSpin()); // the upper arrow is the earlier month
    EXPECT_EQ(page.MonthCombo()->currentIndex(), 1);
    EXPECT_EQ(page.Month()->month, 1);
    down(page.MonthSpin());
    down(page.MonthSpin());
    EXPECT_EQ(page.MonthCombo()->currentIndex(), 3);
    EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("2026"));

    run.ShowMonth(8, 2026);
    down(page.MonthSpin()); // past Тайлетъ nothing moves, least of all the year
    EXPECT_EQ(page.MonthCombo()->currentIndex(), 8);
    EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("2026"));
    run.ShowMonth(0, 2026);
    up(page.MonthSpin());
    EXPECT_EQ(page.MonthCombo()->currentIndex(), 0);
    EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("2026"));

    down(page.YearSpin());
    EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("2027"));
    EXPECT_EQ(page.Month()->year, 7536);
    run.ShowMonth(0, 1868);
    up(page.YearSpin());
    EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("1868"));
    run.ShowMonth(5, 2026);
    run.ShowMonth(5, 2156);
    down(page.YearSpin());
    EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("2156"));
    EXPECT_TRUE(page.MonthFilled());
    EXPECT_TRUE(run.messages.empty());
}

TEST(CalendarNavigation, MonthsOutsideTheRangeWarnAndReturnToToday) {
    const QString warning = QStringLiteral("Внимание!\nДанная версия программы поддерживает только 53-й и "
                                           "54-й Круги Жизни:\n22.09.1868 (с 18:00) — 22.09.2156 (до "
                                           "18:00).");
    // The year list holds the Gregorian year a month begins in: in 1868 only
    // Рамхатъ to Бейлетъ begin after 22.09.1868, in 2156 only the others
    // begin before 22.09.2156.
    for (int year : {CPage1Kalendar::kFirstYear, CPage1Kalendar::kLastYear}) {
        for (int month = 0; month < 9; ++month) {
            SCOPED_TRACE(QStringLiteral("month %1 of %2").arg(month).arg(year).toStdString());
            const bool outside = year == CPage1Kalendar::kFirstYear ? month >= 3 : month <= 2;
            CalendarRun run;
            CPage1Kalendar& page = *run.page;
            // Reach the year on a month inside it, then choose the month.
            run.ShowMonth(year == CPage1Kalendar::kFirstYear ? 0 : 3, year);
            ASSERT_TRUE(run.messages.empty());
            CalendarRun::PickFromList(page.MonthCombo(), month);
            if (!outside) {
                EXPECT_TRUE(run.messages.empty());
                EXPECT_TRUE(page.MonthFilled());
                EXPECT_EQ(page.Month()->month, month);
                continue;
            }
            ASSERT_EQ(run.messages.size(), 1u);
            EXPECT_EQ(run.messages[0].text, warning);
            EXPECT_EQ(run.messages[0].caption, QStringLiteral("Зоревик"));
            EXPECT_EQ(run.messages[0].icon, QMessageBox::Information);
            // Back on today's month (11 Бейлетъ 7535), drawn whole.
            EXPECT_EQ(page.MonthCombo()->currentIndex(), 2);
            EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("2026"));
            EXPECT_TRUE(page.MonthFilled());
            EXPECT_EQ(page.Month()->year, 7535);
            EXPECT_EQ(PixelOfCell(page, 11), kViolet);
            EXPECT_TRUE(page.Caption()->text().startsWith(QStringLiteral("Бейлетъ")));
        }
    }
}

TEST(CalendarNavigation, ClockPastTheRangeWarnsOnceAndOpensTheFirstMonth) {
    CalendarRun run(LocalNoon(15, 10, 2156));
    CPage1Kalendar& page = *run.page;
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].text.startsWith(QStringLiteral("Внимание!")));
    EXPECT_EQ(page.MonthCombo()->currentIndex(), 0);
    EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("1868"));
    EXPECT_TRUE(page.MonthFilled());
    EXPECT_EQ(page.Month()->year, 7377);
}

TEST(CalendarNavigation, EngineFailureKeepsCaptionAndEmptiesTheGrid) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    run.ShowMonth(2, 1868); // Бейлетъ 7377, the first Circle's first year
    ASSERT_TRUE(page.MonthFilled());
    const QString caption = page.Caption()->text();
    const QPoint label5 = page.DayLabel(4)->pos();
    ASSERT_TRUE(run.messages.empty());

    // Every month the lists offer lies inside the range, so only an engine
    // that cannot lay a month out gets here.
    page.SetMonthLayout([](SlavicDate&) { return false; });
    CalendarRun::ChooseEntry(page.MonthCombo(), 1);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text, QStringLiteral("Невозможно получить некоторые данные о выбранном дне.\n"
                                                   "Пожалуйста, запомните его и сообщите разработчику."));
    EXPECT_EQ(run.messages[0].caption, QStringLiteral("Зоревик"));
    EXPECT_EQ(run.messages[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(page.MonthFilled());
    EXPECT_EQ(page.Caption()->text(), caption);
    EXPECT_EQ(page.DayLabel(4)->pos(), label5);

    const Recorded r = RecordGrid(page);
    EXPECT_EQ(CountCells(r), 0);
    EXPECT_TRUE(DateTexts(r).isEmpty());
    ASSERT_FALSE(r.texts.empty());
    EXPECT_TRUE(r.texts.front().text.trimmed().startsWith(QStringLiteral("Пн")));

    // With the engine back, the next choice draws its month again.
    page.SetMonthLayout({});
    CalendarRun::ChooseEntry(page.MonthCombo(), 0);
    EXPECT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(page.MonthFilled());
    EXPECT_GT(CountCells(RecordGrid(page)), 0);
}

// The grid walked from the keyboard: Tab reaches it on today, the arrows move
// day by day and on across the months, Page Up and Page Down step a month,
// Home comes back to today, Enter opens a holiday.
TEST(CalendarKeyboard, TheArrowsWalkTheDaysAndOnIntoTheNeighbouringMonths) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    QApplication::setActiveWindow(&run.Window());
    page.YearSpin()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page.YearSpin(), Qt::Key_Tab);
    ASSERT_TRUE(page.DayLayer()->hasFocus()) << "Tab after the year reaches the days";
    QWidget* grid = page.DayLayer();
    EXPECT_EQ(page.FocusedDay(), 11) << "today";

    // The focused day wears a dotted frame inside its cell, and only while
    // the grid has the keyboard.
    const auto framed = [&page](int day) {
        const QImage shot = page.grab().toImage();
        const QRect inner = CellBox(page, day).adjusted(1, 1, -2, -2);
        int dark = 0;
        for (int x = inner.left(); x <= inner.right(); ++x) {
            dark += qGray(shot.pixel(x, inner.top())) < 64 ? 1 : 0;
        }
        return dark > inner.width() / 4;
    };
    EXPECT_TRUE(framed(11));
    EXPECT_FALSE(framed(12));

    struct Step {
        Qt::Key key;
        int day, month;
        const char* year;
    };
    // 11 Бейлетъ 7535 (a month of 41 days), through Айлетъ (40) and Гэйлетъ.
    const Step steps[] = {
        {Qt::Key_Right, 12, 2, "2026"},    {Qt::Key_Down, 21, 2, "2026"},     {Qt::Key_Left, 20, 2, "2026"},
        {Qt::Key_Up, 11, 2, "2026"},       {Qt::Key_Up, 2, 2, "2026"},        {Qt::Key_Up, 33, 1, "2026"},
        {Qt::Key_PageDown, 33, 2, "2026"}, {Qt::Key_Down, 1, 3, "2027"},      {Qt::Key_Up, 33, 2, "2026"},
        {Qt::Key_Left, 32, 2, "2026"},     {Qt::Key_Down, 41, 2, "2026"},     {Qt::Key_Right, 1, 3, "2027"},
        {Qt::Key_Left, 41, 2, "2026"},     {Qt::Key_PageDown, 40, 3, "2027"}, {Qt::Key_PageUp, 40, 2, "2026"},
        {Qt::Key_Home, 11, 2, "2026"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
        QTest::keyClick(grid, s.key);
        EXPECT_EQ(page.FocusedDay(), s.day);
        EXPECT_EQ(page.MonthCombo()->currentIndex(), s.month);
        EXPECT_EQ(page.YearCombo()->currentText(), QString::fromLatin1(s.year));
        EXPECT_TRUE(grid->hasFocus());
        EXPECT_TRUE(framed(s.day));
    }

    // Enter on a day without a holiday opens nothing and leaves the window
    // open; on a holiday it opens the popup beside the day.
    QTest::keyClick(grid, Qt::Key_Left);
    ASSERT_EQ(page.FocusedDay(), 10);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(page.Popup(), nullptr);
    EXPECT_TRUE(run.Window().isVisible());
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(grid, Qt::Key_Left);
    }
    ASSERT_EQ(page.FocusedDay(), 5);
    QTest::keyClick(grid, Qt::Key_Space);
    ASSERT_NE(page.Popup(), nullptr);
    EXPECT_EQ(page.Popup()->NameEdit()->text(), QStringLiteral("Любимый праздник Бейлета"));
    EXPECT_EQ(page.Popup()->pos(), page.DayLabel(4)->mapToGlobal(QPoint(0, 0)) + QPoint(16, -2));
    EXPECT_TRUE(run.messages.empty());
}

TEST(CalendarKeyboard, TheWalkCrossesTheNewYearAndStopsAtTheRangesEnds) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    QWidget* grid = page.DayLayer();
    // Тайлетъ of 7535 is followed by Рамхатъ of 7536, both begun in 2027.
    run.ShowMonth(8, 2027);
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(page.MonthCombo()->currentIndex(), 0);
    EXPECT_EQ(page.YearCombo()->currentText(), QStringLiteral("2027"));
    EXPECT_EQ(page.Month()->year, 7536);
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(page.MonthCombo()->currentIndex(), 8);
    EXPECT_EQ(page.Month()->year, 7535);

    // No warning and no step past either end.
    run.ShowMonth(0, CPage1Kalendar::kFirstYear);
    grid->setFocus(Qt::TabFocusReason);
    page.FocusDay(1);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp}) {
        QTest::keyClick(grid, key);
        EXPECT_EQ(page.Month()->year, 7377);
        EXPECT_EQ(page.Month()->month, 0);
        EXPECT_EQ(page.FocusedDay(), 1);
    }
    EXPECT_TRUE(run.messages.empty());
    {
        CalendarRun last;
        last.ShowMonth(8, CPage1Kalendar::kLastYear);
        last.page->DayLayer()->setFocus(Qt::TabFocusReason);
        last.page->FocusDay(41);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown}) {
            QTest::keyClick(last.page->DayLayer(), key);
            EXPECT_EQ(last.page->Month()->year, 7664);
            EXPECT_EQ(last.page->Month()->month, 8);
        }
        EXPECT_TRUE(last.messages.empty());
    }

    // The mouse is as before: a click on a day opens its popup and leaves the
    // keyboard where it was.
    run.ShowMonth(2, 2026);
    page.MonthCombo()->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(page.DayLabel(4), Qt::LeftButton);
    EXPECT_NE(page.Popup(), nullptr);
    EXPECT_FALSE(grid->hasFocus());
}

TEST(CalendarPopup, OpensBesideItsLabelAndClosesAsTold) {
    CalendarWindowRun run;
    CPage1Kalendar& page = *run.page;

    // A green day number does nothing.
    QTest::mouseClick(page.DayLabel(5), Qt::LeftButton);
    EXPECT_EQ(page.Popup(), nullptr);
    EXPECT_TRUE(run.messages.empty());

    QTest::mouseClick(page.DayLabel(4), Qt::LeftButton);
    QPointer<CHolidayDlg> first = page.Popup();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->pos(), page.DayLabel(4)->mapToGlobal(QPoint(0, 0)) + QPoint(16, -2));
    EXPECT_EQ(first->NameEdit()->text(), QStringLiteral("Любимый праздник Бейлета"));
    EXPECT_EQ(first->DescriptionEdit()->toPlainText(),
              QStringLiteral("Первая строка описания.\nВторая строка описания."));
    EXPECT_EQ(first->DescriptionEdit()->document()->blockCount(), 2);
    EXPECT_EQ(first->DescriptionEdit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QImage face = first->grab().toImage();
    EXPECT_EQ(face.pixelColor(0, face.height() / 2), QColor(49, 106, 197));
    EXPECT_EQ(face.pixelColor(face.width() - 1, face.height() / 2), QColor(49, 106, 197));

    // A second day replaces it; markup in the file stays text.
    QTest::mouseClick(page.DayLabel(19), Qt::LeftButton);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(page.Popup(), nullptr);
    EXPECT_EQ(page.Popup()->NameEdit()->text(), QStringLiteral("<i>Наклонный</i>"));
    EXPECT_EQ(page.Popup()->DescriptionEdit()->toPlainText(),
              QStringLiteral("Текст с <b>тегами</b> остаётся текстом."));
    EXPECT_EQ(page.Popup()->pos(), page.DayLabel(19)->mapToGlobal(QPoint(0, 0)) + QPoint(16, -2));

    QTest::mouseClick(page.DayLabel(11), Qt::LeftButton);
    ASSERT_NE(page.Popup(), nullptr);
    EXPECT_EQ(page.Popup()->DescriptionEdit()->toPlainText(), QStringLiteral("<Описание отсутствует>"));

    // Esc hides it.
    page.Popup()->activateWindow();
    QTest::keyClick(page.Popup(), Qt::Key_Escape);
    EXPECT_FALSE(page.Popup()->isVisible());

    // A month change, a spinner, a click on the page and leaving the tab close it.
    auto open = [&] {
        QTest::mouseClick(page.DayLabel(4), Qt::LeftButton);
        return page.Popup() != nullptr;
    };
    ASSERT_TRUE(open());
    run.ShowMonth(3, 2026);
    EXPECT_EQ(page.Popup(), nullptr);
    run.ShowMonth(2, 2026);
    ASSERT_TRUE(open());
    QTest::mouseClick(page.YearSpin()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(page.Popup(), nullptr);
    QTest::mouseClick(page.YearSpin()->UpButton(), Qt::LeftButton);
    ASSERT_TRUE(open());
    QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(20, 400));
    EXPECT_EQ(page.Popup(), nullptr);
    ASSERT_TRUE(open());
    run.Window().Sheet()->setCurrentIndex(CZvDlg::kConversion);
    EXPECT_EQ(page.Popup(), nullptr);
    run.Window().Sheet()->setCurrentIndex(CZvDlg::kCalendar);
    EXPECT_EQ(page.Popup(), nullptr);
    EXPECT_TRUE(run.messages.empty());
}

TEST(CalendarPopup, FastButtonFillsTheHelpWindow) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    for (int fast : {2, 5}) {
        QTest::mouseClick(page.PostButton(fast), Qt::LeftButton);
        CHelpDlg& help = run.HelpWindow();
        ASSERT_TRUE(help.IsCreated());
        EXPECT_TRUE(help.Window()->isVisible());
        EXPECT_EQ(help.Window()->windowTitle(),
                  QStringLiteral("П О С Т Ъ: Полное Очищеніе Собственныхъ Телесъ Сотворяша"));
        EXPECT_EQ(help.Html(), QStringLiteral("<html><body bgcolor=\"#F7F6F0\"><p><font face=\"Verdana\" "
                                              "size=\"2\" color=\"#0000FF\"><b>") +
                                   Sv(kPostNames[size_t(fast)]) +
                                   QStringLiteral(" ПОСТ</b></font></p><font face=\"Verdana\" size=\"2\" "
                                                  "color=\"#000000\">") +
                                   Sv(kPostDescriptions[size_t(fast)]) +
                                   QStringLiteral("</font></body></html>"));
    }
}

TEST(CalendarPopup, EnterAndEscBothHideIt) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    const std::pair<const char*, Qt::Key> keys[] = {
        {"Enter", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}, {"Esc", Qt::Key_Escape}};
    for (const auto& [name, key] : keys) {
        QApplication::setActiveWindow(&run.Window());
        QTest::mouseClick(page.DayLabel(4), Qt::LeftButton);
        CHolidayDlg* popup = page.Popup();
        ASSERT_NE(popup, nullptr) << name;
        // It takes the keyboard at once: the keys must not reach the main
        // window, where Enter is Exit and Esc is Cancel.
        // (A tool window counts as active with its parent: ask which window is.)
        EXPECT_TRUE(QTest::qWaitFor([popup] { return QApplication::activeWindow() == popup; })) << name;
        EXPECT_TRUE(popup->isAncestorOf(QApplication::focusWidget())) << name;
        // Known by its holiday; the name is there to read, not selected.
        EXPECT_EQ(popup->windowTitle(), QStringLiteral("Любимый праздник Бейлета"));
        EXPECT_EQ(popup->accessibleName(), QStringLiteral("Любимый праздник Бейлета"));
        EXPECT_FALSE(popup->NameEdit()->hasSelectedText()) << name;
        EXPECT_EQ(popup->NameEdit()->cursorPosition(), 0);
        // Either field may hold the focus.
        for (QWidget* field :
             {static_cast<QWidget*>(popup->NameEdit()), static_cast<QWidget*>(popup->DescriptionEdit())}) {
            popup->show();
            QApplication::setActiveWindow(popup);
            field->setFocus();
            QTest::keyClick(field, key);
            EXPECT_FALSE(popup->isVisible()) << name << " in " << field->metaObject()->className();
        }
    }
}

TEST(CalendarPopup, MovesWithItsDayAndOutlivesMinimising) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    QTest::mouseClick(page.DayLabel(4), Qt::LeftButton);
    QPointer<CHolidayDlg> popup = page.Popup();
    ASSERT_NE(popup, nullptr);
    const QPoint offset(16, -2);
    for (const QPoint to : {QPoint(120, 80), QPoint(30, 10)}) {
        run.Window().move(to);
        QCoreApplication::processEvents();
        EXPECT_EQ(popup->pos(), page.DayLabel(4)->mapToGlobal(QPoint(0, 0)) + offset)
            << to.x() << "," << to.y();
        EXPECT_TRUE(popup->isVisible());
    }

    run.Window().showMinimized();
    QCoreApplication::processEvents();
    ASSERT_FALSE(popup.isNull()) << "minimising keeps the popup";
    run.Window().showNormal();
    QCoreApplication::processEvents();
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(page.Popup(), popup.data());
    EXPECT_TRUE(popup->isVisible()) << "and comes back with it";
    EXPECT_EQ(popup->pos(), page.DayLabel(4)->mapToGlobal(QPoint(0, 0)) + offset);
}

// Minimised and restored, the popup takes the keyboard back when it had it,
// so Esc closes it and not the program; after the user went on in the main
// window the keyboard stays there.
TEST(CalendarPopup, TheRestoredPopupTakesBackTheKeyboardItHad) {
    CalendarWindowRun run;
    CPage1Kalendar& page = *run.page;
    CZvDlg& w = run.Window();
    const auto minimiseAndRestore = [&w] {
        w.showMinimized();
        QCoreApplication::processEvents();
        w.showNormal();
        // The window system hands the restored window the keyboard.
        QApplication::setActiveWindow(&w);
        QCoreApplication::processEvents();
    };
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(page.DayLabel(4), Qt::LeftButton);
    QPointer<CHolidayDlg> popup = page.Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == popup; }));

    minimiseAndRestore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == popup; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(w.isVisible());

    // A click in the main window keeps the keyboard there.
    QTest::mouseClick(page.DayLabel(4), Qt::LeftButton);
    popup = page.Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == popup; }));
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(FindControl(&w, 1031), Qt::LeftButton);
    minimiseAndRestore();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &w);
    EXPECT_TRUE(popup->isVisible());
}

TEST(CalendarPopup, AcceleratorsWorkWhileThePopupHasTheFocus) {
    CalendarWindowRun run;
    CPage1Kalendar& page = *run.page;
    QTest::mouseClick(page.DayLabel(4), Qt::LeftButton);
    CHolidayDlg* popup = page.Popup();
    ASSERT_NE(popup, nullptr);
    QApplication::setActiveWindow(popup);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    popup->NameEdit()->setFocus();
    QTest::keyClick(popup->NameEdit(), Qt::Key_F1);
    ASSERT_TRUE(run.Window().HelpWindow().IsCreated()) << "F1 from the popup opens the help";
    EXPECT_TRUE(run.Window().HelpWindow().Window()->isVisible());

    QApplication::setActiveWindow(popup);
    QTest::keyClick(popup->NameEdit(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(run.Window().Sheet()->currentIndex(), int(CZvDlg::kConversion)) << "Ctrl+3 from the popup";
    EXPECT_EQ(page.Popup(), nullptr) << "leaving the page closes the popup";
}

TEST(CalendarLists, YearListOpensAsTwentyScrollingRowsInEveryStyle) {
    const QString appStyle = QApplication::style()->name();
    for (const QString& key : QStyleFactory::keys()) {
        SCOPED_TRACE(key.toStdString());
        QApplication::setStyle(key);
        CalendarRun run;
        QComboBox* years = run.page->YearCombo();
        years->showPopup();
        QAbstractItemView* view = years->view();
        const int rowHeight = view->sizeHintForRow(0);
        ASSERT_GT(rowHeight, 0);
        const int rows = view->viewport()->height() / rowHeight;
        EXPECT_GE(rows, 18);
        EXPECT_LE(rows, 21);
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
        // The chosen year is shown whole, not cut by the list's edge.
        const QRect current = view->visualRect(view->currentIndex());
        EXPECT_TRUE(view->viewport()->rect().contains(current));
        // Rows as far apart as the style sets a drop-down menu's entries.
        EXPECT_GE(rowHeight, MenuRowHeight(view, view->font(), years->itemText(0)));
        years->hidePopup();
    }
    QApplication::setStyle(appStyle);
}

// Nothing drawn lies on a text: the marks keep off the dates in every month,
// and the fasts' names in the legend end clear of their info buttons.
TEST(CalendarDrawing, MarksAndInfoButtonsKeepClearOfTexts) {
    CalendarRun run;
    CPage1Kalendar& page = *run.page;
    run.ShowEveryMark();
    for (int month = 0; month < 9; ++month) {
        for (bool printing : {false, true}) { // on screen and on paper
            SCOPED_TRACE(
                QStringLiteral("month %1%2").arg(month).arg(printing ? " on paper" : "").toStdString());
            run.ShowMonth(month, 2026);
            const Recorded r = RecordGrid(page, printing);
            for (const auto& picture : r.pictures) {
                // The mark's drawn pixels, white being transparent.
                QRectF ink;
                for (int y = 0; y < picture.image.height(); ++y) {
                    for (int x = 0; x < picture.image.width(); ++x) {
                        if (picture.image.pixelColor(x, y).alpha() > 0) {
                            ink |= QRectF(picture.target.left() + x, picture.target.top() + y, 1, 1);
                        }
                    }
                }
                for (const auto& t : r.texts) {
                    if (t.text.trimmed().isEmpty() || t.text.contains(QLatin1String("Пн "))) {
                        continue; // the weekday header lies above every cell
                    }
                    // The date's last digit may come no nearer than a pixel.
                    const QRectF text = t.box.adjusted(0, 0, 1, 0);
                    EXPECT_FALSE(text.intersects(ink))
                        << qPrintable(t.text) << " at " << t.box.x() << "," << t.box.y()
                        << " under a mark at " << ink.x() << "," << ink.y();
                }
            }
        }
    }
    AppSettings& s = run.Settings();
    for (int left : {1, 0}) {
        s.MarkFavoriteHolidays = left;
        s.ShowAncestorDays = left;
        s.ShowParentDays = left;
        run.ApplySettings();
        const Recorded legend = RecordLegend(page);
        for (int fast = 1; fast <= 5; ++fast) {
            const QString name = QStringLiteral(" - ") + ZvText(kPostNames[size_t(fast)]);
            const auto it = std::find_if(legend.texts.begin(), legend.texts.end(),
                                         [&](const RecordingEngine::Text& t) { return t.text == name; });
            ASSERT_NE(it, legend.texts.end()) << fast;
            const QToolButton* button = page.PostButton(fast);
            const int iconLeft = button->x() + (button->width() - button->iconSize().width()) / 2;
            EXPECT_LE(it->box.right() + 3, iconLeft) << qPrintable(name) << " left column " << left;
            EXPECT_GE(iconLeft, it->box.left()) << qPrintable(name);
        }
    }
}
