// The holidays page driven as a user sees it: the rows of the list, today's
// preselected row, the texts shown for a row, and how the rows are drawn.
#include "../app/AppFixture.h"
#include "CPage2Prazdniki.h"
#include "PageWorld.h"

#include <Cp1251.h>
#include <DialogTemplate.h>
#include <Holiday.h>
#include <HolidayLoader.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <Vocabulary.h>
#include <ZvHooks.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

QString U(std::string_view sv) {
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

QString MonthName(int m) {
    return U(kSlavicMonthNames[size_t(m)]);
}

struct NullReporter final : HolidayReporter {
    std::vector<QString> messages;
    void Warning(const QString& text, const QString&) override { messages.push_back(text); }
    void Error(const QString& text) override { messages.push_back(text); }
};

// A hand-made database and a chosen today; the page is built and shown on
// request, as the main window's tab would.
class PageRun {
public:
    PageRun(int todayDay, int todayMonth0) {
        m_world.today.slavic.day = todayDay;
        m_world.today.slavic.month = todayMonth0;
    }
    ~PageRun() { m_page.reset(); }

    PageWorld& World() { return m_world; }

    const CHoliday* Add(int month, int day, const QString& name, const QString& description = {},
                        int favorite = 0) {
        return m_world.Add(month, day, name, description, favorite);
    }

    CPage2Prazdniki& Show() {
        m_page = std::make_unique<CPage2Prazdniki>(m_world.Context());
        m_page->show();
        QApplication::setActiveWindow(m_page.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        QApplication::processEvents();
        return *m_page;
    }

    CPage2Prazdniki& Page() { return *m_page; }
    CMyListCtrl& List() { return m_page->List(); }
    QString NameText() const { return FindControl<QPlainTextEdit>(m_page.get(), 1006)->toPlainText(); }
    QString DescriptionText() const { return FindControl<QPlainTextEdit>(m_page.get(), 1005)->toPlainText(); }
    QString Cell(int row, int column) {
        return List().model()->index(row, column).data(Qt::DisplayRole).toString();
    }
    int Selected() { return List().GetSelectedRow(); }
    // The row of `h` in the list, or -1.
    int RowOf(const CHoliday* h) {
        for (int r = 0; r < List().GetItemCount(); ++r) {
            if (List().GetItemData(r)->m_pHoliday == h) {
                return r;
            }
        }
        return -1;
    }
    int HeaderRow(int month0) {
        for (int r = 0; r < List().GetItemCount(); ++r) {
            const HolidayListRow* row = List().GetItemData(r);
            if (row->m_bMonthHeader && row->m_nMonth == month0) {
                return r;
            }
        }
        return -1;
    }
    void Click(int row) {
        const QRect rect = List().visualRect(List().model()->index(row, 0));
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    }
    void Key(Qt::Key key) {
        QTest::keyClick(&List(), key);
        QApplication::processEvents();
    }
    QImage GrabList() { return List().viewport()->grab().toImage(); }

private:
    PageWorld m_world;
    std::unique_ptr<CPage2Prazdniki> m_page;
};

// Writes a holiday file the way the data file is stored (Windows-1251).
QString WriteHolidayFile(const QTemporaryDir& dir, const QString& body) {
    const QString path = dir.filePath(QStringLiteral("Prazdniki.xml"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                        "<Prazdniki copyright=\"Тест\" database-version=\"1.0\">\r\n") +
                         body + QStringLiteral("</Prazdniki>\r\n");
    f.write(EncodeCp1251(text));
    return path;
}

bool Near(QColor a, QColor b, int tolerance = 8) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int CountPixels(const QImage& img, const QRect& area, QColor colour, int tolerance = 0) {
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            n += Near(img.pixelColor(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return n;
}

} // namespace

TEST(HolidaysPageList, MonthsInOrderWithHolidaysInFileOrderAndStrayMonthsLeftOut) {
    PageRun run(1, 0);
    run.Add(2, 10, QStringLiteral("Десятый"));
    run.Add(1, 5, QStringLiteral("Пятый первого"));
    run.Add(10, 3, QStringLiteral("Десятый месяц"));
    run.Add(2, 2, QStringLiteral("Второй"), {}, 1);
    run.Add(0, 4, QStringLiteral("Нулевой месяц"));
    run.Add(9, 41, QStringLiteral("Последний"));
    run.Add(2, 7, QStringLiteral("Седьмой"));
    run.Add(-1, 7, QStringLiteral("Отрицательный месяц"));
    run.Show();

    const std::vector<std::pair<QString, QString>> expected = {
        {MonthName(0), QString()},
        {QStringLiteral("5"), QStringLiteral("Пятый первого")},
        {MonthName(1), QString()},
        {QStringLiteral("10"), QStringLiteral("Десятый")},
        {QStringLiteral("2"), QStringLiteral("Второй")},
        {QStringLiteral("7"), QStringLiteral("Седьмой")},
        {MonthName(2), QString()},
        {MonthName(3), QString()},
        {MonthName(4), QString()},
        {MonthName(5), QString()},
        {MonthName(6), QString()},
        {MonthName(7), QString()},
        {MonthName(8), QString()},
        {QStringLiteral("41"), QStringLiteral("Последний")},
    };
    ASSERT_EQ(run.List().GetItemCount(), int(expected.size()));
    for (int r = 0; r < int(expected.size()); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(run.Cell(r, 0), expected[size_t(r)].first);
        EXPECT_EQ(run.Cell(r, 1), expected[size_t(r)].second);
        const HolidayListRow* row = run.List().GetItemData(r);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_bMonthHeader != 0, expected[size_t(r)].second.isEmpty());
        EXPECT_EQ(run.List().isFirstColumnSpanned(r, QModelIndex()), row->m_bMonthHeader != 0);
    }

    // The report view's columns, and headers that do not sort when clicked.
    QHeaderView* header = run.List().header();
    EXPECT_EQ(run.List().model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Число"));
    EXPECT_EQ(run.List().model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Праздник"));
    EXPECT_EQ(header->sectionSize(0), 50);
    EXPECT_EQ(header->sectionSize(1), 220);
    const QString before = run.Cell(3, 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(run.Cell(3, 0), before);
    EXPECT_EQ(run.List().selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(run.List().selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(HolidaysPageList, EmptyDatabaseGivesNineHeadersAndSelectsTodaysMonth) {
    PageRun run(11, 2);
    run.Show();
    ASSERT_EQ(run.List().GetItemCount(), 9);
    for (int m = 0; m < 9; ++m) {
        EXPECT_EQ(run.Cell(m, 0), MonthName(m));
        EXPECT_EQ(run.List().GetItemData(m)->m_nMonth, m);
    }
    EXPECT_EQ(run.Selected(), 2);
    EXPECT_EQ(run.NameText(), MonthName(2) + QStringLiteral(": ") + U(kSlavicMonthMeanings[2]));
    EXPECT_EQ(run.DescriptionText(), QString());
    EXPECT_TRUE(run.List().hasFocus());
}

TEST(HolidaysPageList, InformationLineIsShownAsPlainTextOnTheRight) {
    for (const QString& info : {QStringLiteral("Автор: <i>Я</i> & ты"), QString()}) {
        PageRun run(1, 0);
        run.World().databaseInfo = info;
        run.Show();
        auto* label = FindControl<QLabel>(&run.Page(), 1055);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), info);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        EXPECT_EQ(label->geometry(), DluRect(329, 268, 143, 8));
    }
    // A line longer than the static grows to the left, keeping its right edge.
    PageRun run(1, 0);
    run.World().databaseInfo = QStringLiteral("Автор базы: Команда программы Зоревик. Версия: 1.0");
    run.Show();
    auto* label = FindControl<QLabel>(&run.Page(), 1055);
    const QRect place = DluRect(329, 268, 143, 8);
    EXPECT_EQ(label->geometry().right(), place.right());
    EXPECT_LT(label->geometry().left(), place.left());
    EXPECT_GE(label->geometry().left(), DluX(212));
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
}

TEST(HolidaysPageToday, PicksTheFirstHolidayOfTodayInFileOrderElseTodaysHeader) {
    struct Case {
        const char* label;
        int day, month0;
        // Which record should end up selected: index into the added ones, or -1 for the header.
        int expectedRecord;
    };
    const Case cases[] = {
        {"first of two, the favourite later", 5, 1, 1},
        {"favourite first of two", 9, 1, 3},
        {"day without a holiday", 6, 1, -1},
        {"month without holidays", 1, 6, -1},
        {"same day in another month only", 5, 3, -1},
        {"last month, last day", 41, 8, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PageRun run(c.day, c.month0);
        std::vector<const CHoliday*> added;
        added.push_back(run.Add(2, 1, QStringLiteral("Первое Айлета")));
        added.push_back(run.Add(2, 5, QStringLiteral("Обычный"), QStringLiteral("Описание обычного")));
        added.push_back(run.Add(2, 5, QStringLiteral("Любимый"), QStringLiteral("Описание любимого"), 1));
        added.push_back(run.Add(2, 9, QStringLiteral("Любимый первым"), {}, 1));
        added.push_back(run.Add(2, 9, QStringLiteral("Обычный вторым")));
        added.push_back(run.Add(9, 41, QStringLiteral("Конец Лета")));
        run.Show();
        if (c.expectedRecord < 0) {
            EXPECT_EQ(run.Selected(), run.HeaderRow(c.month0));
            EXPECT_EQ(run.NameText(),
                      MonthName(c.month0) + QStringLiteral(": ") + U(kSlavicMonthMeanings[size_t(c.month0)]));
        } else {
            const CHoliday* h = added[size_t(c.expectedRecord)];
            EXPECT_EQ(run.Selected(), run.RowOf(h));
            EXPECT_EQ(run.NameText(), h->m_strName);
        }
    }
}

TEST(HolidaysPageToday, ScrollsTodaysRowIntoViewWithRoomBelowIt) {
    enum class Expect { RoomBelow, AtEnd, Visible };
    struct Case {
        const char* label;
        int day, month0;
        Expect expect;
    };
    const Case cases[] = {
        // Brought in from below: at the bottom edge, then 150 pixels further down.
        {"deep in a long month", 40, 4, Expect::RoomBelow},
        // The list cannot scroll past its end.
        {"the last row", 41, 8, Expect::AtEnd},
        // Just under the first header: the further scroll must not hide it.
        {"first holiday of the year", 1, 0, Expect::Visible},
        {"second holiday of the year", 2, 0, Expect::Visible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PageRun run(c.day, c.month0);
        run.Add(1, 1, QStringLiteral("Первое"));
        run.Add(1, 2, QStringLiteral("Второе"));
        for (int d = 1; d <= 40; ++d) {
            run.Add(5, d, QStringLiteral("День %1").arg(d));
        }
        for (int d = 1; d <= 20; ++d) {
            run.Add(6, d, QStringLiteral("Шестой %1").arg(d));
        }
        run.Add(9, 41, QStringLiteral("Последний"));
        run.Show();
        CMyListCtrl& list = run.List();
        const int row = run.Selected();
        const HolidayListRow* selected = list.GetItemData(row);
        ASSERT_NE(selected, nullptr);
        ASSERT_NE(selected->m_pHoliday, nullptr);
        EXPECT_EQ(selected->m_pHoliday->m_nDay, c.day);
        EXPECT_EQ(selected->m_pHoliday->m_nMonth, c.month0 + 1);

        const QRect rect = list.visualRect(list.model()->index(row, 0));
        const int viewHeight = list.viewport()->height();
        EXPECT_GE(rect.top(), 0);
        EXPECT_LE(rect.bottom(), viewHeight - 1);
        QScrollBar* bar = list.verticalScrollBar();
        // The first row shown is whole, not half under the column header.
        const QModelIndex first = list.indexAt(QPoint(1, 0));
        if (c.expect != Expect::AtEnd) {
            EXPECT_EQ(list.visualRect(first).top(), 0);
        }
        switch (c.expect) {
        case Expect::RoomBelow:
            // About 150 pixels, to a whole row.
            EXPECT_NEAR(viewHeight - (rect.bottom() + 1), 150, rect.height());
            break;
        case Expect::AtEnd:
            EXPECT_EQ(bar->value(), bar->maximum());
            break;
        case Expect::Visible:
            EXPECT_GT(bar->value(), 0); // it did scroll on, as far as it could
            break;
        }
    }
}

TEST(HolidaysPageTexts, HeaderHolidayEmptyDescriptionAndLineBreaks) {
    QTemporaryDir dir;
    const QString path = WriteHolidayFile(
        dir, QStringLiteral("  <Month number=\"3\">\r\n"
                            "    <Prazdnik Day=\"2\" Name=\"С описанием\">Первая строка.[n]Вторая "
                            "строка.[n]Третья.</Prazdnik>\r\n"
                            "    <Prazdnik Day=\"4\" Name=\"Без описания\"></Prazdnik>\r\n"
                            "    <Prazdnik Day=\"6\" Name=\"Простой\">Одна строка &lt;b&gt;</Prazdnik>\r\n"
                            "  </Month>\r\n"));
    PageRun run(2, 2);
    NullReporter reporter;
    ASSERT_EQ(LoadHolidayFile(path, run.World().holidays, run.World().databaseInfo, reporter), 1);
    ASSERT_EQ(run.World().holidays.GetSize(), 3);
    const CHoliday* broken = run.World().holidays.GetAt(0);
    ASSERT_TRUE(broken->m_strDescription.contains(QStringLiteral("\r\n")));
    run.Show();

    // Opened on today's holiday, whose description runs over three lines.
    const int first = run.RowOf(broken);
    ASSERT_EQ(run.Selected(), first);
    EXPECT_EQ(run.NameText(), QStringLiteral("С описанием"));
    EXPECT_EQ(run.DescriptionText(), QStringLiteral("Первая строка.\nВторая строка.\nТретья."));
    auto* description = FindControl<QPlainTextEdit>(&run.Page(), 1005);
    EXPECT_EQ(description->document()->blockCount(), 3);
    EXPECT_TRUE(description->isReadOnly());
    EXPECT_TRUE(FindControl<QPlainTextEdit>(&run.Page(), 1006)->isReadOnly());

    run.Key(Qt::Key_Down);
    EXPECT_EQ(run.NameText(), QStringLiteral("Без описания"));
    EXPECT_EQ(run.DescriptionText(), QStringLiteral("<Отсутствует>"));

    run.Key(Qt::Key_Down);
    EXPECT_EQ(run.NameText(), QStringLiteral("Простой"));
    EXPECT_EQ(description->document()->blockCount(), 1);

    run.Click(run.HeaderRow(0));
    EXPECT_EQ(run.NameText(), MonthName(0) + QStringLiteral(": ") + U(kSlavicMonthMeanings[0]));
    EXPECT_EQ(run.DescriptionText(), QString());
}

TEST(HolidaysPageTexts, MarkupInNamesAndDescriptionsStaysText) {
    PageRun run(3, 0);
    run.Add(1, 3, QStringLiteral("<b>Жирный</b> & <a href=\"x\">ссылка</a>"),
            QStringLiteral("<h1>Заголовок</h1>\r\n<img src=\":/icons/134.png\">"));
    run.Show();
    EXPECT_EQ(run.NameText(), QStringLiteral("<b>Жирный</b> & <a href=\"x\">ссылка</a>"));
    EXPECT_EQ(run.DescriptionText(), QStringLiteral("<h1>Заголовок</h1>\n<img src=\":/icons/134.png\">"));
    EXPECT_EQ(run.Cell(1, 1), QStringLiteral("<b>Жирный</b> & <a href=\"x\">ссылка</a>"));
}

TEST(HolidaysPageInput, MouseAndArrowKeysShowTheRowDeselectingKeepsTheTexts) {
    PageRun run(1, 0); // today: no holiday, the first header opens selected
    run.Add(1, 2, QStringLiteral("Второе"), QStringLiteral("О втором"));
    run.Add(1, 3, QStringLiteral("Третье"), QStringLiteral("О третьем"));
    run.Add(2, 4, QStringLiteral("Четвёртое"), QStringLiteral("О четвёртом"));
    run.Show();
    ASSERT_EQ(run.Selected(), 0);

    run.Click(2);
    EXPECT_EQ(run.Selected(), 2);
    EXPECT_EQ(run.NameText(), QStringLiteral("Третье"));
    EXPECT_EQ(run.DescriptionText(), QStringLiteral("О третьем"));

    run.Key(Qt::Key_Up);
    EXPECT_EQ(run.Selected(), 1);
    EXPECT_EQ(run.NameText(), QStringLiteral("Второе"));

    run.Key(Qt::Key_Down);
    run.Key(Qt::Key_Down);
    EXPECT_EQ(run.Selected(), 3);
    EXPECT_EQ(run.NameText(), MonthName(1) + QStringLiteral(": ") + U(kSlavicMonthMeanings[1]));
    EXPECT_EQ(run.DescriptionText(), QString());

    run.Key(Qt::Key_Down);
    EXPECT_EQ(run.NameText(), QStringLiteral("Четвёртое"));

    run.Key(Qt::Key_End);
    EXPECT_EQ(run.Selected(), run.List().GetItemCount() - 1);
    EXPECT_EQ(run.NameText(), MonthName(8) + QStringLiteral(": ") + U(kSlavicMonthMeanings[8]));

    // Below the last row: nothing is selected, and the last row's texts stay.
    run.Click(1);
    CMyListCtrl& list = run.List();
    const QRect lastRect = list.visualRect(list.model()->index(list.GetItemCount() - 1, 0));
    ASSERT_LT(lastRect.bottom() + 10, list.viewport()->height());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(60, lastRect.bottom() + 10));
    QApplication::processEvents();
    EXPECT_EQ(run.Selected(), -1);
    EXPECT_EQ(run.NameText(), QStringLiteral("Второе"));
    EXPECT_EQ(run.DescriptionText(), QStringLiteral("О втором"));
}

TEST(HolidaysPageIcons, FavouritesShowTheHeartWhateverTheCalendarOptions) {
    const QImage heart = ZvIcon(134).pixmap(QSize(16, 16)).toImage();
    const QImage face = ZvIcon(130).pixmap(QSize(16, 16)).toImage();
    ASSERT_FALSE(heart.isNull());
    ASSERT_FALSE(face.isNull());
    ASSERT_NE(heart, face);
    for (const int mark : {0, 1}) {
        for (const int hilight : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("mark %1 hilight %2").arg(mark).arg(hilight).toStdString());
            PageRun run(1, 0);
            run.World().settings.MarkFavoriteHolidays = mark;
            run.World().settings.HilightHolidays = hilight;
            const CHoliday* fav = run.Add(1, 2, QStringLiteral("Любимый"), {}, 1);
            const CHoliday* odd = run.Add(1, 3, QStringLiteral("Любимый, но иначе"), {}, 7);
            const CHoliday* plain = run.Add(1, 4, QStringLiteral("Обычный"));
            run.Show();
            const QAbstractItemModel* model = run.List().model();
            const auto image = [&](const CHoliday* h) {
                return model->index(run.RowOf(h), 0)
                    .data(Qt::DecorationRole)
                    .value<QIcon>()
                    .pixmap(16, 16)
                    .toImage();
            };
            EXPECT_EQ(image(fav), heart);
            EXPECT_EQ(image(odd), heart);
            EXPECT_EQ(image(plain), face);
            EXPECT_EQ(model->index(run.RowOf(fav), 0).data(HolidayListModel::kImageRole).toInt(), 1);
            EXPECT_EQ(model->index(run.RowOf(plain), 0).data(HolidayListModel::kImageRole).toInt(), 0);
            // Header rows carry no image.
            EXPECT_TRUE(model->index(0, 0).data(Qt::DecorationRole).isNull());
        }
    }
}

TEST(HolidaysPageDrawing, HeaderRowsFramedWhenSelectedAndSelectionHiddenWithoutFocus) {
    PageRun run(1, 0); // the first header opens selected
    run.Add(1, 2, QStringLiteral("Второе"));
    run.Show();
    CMyListCtrl& list = run.List();
    ASSERT_TRUE(list.hasFocus());
    const QColor frame(49, 106, 197);
    const QColor green(0, 128, 0);
    const QColor white(255, 255, 255);

    const QRect header = list.RowBounds(0);
    ASSERT_EQ(header.left(), 0);
    ASSERT_EQ(header.width(), 270);
    QImage img = run.GrabList();
    const qreal dpr = img.devicePixelRatio();
    ASSERT_EQ(dpr, 1.0);
    // A 1-pixel frame on the row's edges, white inside, the name in green.
    EXPECT_EQ(img.pixelColor(header.topLeft()), frame);
    EXPECT_EQ(img.pixelColor(header.bottomRight()), frame);
    EXPECT_EQ(img.pixelColor(header.left() + 1, header.top() + 1), white);
    EXPECT_EQ(img.pixelColor(header.right() - 2, header.center().y()), white);
    EXPECT_GT(CountPixels(img, header.adjusted(5, 2, -1, -1), green), 10);
    // Nothing of the name left of its 5-pixel indent or above its 2-pixel drop.
    EXPECT_EQ(CountPixels(img, QRect(header.left() + 1, header.top() + 1, 4, header.height() - 2), green, 60),
              0);

    // The month font: bold Verdana (or what stands in for it) with a cell
    // height of 13: ascent plus descent fill 13 pixels, one em pixel more would not fit.
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setStyleHint(QFont::SansSerif);
    EXPECT_EQ(QFontInfo(list.MonthFont()).family(), QFontInfo(verdana).family());
    EXPECT_TRUE(list.MonthFont().bold());
    EXPECT_LE(QFontMetrics(list.MonthFont()).height(), 13);
    QFont larger = list.MonthFont();
    larger.setPixelSize(larger.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(larger).height(), 13);
    EXPECT_LT(list.MonthFont().pixelSize(), 13);

    // An unselected header row is plain white behind its name.
    const QRect other = list.RowBounds(2);
    EXPECT_EQ(img.pixelColor(other.topLeft()), white);
    EXPECT_GT(CountPixels(img, other, green), 10);

    // A selected holiday row is highlighted across the row while the list has the focus...
    run.Click(1);
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect holiday = list.RowBounds(1);
    img = run.GrabList();
    // (the style's focus frame may tint it by a shade)
    EXPECT_TRUE(Near(img.pixelColor(holiday.right() - 3, holiday.center().y()), highlight, 3));
    EXPECT_TRUE(Near(img.pixelColor(holiday.left() + 40, holiday.center().y()), highlight, 3));

    // ...and looks unselected when the focus goes elsewhere.
    FindControl<QPlainTextEdit>(&run.Page(), 1005)->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(list.hasFocus());
    img = run.GrabList();
    EXPECT_EQ(img.pixelColor(holiday.right() - 3, holiday.center().y()),
              list.palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(CountPixels(img, holiday, highlight, 3), 0);

    // The same for a header row: no frame without the focus.
    run.Click(0);
    FindControl<QPlainTextEdit>(&run.Page(), 1005)->setFocus();
    QApplication::processEvents();
    img = run.GrabList();
    EXPECT_EQ(img.pixelColor(header.topLeft()), white);
    EXPECT_EQ(CountPixels(img, header, frame), 0);
}

TEST(HolidaysPageRender, ShippedDatabaseToPng) {
    PageRun run(11, 2); // 11 Бейлетъ
    NullReporter reporter;
    ASSERT_EQ(LoadHolidayFile(QStringLiteral(ZOREVIK_SHIPPED_HOLIDAYS), run.World().holidays,
                              run.World().databaseInfo, reporter),
              1);
    EXPECT_TRUE(reporter.messages.empty());
    CPage2Prazdniki& page = run.Show();
    EXPECT_EQ(run.List().GetItemCount(), 9 + run.World().holidays.GetSize());
    QDir().mkpath(QStringLiteral(ZOREVIK_ARTIFACTS_DIR));
    EXPECT_TRUE(page.grab().save(QStringLiteral(ZOREVIK_ARTIFACTS_DIR "/holidays-page.png")));
    run.Click(run.HeaderRow(3));
    EXPECT_EQ(run.NameText(), MonthName(3) + QStringLiteral(": ") + U(kSlavicMonthMeanings[3]));
    EXPECT_TRUE(page.grab().save(QStringLiteral(ZOREVIK_ARTIFACTS_DIR "/holidays-page-first.png")));
}

TEST(HolidaysPageInWindow, SecondTabBuildsThePageFromTheLoadedDatabase) {
    QTemporaryDir dir;
    // 20.12.2026 at noon; the shipped file lies in the folder searched.
    AppRun run(dir.filePath(QStringLiteral("zorevik.ini")),
               QFileInfo(QStringLiteral(ZOREVIK_SHIPPED_HOLIDAYS)).absolutePath(), 1797768000);
    run.Show();
    ASSERT_EQ(run.Window().PageWidget(CZvDlg::kHolidays), nullptr);
    QTest::keyClick(&run.Window(), Qt::Key_2, Qt::ControlModifier);
    QApplication::processEvents();
    auto* page = qobject_cast<CPage2Prazdniki*>(run.Window().PageWidget(CZvDlg::kHolidays));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    const int holidays = run.app->m_pHolidays->GetSize();
    ASSERT_GT(holidays, 0);
    EXPECT_EQ(page->List().GetItemCount(), 9 + holidays);
    // Today's row is selected and its texts are shown.
    const SlavicDate& today = run.app->m_today.slavic;
    const HolidayListRow* row = page->List().GetItemData(page->List().GetSelectedRow());
    ASSERT_NE(row, nullptr);
    const CHoliday* expected = FindHoliday(*run.app->m_pHolidays, today.day, today.month + 1);
    if (expected) {
        EXPECT_EQ(row->m_pHoliday, expected);
        EXPECT_EQ(FindControl<QPlainTextEdit>(page, 1006)->toPlainText(), expected->m_strName);
    } else {
        EXPECT_TRUE(row->m_bMonthHeader);
        EXPECT_EQ(row->m_nMonth, today.month);
    }
    EXPECT_EQ(FindControl<QLabel>(page, 1055)->text(), run.app->m_strDatabaseInfo);
    EXPECT_TRUE(run.messages.empty());
}
