// The network and printing come in modules loaded on first use; the quiet
// update check waits for the window's first paint.
#include "AppFixture.h"
#include "ZvOnDemand.h"

#include <QPaintEvent>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Counts the paint events the main window and its calendar page have had,
// from before they exist.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int windowPaints = 0;
    int pagePaints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            windowPaints += object->inherits("CZvDlg");
            pagePaints += object->inherits("CPage1Kalendar");
        }
        return false;
    }
};

struct RecordingOnline : ZvOnlineService {
    std::vector<QWidget*> quiet;
    int windowPaintsBeforeStart = -1;
    int pagePaintsBeforeStart = -1;
    PaintCounter* counter = nullptr;
    void CheckNow(QWidget*) override {}
    void StartQuietCheck(QWidget* owner) override {
        quiet.push_back(owner);
        windowPaintsBeforeStart = counter ? counter->windowPaints : -1;
        pagePaintsBeforeStart = counter ? counter->pagePaints : -1;
    }
};

struct OnlineStandIn {
    RecordingOnline online;
    OnlineStandIn() { SetZvOnlineService(&online); }
    ~OnlineStandIn() { SetZvOnlineService(nullptr); }
};

TEST(OnDemand, TheQuietUpdateCheckStartsOnceTheWindowHasPainted) {
    for (const bool on : {true, false}) {
        QTemporaryDir dir;
        {
            QSettings store(dir.filePath("zorevik.ini"), QSettings::IniFormat);
            store.setValue("Settings/CheckVersionOnStartup", on ? 1 : 0);
        }
        OnlineStandIn standIn;
        AppRun run(dir.filePath("zorevik.ini"), QStringLiteral(ZOREVIK_SHIPPED_HOLIDAY_DIR));
        PaintCounter counter;
        standIn.online.counter = &counter;
        run.Show();
        QWidget* page = run.Window().PageWidget(CZvDlg::kCalendar);
        ASSERT_NE(page, nullptr);
        QTest::qWait(50);
        if (!on) {
            EXPECT_TRUE(standIn.online.quiet.empty());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !standIn.online.quiet.empty(); }, 5000));
        EXPECT_EQ(standIn.online.quiet.front(), &run.Window());
        // Started only after a paint of the window and its page, and only once.
        EXPECT_GE(standIn.online.windowPaintsBeforeStart, 1);
        EXPECT_GE(standIn.online.pagePaintsBeforeStart, 1);
        run.Window().repaint();
        page->repaint();
        QTest::qWait(20);
        EXPECT_EQ(standIn.online.quiet.size(), 1u);
    }
}

TEST(OnDemand, TheModulesLoadFromBesideTheExecutable) {
    // The test lies beside the modules, as the program does in the build tree.
    ZvOnlineService* online = ZvOnline();
    EXPECT_NE(online, nullptr);
    EXPECT_NE(ZvPrinting(), nullptr);
    EXPECT_NE(ZvCalendarExport(), nullptr);
    EXPECT_EQ(ZvOnline(), online) << "loaded once";
}

} // namespace
