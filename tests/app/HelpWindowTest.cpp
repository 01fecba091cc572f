#include "AppFixture.h"
#include "SimpleBrowser.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {
QByteArray Placement(const QString& ini) {
    QSettings store(ini, QSettings::IniFormat);
    return store.value("Settings/Tab3HelpWindow").toByteArray();
}
} // namespace

TEST(HelpWindow, PlacementIsTheSameRectangleAfterEveryRun) {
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
        help->setGeometry(40, 30, 745, 550);
        chosen = help->frameGeometry();
        help->close();
        EXPECT_TRUE(Placement(ini).isEmpty()) << "written only when the window is destroyed";
    }
    const QByteArray first = Placement(ini);
    ASSERT_EQ(first.size(), 16);
    QRect decoded;
    ASSERT_TRUE(CHelpDlg::DecodePlacement(first, decoded));
    EXPECT_EQ(decoded, chosen);
    // Left, top, right, bottom as little-endian 32-bit numbers.
    const QRect known(40, 30, 500, 400);
    EXPECT_EQ(CHelpDlg::EncodePlacement(known), QByteArray::fromHex("28000000"
                                                                    "1e000000"
                                                                    "1c020000"
                                                                    "ae010000"));

    // Run after run the window opens where it was left and saves that again.
    for (int runNo = 2; runNo <= 5; ++runNo) {
        AppRun run(ini, dir.path());
        run.Show();
        run.Window().OnHelp();
        QDialog* help = run.Window().HelpWindow().Window();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        QTest::qWait(20);
        EXPECT_EQ(help->frameGeometry(), chosen)
            << "run " << runNo << ": the same window rectangle, frame included";
        EXPECT_EQ(FindControl(help, 1050)->size(), help->size() - QSize(10, 10))
            << "the view follows the window";
        run.app->CloseMainWindow();
        EXPECT_EQ(Placement(ini).toHex(), first.toHex()) << "run " << runNo;
    }
}

TEST(HelpWindow, HostilePlacementsComeBackWholeOnScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    DialogTemplate tmpl;
    ASSERT_TRUE(LoadDialogTemplate(160, tmpl));
    // Narrower than its template where the first opening had to make it so.
    const QSize smallest =
        QSize(CHelpDlg::kNarrowestWidth, tmpl.PixelSize().height()).boundedTo(screen.size());
    constexpr qint32 kMin = std::numeric_limits<qint32>::min();
    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    struct Case {
        const char* name;
        qint32 l, t, r, b;
    };
    const Case cases[] = {
        {"larger than any screen", 0, 0, 100000, 100000},
        {"one pixel far up and left", -99999, -99999, -99998, -99998},
        {"one pixel on screen", 100, 100, 101, 101},
        {"INT_MIN corners", kMin, kMin, kMin + 600, kMin + 450},
        {"the whole int range", kMin, kMin, kMax, kMax},
        {"INT_MAX corner", kMax - 300, kMax - 200, kMax, kMax},
        {"far right", 5000, 5000, 5300, 5200},
        {"half off the right edge", screen.right() - 50, 10, screen.right() + 700, 560},
        {"above the top", 100, -9000, 900, -8400},
    };
    for (const Case& c : cases) {
        QByteArray value(16, '\0');
        const qint32 v[4] = {c.l, c.t, c.r, c.b};
        for (int i = 0; i < 4; ++i) {
            qToLittleEndian(v[i], value.data() + 4 * i);
        }
        QTemporaryDir dir;
        const QString ini = dir.filePath("zorevik.ini");
        {
            QSettings store(ini, QSettings::IniFormat);
            store.setValue("Settings/Tab3HelpWindow", value);
        }
        QRect restored;
        {
            AppRun run(ini, dir.path());
            run.Window().OnHelp();
            QDialog* help = run.Window().HelpWindow().Window();
            ASSERT_NE(help, nullptr) << c.name;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(help)) << c.name;
            restored = help->frameGeometry();
            EXPECT_TRUE(screen.contains(restored)) << c.name;
            EXPECT_GE(restored.width(), smallest.width()) << c.name;
            EXPECT_GE(restored.height(), smallest.height()) << c.name;
            EXPECT_LE(help->size().width() * qint64(help->size().height()),
                      qint64(screen.width()) * screen.height())
                << c.name << ": no window larger than the screen";
        }
        QRect saved;
        ASSERT_TRUE(CHelpDlg::DecodePlacement(Placement(ini), saved)) << c.name;
        EXPECT_EQ(saved, restored) << c.name << ": the sound rectangle is what is saved back";
    }
}

TEST(HelpWindow, FitPlacementPicksTheScreenItLandsOn) {
    // Two screens side by side, the right one shorter, with a panel at its top.
    const QList<QRect> areas = {QRect(0, 0, 1280, 1000), QRect(1280, 40, 1024, 728)};
    const QSize minimum(741, 542);
    struct Case {
        const char* name;
        QRect saved, expected;
    };
    const Case cases[] = {
        {"inside the left screen", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"mostly on the right screen", {1200, 100, 800, 600}, {1280, 100, 800, 600}},
        {"below the right screen", {2100, 3000, 800, 600}, {1504, 168, 800, 600}},
        {"too big for the right screen", {1300, 50, 2000, 2000}, {1280, 40, 1024, 728}},
        {"too small", {10, 10, 50, 20}, {10, 10, 741, 542}},
        {"left of everything", {-5000, 400, 800, 300}, {0, 400, 800, 542}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CHelpDlg::FitPlacement(c.saved, minimum, areas), c.expected) << c.name;
    }
}

