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
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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

// The program with its own holiday file on 20 December 2025: 11 Бейлетъ,
// Карачун; the window shown.
std::unique_ptr<AppRun> StartOnKarachun(const QTemporaryDir& dir) {
    auto run = std::make_unique<AppRun>(dir.filePath("zorevik.ini"),
                                        QStringLiteral(ZOREVIK_SOURCE_DIR "/res"), 1766232000);
    run->Show();
    return run;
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
    const std::unique_ptr<AppRun> run = StartOnKarachun(dir);
    CZvDlg& w = run->Window();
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
    // Each drop-down list is spoken by its label's name, with its entry as
    // its value, and is labelled by that label.
    const auto nameOf = [](QWidget* label) {
        return static_cast<QLabel*>(label)->text().remove(QLatin1Char(':'));
    };
    const std::pair<QWidget*, QWidget*> lists[] = {
        {calendar->MonthCombo(), FindControl(calendar, 1023)},
        {calendar->YearCombo(), FindControl(calendar, 1024)},
        {FindControl(conversion, 1020), FindControl(conversion, 1017)},
        {FindControl(conversion, 1032), FindControl(conversion, 1023)},
        {FindControl(conversion, 1033), FindControl(conversion, 1024)},
    };
    for (const auto& [list, label] : lists) {
        ASSERT_NE(list, nullptr);
        ASSERT_NE(label, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(iface, nullptr);
        const QString name = nameOf(label);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(iface->role(), QAccessible::ComboBox);
        EXPECT_EQ(iface->text(QAccessible::Name), name);
        EXPECT_EQ(iface->text(QAccessible::Value), static_cast<QComboBox*>(list)->currentText());
        ASSERT_NE(iface->textInterface(), nullptr);
        EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()),
                  static_cast<QComboBox*>(list)->currentText());
        QStringList labels;
        for (const auto& [by, relation] : iface->relations(QAccessible::Label)) {
            labels << by->text(QAccessible::Name);
        }
        EXPECT_EQ(labels, QStringList{static_cast<QLabel*>(label)->text()});
        // The open list is its child, and opening it is its action.
        ASSERT_EQ(iface->childCount(), 1);
        EXPECT_EQ(iface->child(0)->object(), static_cast<QObject*>(static_cast<QComboBox*>(list)->view()));
        EXPECT_TRUE(
            iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }
    // The Slavic direction's year list is a list of years of the Creation.
    auto* fromSlavic = FindControl<QRadioButton>(conversion, 1061);
    ASSERT_NE(fromSlavic, nullptr);
    {
        fromSlavic->click();
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(FindControl(conversion, 1033))->text(QAccessible::Name),
            QString::fromUtf8("Лето"));
    }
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

TEST(Accessibility, TheGridIsAListOfDaysWhoseFocusedDayIsNamedAndCanBePressed) {
    QTemporaryDir dir;
    const std::unique_ptr<AppRun> run = StartOnKarachun(dir);
    CZvDlg& w = run->Window();
    w.SetActivePage(CZvDlg::kCalendar);
    auto* calendar = qobject_cast<CPage1Kalendar*>(w.PageWidget(CZvDlg::kCalendar));
    ASSERT_NE(calendar, nullptr);

    // The day the keyboard is on is the list's focused item: today first.
    calendar->YearSpin()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(calendar->YearSpin(), Qt::Key_Tab);
    ASSERT_TRUE(calendar->DayLayer()->hasFocus());
    QAccessibleInterface* list0 = QAccessible::queryAccessibleInterface(calendar->DayLayer());
    ASSERT_NE(list0, nullptr);
    ASSERT_NE(list0->focusChild(), nullptr);
    EXPECT_EQ(list0->focusChild()->text(QAccessible::Name), QString::fromUtf8("11 Бейлетъ, Карачун"));
    QTest::keyClick(calendar->DayLayer(), Qt::Key_Left);

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(calendar->DayLayer());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->childCount(), 41);
    QAccessibleInterface* day = list->focusChild();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->role(), QAccessible::ListItem);
    EXPECT_EQ(day->text(QAccessible::Name), QString::fromUtf8("10 Бейлетъ"));
    EXPECT_TRUE(day->state().focused);
    EXPECT_EQ(list->indexOfChild(day), 9);

    // A holiday's day can be pressed: its popup opens.
    QAccessibleInterface* karachun = list->child(10);
    ASSERT_NE(karachun, nullptr);
    EXPECT_FALSE(karachun->state().focused);
    ASSERT_NE(karachun->actionInterface(), nullptr);
    EXPECT_TRUE(
        karachun->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_FALSE(day->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    karachun->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_NE(calendar->Popup(), nullptr);
    EXPECT_EQ(calendar->Popup()->NameEdit()->text(), QString::fromUtf8("Карачун"));
}
