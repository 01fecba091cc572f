#include "AppFixture.h"
#include "SimpleBrowser.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
QByteArray Placement(const QString& ini) {
    QSettings store(ini, QSettings::IniFormat);
    return store.value("Settings/Tab3HelpWindow").toByteArray();
}
} // namespace

TEST(HelpWindow, PlacementIsSavedAtTheEndAndRestoredNextRun) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("zorevik.ini");
    QRect chosen;
    {
        AppRun run(ini, dir.path());
        run.Show();
        run.Window().OnHelp();
        QCoreApplication::processEvents();
        QDialog* help = run.Window().HelpWindow().Window();
        ASSERT_NE(help, nullptr);
        help->setGeometry(40, 30, 500, 400);
        chosen = help->frameGeometry();
        help->close();
        EXPECT_TRUE(Placement(ini).isEmpty()) << "written only when the window is destroyed";
    }
    const QByteArray saved = Placement(ini);
    ASSERT_EQ(saved.size(), 16);
    QRect decoded;
    ASSERT_TRUE(CHelpDlg::DecodePlacement(saved, decoded));
    EXPECT_EQ(decoded, chosen);
    // Left, top, right, bottom as little-endian 32-bit numbers.
    const QRect known(40, 30, 500, 400);
    EXPECT_EQ(CHelpDlg::EncodePlacement(known), QByteArray::fromHex("28000000"
                                                                    "1e000000"
                                                                    "1c020000"
                                                                    "ae010000"));

    AppRun second(ini, dir.path());
    second.Show();
    second.Window().OnHelp();
    QCoreApplication::processEvents();
    QDialog* help = second.Window().HelpWindow().Window();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->frameGeometry(), chosen) << "the same window rectangle, frame included";
    EXPECT_EQ(FindControl(help, 1050)->size(), help->size() - QSize(10, 10)) << "the view follows the window";
}

TEST(HelpWindow, PlacementOffEveryScreenComesBackOnScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect cases[] = {{5000, 5000, 300, 200}, {-4000, 100, 300, 200}, {100, -9000, 300, 200}};
    for (const QRect& away : cases) {
        QTemporaryDir dir;
        const QString ini = dir.filePath("zorevik.ini");
        {
            QSettings store(ini, QSettings::IniFormat);
            store.setValue("Settings/Tab3HelpWindow", CHelpDlg::EncodePlacement(away));
        }
        AppRun run(ini, dir.path());
        run.Window().OnHelp();
        QCoreApplication::processEvents();
        QDialog* help = run.Window().HelpWindow().Window();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(screen.contains(help->frameGeometry())) << away.x() << "," << away.y();
        EXPECT_EQ(help->frameGeometry().size(), away.size());
    }
    // A rectangle partly on screen is left where the user put it.
    const QRect partly(screen.right() - 50, 10, 300, 200);
    EXPECT_EQ(CHelpDlg::BringOnScreen(partly), partly);
}

TEST(HelpWindow, MalformedPlacementsAreIgnored) {
    const QByteArray cases[] = {QByteArray(15, '\1'), QByteArray(17, '\1'),
                                CHelpDlg::EncodePlacement(QRect(10, 10, 0, 5)), QByteArray("garbage")};
    for (const QByteArray& value : cases) {
        QRect r;
        EXPECT_FALSE(CHelpDlg::DecodePlacement(value, r)) << value.toHex().toStdString();
    }
    QRect r;
    QByteArray reversed = CHelpDlg::EncodePlacement(QRect(100, 100, 50, 50));
    std::swap(reversed.data()[0], reversed.data()[8]); // left beyond right
    EXPECT_FALSE(CHelpDlg::DecodePlacement(reversed, r));
}
