// What a screen reader hears: every control of every window that takes a
// click or the focus has an accessible name, and the ones without a text of
// their own are named for what they do.
#include "AppFixture.h"
#include "CAboutDlg.h"
#include "CButtonST.h"
#include "CHolidayDlg.h"
#include "CLabel.h"
#include "COptionsDlg.h"
#include "CPage1Kalendar.h"
#include "SimpleBrowser.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QString AccessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// A part of a composite control (a combo's field, a view's scroll bar) is
// spoken through the control it belongs to.
bool InsideAComposite(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p)) {
            return true;
        }
    }
    return false;
}

bool TakesClickOrFocus(const QWidget* w) {
    if (const auto* label = qobject_cast<const CLabel*>(w)) {
        return label->IsLink();
    }
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(w);
}

bool Inside(const QWidget* w, const QWidget* other) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == other) {
            return true;
        }
    }
    return false;
}

// Every control of `root`, outside the windows listed as `elsewhere`, that a
// user can reach and that has no name; one line each.
std::string Nameless(QWidget* root, const std::vector<QWidget*>& elsewhere) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!TakesClickOrFocus(w) || InsideAComposite(w, root) || w->window() != root->window() ||
            std::any_of(elsewhere.begin(), elsewhere.end(), [&](const QWidget* other) {
                return other != root && Inside(other, root) && Inside(w, other);
            })) {
            continue;
        }
        if (AccessibleName(w).isEmpty()) {
            out << QStringLiteral("%1 \"%2\"")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        }
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(Accessibility, EveryControlOfEveryWindowHasAName) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), QStringLiteral(ZOREVIK_SOURCE_DIR "/res"), 1766232000);
    run.Show();
    CZvDlg& w = run.Window();
    for (int i = 0; i < 3; ++i) {
        w.SetActivePage(i);
    }
    w.SetActivePage(CZvDlg::kCalendar);
    w.OnHelp();
    auto* calendar = qobject_cast<CPage1Kalendar*>(w.PageWidget(CZvDlg::kCalendar));
    ASSERT_NE(calendar, nullptr);
    QTest::mouseClick(calendar->DayLabel(10), Qt::LeftButton);
    ASSERT_NE(calendar->Popup(), nullptr);

    AppSettings settings;
    COptionsDlg options(
        settings, [] {}, &w);
    CAboutDlg about(&w);

    const std::pair<const char*, QWidget*> windows[] = {
        {"main window", &w},
        {"calendar page", w.PageWidget(CZvDlg::kCalendar)},
        {"holidays page", w.PageWidget(CZvDlg::kHolidays)},
        {"conversion page", w.PageWidget(CZvDlg::kConversion)},
        {"help window", w.HelpWindow().Window()},
        {"holiday popup", calendar->Popup()},
        {"options dialog", &options},
        {"About box", &about},
    };
    std::vector<QWidget*> roots;
    for (const auto& [name, root] : windows) {
        ASSERT_NE(root, nullptr) << name;
        roots.push_back(root);
    }
    for (const auto& [name, root] : windows) {
        EXPECT_EQ(Nameless(root, roots), "") << name;
    }
}

TEST(Accessibility, IconsArrowsAndDaysAreNamedForWhatTheyDo) {
    QTemporaryDir dir;
    // 20 December 2025 lies in Бейлетъ; the program's own holiday file.
    AppRun run(dir.filePath("zorevik.ini"), QStringLiteral(ZOREVIK_SOURCE_DIR "/res"), 1766232000);
    run.Show();
    CZvDlg& w = run.Window();
    w.SetActivePage(CZvDlg::kConversion);
    w.SetActivePage(CZvDlg::kCalendar);
    auto* calendar = qobject_cast<CPage1Kalendar*>(w.PageWidget(CZvDlg::kCalendar));
    QWidget* conversion = w.PageWidget(CZvDlg::kConversion);
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(conversion, nullptr);
    ASSERT_EQ(calendar->Month()->month, 2);

    const std::pair<QWidget*, const char*> cases[] = {
        {calendar->MonthSpin()->UpButton(), "Предыдущий месяц"},
        {calendar->MonthSpin()->DownButton(), "Следующий месяц"},
        {calendar->YearSpin()->UpButton(), "Предыдущий год"},
        {calendar->YearSpin()->DownButton(), "Следующий год"},
        {calendar->PostButton(1), "Святый ПОСТ"},
        {calendar->PostButton(2), "Даждьбожий ПОСТ"},
        {calendar->PostButton(5), "Светлый ПОСТ"},
        {calendar->DayLabel(10), "11 Бейлетъ, Карачун"},
        {calendar->DayLabel(9), "10 Бейлетъ"},
        {FindControl(conversion, 1028), "Характеристика Лета"},
        {FindControl(conversion, 1013), "Характер человека, рождённого в данном Чертоге."},
        {FindControl(conversion, 1008), "Чертог"},
        {FindControl(conversion, 1006), "Лето в Круге Жизни и его название"},
    };
    for (const auto& [widget, name] : cases) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(AccessibleName(widget), QString::fromUtf8(name));
    }
    // A list is labelled by the text before it (on Linux the name of a combo
    // box is its current entry).
    QAccessibleInterface* monthList = QAccessible::queryAccessibleInterface(FindControl(conversion, 1032));
    ASSERT_NE(monthList, nullptr);
    QStringList labels;
    for (const auto& [label, relation] : monthList->relations(QAccessible::Label)) {
        labels << label->text(QAccessible::Name);
    }
    EXPECT_EQ(labels, QStringList{QString::fromUtf8("Месяц:")});
    // A book button is named by its tooltip.
    for (int id : {1052, 1028, 1013, 1051}) {
        QWidget* b = FindControl(conversion, id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(AccessibleName(b), b->toolTip()) << id;
    }
    // The days are read as one group, after the month and the year to choose.
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(calendar);
    ASSERT_NE(page, nullptr);
    const auto position = [page](const QWidget* w) {
        for (int i = 0; i < page->childCount(); ++i) {
            if (page->child(i)->object() == w) {
                return i;
            }
        }
        return -1;
    };
    QWidget* days = calendar->DayLabel(0)->parentWidget();
    ASSERT_GE(position(days), 0);
    EXPECT_EQ(AccessibleName(days), QString::fromUtf8("Дни месяца"));
    EXPECT_GT(position(days), position(calendar->MonthCombo()));
    EXPECT_GT(position(days), position(calendar->YearCombo()));
    EXPECT_GT(position(calendar->MonthCombo()), -1);
    // The day names follow the month shown.
    QTest::mouseClick(calendar->MonthSpin()->DownButton(), Qt::LeftButton);
    EXPECT_TRUE(AccessibleName(calendar->DayLabel(10)).startsWith(QString::fromUtf8("11 Гэйлетъ")))
        << AccessibleName(calendar->DayLabel(10)).toStdString();
}