TEST(HelpWindow, FirstOpeningGoesBesideTheMainWindowWhereThereIsRoom) {
    const QSize help(743, 567);
    struct Case {
        const char* name;
        QRect main, area;
        std::optional<QRect> expected;
    };
    const Case cases[] = {
        {"room on the right", {0, 0, 749, 608}, {0, 0, 1920, 1080}, QRect(749, 0, 743, 567)},
        {"room on the left only", {1000, 100, 749, 608}, {0, 0, 1920, 1080}, QRect(257, 100, 743, 567)},
        {"kept on the screen vertically", {0, 700, 749, 608}, {0, 0, 1920, 1080}, QRect(749, 513, 743, 567)},
        {"no room either side", {585, 200, 749, 608}, {0, 0, 1920, 1080}, std::nullopt},
        {"a small screen", {0, 0, 749, 608}, {0, 0, 800, 600}, std::nullopt},
        {"a second screen", {2000, 50, 749, 608}, {1920, 0, 2560, 1440}, QRect(2749, 50, 743, 567)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CHelpDlg::PlaceBeside(c.main, help, c.area), c.expected) << c.name;
    }
}

// The first opening on the screens people have, at each scale (the sizes are
// the screen's pixels divided by the scale): beside the main window where
// there is room, narrower beside it where the room is at least the narrowest
// readable width, else against an edge of the screen, never centred over it.
TEST(HelpWindow, FirstOpeningHidesAsLittleOfTheMainWindowAsItCan) {
    const QSize help(743, 567);
    const QSize mainSize(749, 608);
    enum Kind { kBeside, kNarrower, kEdge };
    struct Case {
        int width, height;
        double scale;
        Kind kind;
    };
    const Case cases[] = {
        {1280, 1024, 1, kEdge},     {1280, 1024, 1.5, kEdge},     {1280, 1024, 2, kEdge},
        {1600, 1200, 1, kNarrower}, {1600, 1200, 1.5, kEdge},     {1600, 1200, 2, kEdge},
        {1920, 1080, 1, kNarrower}, {1920, 1080, 1.5, kEdge},     {1920, 1080, 2, kEdge},
        {2560, 1440, 1, kBeside},   {2560, 1440, 1.5, kNarrower}, {2560, 1440, 2, kEdge},
    };
    for (const Case& c : cases) {
        const QRect area(0, 0, int(c.width / c.scale), int(c.height / c.scale));
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3").arg(c.width).arg(c.height).arg(c.scale).toStdString());
        // The main window centred, as it opens, its corner on the screen.
        const QRect main(qMax(0, (area.width() - mainSize.width()) / 2),
                         qMax(0, (area.height() - mainSize.height()) / 2), mainSize.width(),
                         mainSize.height());
        const QRect place = CHelpDlg::PlaceFirstOpening(main, help, CHelpDlg::kNarrowestWidth, area);
        EXPECT_TRUE(area.contains(place));
        const QRect hidden = place.intersected(main);
        QRect centred(QPoint(), help.boundedTo(area.size()));
        centred.moveCenter(main.center());
        switch (c.kind) {
        case kBeside:
            EXPECT_EQ(place.size(), help);
            EXPECT_TRUE(hidden.isEmpty());
            break;
        case kNarrower:
            EXPECT_EQ(place.height(), help.height());
            EXPECT_GE(place.width(), CHelpDlg::kNarrowestWidth);
            EXPECT_LT(place.width(), help.width());
            EXPECT_TRUE(hidden.isEmpty());
            EXPECT_TRUE(place.left() == main.right() + 1 || place.right() + 1 == main.left());
            break;
        case kEdge:
            EXPECT_EQ(place.size(), help.boundedTo(area.size()));
            EXPECT_TRUE(place.left() == area.left() || place.right() == area.right() ||
                        place.top() == area.top() || place.bottom() == area.bottom());
            // Less than centred over it, where the screen leaves any room.
            if (area.width() > main.width()) {
                EXPECT_LT(qint64(hidden.width()) * hidden.height(),
                          qint64(centred.intersected(main).width()) * centred.intersected(main).height());
            }
            break;
        }
    }
}

TEST(HelpWindow, PlacementThatCannotBeSavedIsReportedOnStandardError) {
    QTemporaryDir dir;
    // A folder where the settings file should be: no write can succeed, not even as root.
    const QString ini = dir.filePath("zorevik.ini");
    ASSERT_TRUE(QDir().mkpath(ini));
    testing::internal::CaptureStderr();
    {
        AppRun run(ini, dir.path());
        run.Show();
        run.Window().OnHelp();
        const size_t before = run.messages.size();
        run.app->CloseMainWindow();
        EXPECT_EQ(run.messages.size(), before) << "no box at exit";
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("zorevik.ini"), std::string::npos) << err;
    EXPECT_NE(err.find("на месте файла находится папка"), std::string::npos) << err;
    // One line of ours (the platform may add its own notes).
    size_t ours = 0;
    for (size_t at = err.find("Zorevik: "); at != std::string::npos; at = err.find("Zorevik: ", at + 1)) {
        ++ours;
    }
    EXPECT_EQ(ours, 1u) << err;
}

TEST(HelpWindow, HelpCommandShowsAMaximisedOrMinimisedWindowNormally) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), dir.path());
    run.Show();
    run.Window().OnHelp();
    QDialog* help = run.Window().HelpWindow().Window();
    ASSERT_NE(help, nullptr);
    for (const auto& [name, state] :
         {std::pair{"maximised", Qt::WindowMaximized}, {"minimised", Qt::WindowMinimized}}) {
        help->setWindowState(state);
        QCoreApplication::processEvents();
        run.Window().OnHelp();
        QCoreApplication::processEvents();
        EXPECT_EQ(help->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), Qt::WindowNoState)
            << name;
        EXPECT_TRUE(help->isVisible()) << name;
    }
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
