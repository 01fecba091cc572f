// The network and printing come in modules loaded on first use; the quiet
// update check waits for the window's first paint.
#include "AppFixture.h"
#include "ZvOnDemand.h"

#include <QPaintEvent>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Counts the paint events the calendar page has had, from before it exists.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        paints += event->type() == QEvent::Paint && object->inherits("CPage1Kalendar");
        return false;
    }
};

struct RecordingOnline : ZvOnlineService {
    std::vector<QWidget*> quiet;
    int paintsBeforeStart = -1;
    PaintCounter* counter = nullptr;
    void CheckNow(QWidget*) override {}
    void StartQuietCheck(QWidget* page) override {
        quiet.push_back(page);
        paintsBeforeStart = counter ? counter->paints : -1;
    }
};

struct OnlineStandIn {
    RecordingOnline online;
    OnlineStandIn() { SetZvOnlineService(&online); }
    ~OnlineStandIn() { SetZvOnlineService(nullptr); }
};

TEST(OnDemand, TheQuietUpdateCheckStartsOnceTheCalendarHasPainted) {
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
        EXPECT_EQ(standIn.online.quiet.front(), page);
        // Started only after a paint of the page, and only once.
        EXPECT_GE(standIn.online.paintsBeforeStart, 1);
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
