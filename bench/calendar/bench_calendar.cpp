// A month change (the month computed, labels laid out, the page repainted
// once) and a full paint of the calendar page, offscreen.
#include "CPage1Kalendar.h"
#include "CZvApp.h"
#include "CZvDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct PageRun {
    QTemporaryDir dir;
    std::unique_ptr<CZvApp> app;
    CPage1Kalendar* page = nullptr;

    PageRun() {
        ZvAppSeams seams;
        const std::int64_t now = QDateTime(QDate(2026, 12, 20), QTime(12, 0)).toSecsSinceEpoch();
        seams.clock = [now] { return std::optional<std::int64_t>(now); };
        seams.settingsPath = dir.filePath(QStringLiteral("settings.ini"));
        seams.holidayDir = QStringLiteral(ZOREVIK_CALENDAR_FIXTURES);
        seams.messageBox = [](QWidget*, const QString&, const QString&, QMessageBox::Icon,
                              QMessageBox::StandardButtons) { return int(QMessageBox::Ok); };
        app = std::make_unique<CZvApp>(std::move(seams));
        app->Start();
        app->MainWindow()->show();
        app->MainWindow()->SetActivePage(CZvDlg::kCalendar);
        page = qobject_cast<CPage1Kalendar*>(app->MainWindow()->PageWidget(CZvDlg::kCalendar));
        QApplication::processEvents();
    }
    ~PageRun() { app->CloseMainWindow(); }
};

PageRun& Run() {
    static PageRun run;
    return run;
}

void BM_MonthChange(benchmark::State& state) {
    CPage1Kalendar* page = Run().page;
    int month = 0;
    for (auto _ : state) {
        // Steps through all nine months of 7535; ShowSelectedMonth ends in one
        // immediate repaint of the grid and the legend.
        page->MonthCombo()->setCurrentIndex(month);
        page->ShowSelectedMonth();
        month = (month + 1) % 9;
    }
}
BENCHMARK(BM_MonthChange)->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& state) {
    CPage1Kalendar* page = Run().page;
    page->MonthCombo()->setCurrentIndex(2);
    page->ShowSelectedMonth();
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        page->render(&image); // the page with its labels, combo boxes and buttons
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
