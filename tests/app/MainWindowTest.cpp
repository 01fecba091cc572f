#include "AppFixture.h"
#include "DialogTemplate.h"
#include "SimpleBrowser.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MainWindow, FixedSizeCaptionAndPageContainer) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), dir.path());
    run.Show();
    CZvDlg& w = run.Window();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Зоревик"));
    EXPECT_EQ(w.size(), QSize(747, 583));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowIcon().isNull());

    QTabWidget* sheet = w.Sheet();
    ASSERT_EQ(sheet->count(), 3);
    EXPECT_EQ(sheet->tabText(0), QString::fromUtf8("Календарь"));
    EXPECT_EQ(sheet->tabText(1), QString::fromUtf8("Праздники"));
    EXPECT_EQ(sheet->tabText(2), QString::fromUtf8("Перевод"));
    // 7 pixels up and left of the placeholder; a whole page fits inside.
    EXPECT_EQ(sheet->pos(), DluRect(6, 31, 485, 298).topLeft() - QPoint(7, 7));
    EXPECT_GE(sheet->currentWidget()->width(), DluX(482));
    EXPECT_GE(sheet->currentWidget()->height(), DluY(283));
    // The container stays clear of the buttons below it.
    auto* exitButton = FindControl<QPushButton>(&w, 1);
    ASSERT_NE(exitButton, nullptr);
    EXPECT_LE(sheet->geometry().bottom(), exitButton->geometry().top());
    EXPECT_LE(sheet->geometry().right(), w.width());

    QDir().mkpath(ZOREVIK_ARTIFACTS_DIR);
    EXPECT_TRUE(w.grab().save(QStringLiteral(ZOREVIK_ARTIFACTS_DIR "/main-window.png")));
}

TEST(MainWindow, AcceleratorsSwitchPagesAndOpenHelp) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), dir.path());
    run.Show();
    CZvDlg& w = run.Window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_3, 2}, {Qt::Key_2, 1}, {Qt::Key_1, 0}, {Qt::Key_2, 1}};
    for (const auto& [key, page] : keys) {
        QTest::keyClick(&w, key, Qt::ControlModifier);
        EXPECT_EQ(w.Sheet()->currentIndex(), page) << "Ctrl+" << page + 1;
    }
    EXPECT_FALSE(w.HelpWindow().IsCreated()) << "made on first use only";
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_TRUE(w.HelpWindow().IsCreated());
    EXPECT_TRUE(w.HelpWindow().Window()->isVisible());
    EXPECT_EQ(w.HelpWindow().Window()->windowTitle(), QString::fromUtf8("Помощь"));
    // Ctrl+S opens the options dialog, cancelled here as soon as it runs.
    QApplication::setActiveWindow(&w);
    QString opened;
    QTimer::singleShot(0, &w, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
    });
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(opened, QString::fromUtf8("Настройки"));
    EXPECT_TRUE(run.messages.size() <= 1);
}

TEST(MainWindow, ExitEscapeAndCloseBoxEndTheDialog) {
    enum How { kExitButton, kEscape, kCloseBox };
    for (How how : {kExitButton, kEscape, kCloseBox}) {
        QTemporaryDir dir;
        AppRun run(dir.filePath("zorevik.ini"), dir.path());
        run.Show();
        CZvDlg& w = run.Window();
        if (how == kExitButton) {
            QTest::mouseClick(FindControl<QPushButton>(&w, 1), Qt::LeftButton);
        } else if (how == kEscape) {
            QTest::keyClick(&w, Qt::Key_Escape);
        } else {
            w.close();
        }
        EXPECT_FALSE(w.isVisible()) << how;
        EXPECT_EQ(w.result(), how == kExitButton ? QDialog::Accepted : QDialog::Rejected) << how;
    }
}

TEST(MainWindow, HelpButtonShowsTheHelpPageAgainUnderItsOwnTitle) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), dir.path());
    run.Show();
    CZvDlg& w = run.Window();
    QTest::mouseClick(FindControl<QPushButton>(&w, 1030), Qt::LeftButton);
    CHelpDlg& help = w.HelpWindow();
    ASSERT_TRUE(help.IsCreated());
    const QString helpPage = help.View()->DocumentHtml();
    EXPECT_EQ(help.Window()->windowTitle(), QString::fromUtf8("Помощь"));

    help.SetTitle(QString::fromUtf8("Характеристика Лета"));
    help.SetHtml(QStringLiteral("<p>panel</p>"));
    EXPECT_EQ(help.Html(), QStringLiteral("<p>panel</p>"));
    EXPECT_EQ(help.View()->toPlainText().trimmed(), QStringLiteral("panel"));
    help.SetTitle(QString());
    EXPECT_EQ(help.Window()->windowTitle(), QString::fromUtf8("Характеристика Лета"))
        << "an empty title changes nothing";

    help.Window()->close();
    EXPECT_FALSE(help.Window()->isVisible());
    EXPECT_TRUE(help.IsCreated()) << "closing only hides it";
    QTest::mouseClick(FindControl<QPushButton>(&w, 1030), Qt::LeftButton);
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(help.View()->DocumentHtml(), helpPage);
    EXPECT_EQ(help.Window()->windowTitle(), QString::fromUtf8("Помощь")) << "not the panel's";
    // F1 too.
    help.SetTitle(QString::fromUtf8("Характеристика Лета"));
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(help.Window()->windowTitle(), QString::fromUtf8("Помощь"));
}

TEST(MainWindow, EscInTheHolidaySearchIsTheFieldsOwn) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), dir.path());
    run.Show();
    CZvDlg& w = run.Window();
    w.SetActivePage(CZvDlg::kHolidays);
    auto* search =
        w.PageWidget(CZvDlg::kHolidays)->findChild<QLineEdit*>(QString(), Qt::FindChildrenRecursively);
    ASSERT_NE(search, nullptr);
    search->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(search, QStringLiteral("abc"));
    ASSERT_EQ(search->text(), QStringLiteral("abc"));
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(w.isVisible());
    // An empty field keeps its Esc as well.
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(search->hasFocus());
    // Elsewhere in the window Esc still ends it.
    w.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(MainWindow, AcceleratorsWorkFromTheHelpWindow) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), dir.path());
    run.Show();
    CZvDlg& w = run.Window();
    w.OnHelp();
    CHelpDlg& help = w.HelpWindow();
    QDialog* window = help.Window();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    help.View()->setFocus();
    QWidget* focus = help.View();

    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_3, 2}, {Qt::Key_2, 1}, {Qt::Key_1, 0}};
    for (const auto& [key, page] : keys) {
        QTest::keyClick(focus, key, Qt::ControlModifier);
        EXPECT_EQ(w.Sheet()->currentIndex(), page) << "Ctrl+" << page + 1 << " from the help window";
    }

    // F1 brings the help page back after a panel.
    const QString helpPage = help.View()->DocumentHtml();
    help.SetHtml(QStringLiteral("<p>panel</p>"));
    QTest::keyClick(focus, Qt::Key_F1);
    EXPECT_EQ(help.View()->DocumentHtml(), helpPage);

    // Ctrl+S from the help window opens the options; inside that modal
    // dialog the keys do nothing (no second dialog, no page change).
    QString opened;
    int pageInDialog = -1;
    bool nested = false;
    QTimer::singleShot(0, &w, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            // A second options dialog would run its own loop: close it and say so.
            QTimer::singleShot(0, &w, [&, first = QPointer<QDialog>(dialog)] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != first.data()) {
                    nested = true;
                    qobject_cast<QDialog*>(modal)->reject();
                }
            });
            QTest::keyClick(dialog, Qt::Key_3, Qt::ControlModifier);
            pageInDialog = w.Sheet()->currentIndex();
            QTest::keyClick(dialog, Qt::Key_S, Qt::ControlModifier);
            dialog->reject();
        }
    });
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(opened, QString::fromUtf8("Настройки")) << "Ctrl+S from the help window";
    EXPECT_EQ(pageInDialog, 0) << "Ctrl+3 inside the options dialog";
    EXPECT_FALSE(nested) << "Ctrl+S inside the options dialog";
}
