// A month change (the month computed, labels laid out, the page repainted
// once) and a full paint of the calendar page, offscreen, with three holiday
// files: the small test fixture, the shipped Prazdniki.xml and a generated
// file of 100,000 holidays; and the shipped file with 10,000 own holidays of
// the user's, half of them Slavic days, half Gregorian dates.
#include "CPage1Kalendar.h"
#include "PageWorld.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

enum Source { kFixture, kShipped, kGenerated, kShippedAndOwn };
constexpr int kGeneratedHolidays = 100000;
constexpr int kOwnHolidays = 10000;

// 100,000 holidays spread over the nine months, several on most days.
void WriteGenerated(const QString& dir) {
    QFile file(QDir(dir).filePath(QStringLiteral("Prazdniki.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Prazdniki copyright=\"bench\">\r\n");
    std::mt19937 random(42);
    const int perMonth = kGeneratedHolidays / 9 + 1;
    int written = 0;
    for (int month = 1; month <= 9 && written < kGeneratedHolidays; ++month) {
        file.write("<Month number=\"" + QByteArray::number(month) + "\">\r\n");
        for (int i = 0; i < perMonth && written < kGeneratedHolidays; ++i, ++written) {
            // Days 1..41, leaving every fifth day free.
            int day = int(random() % 41) + 1;
            if (day % 5 == 0)
                day = day - 1;
            file.write("<Prazdnik Day=\"" + QByteArray::number(day) + "\" Name=\"Holiday " +
                       QByteArray::number(written) + "\">Text.</Prazdnik>\r\n");
        }
        file.write("</Month>\r\n");
    }
}

// The page built from its context, as the main window builds it, in a window
// of its own the size of the main window's page.
struct PageRun {
    QTemporaryDir dir;
    std::vector<RecordedMessage> messages;
    MessageRecorder recorder{messages};
    PageWorld world{QDateTime(QDate(2026, 12, 20), QTime(12, 0)).toSecsSinceEpoch()};
    QWidget host;
    CPage1Kalendar* page = nullptr;

    explicit PageRun(Source source) {
        switch (source) {
        case kFixture:
            world.LoadHolidays(QStringLiteral(ZOREVIK_CALENDAR_FIXTURES), messages);
            break;
        case kShipped:
            world.LoadHolidays(QStringLiteral(ZOREVIK_SHIPPED_HOLIDAY_DIR), messages);
            break;
        case kGenerated:
            WriteGenerated(dir.path());
            world.LoadHolidays(dir.path(), messages);
            break;
        case kShippedAndOwn:
            world.LoadHolidays(QStringLiteral(ZOREVIK_SHIPPED_HOLIDAY_DIR), messages);
            world.WriteOwnHolidays(kOwnHolidays);
            world.Own();
            break;
        }
        page = world.BuildIn<CPage1Kalendar>(host);
        QApplication::processEvents();
    }
};

// One page at a time: the window of the previous source is closed first. The
// last one is closed before the application object goes.
std::unique_ptr<PageRun> run;

CPage1Kalendar* Page(Source source) {
    static Source current = kFixture;
    if (!run || current != source) {
        run.reset();
        run = std::make_unique<PageRun>(source);
        current = source;
    }
    return run->page;
}

void BM_MonthChange(benchmark::State& state) {
    CPage1Kalendar* page = Page(Source(state.range(0)));
    int month = 0;
    for (auto _ : state) {
        // Steps through all nine months of 7535; ShowSelectedMonth ends in one
        // immediate repaint of the grid, with the month list and the caption.
        page->MonthCombo()->setCurrentIndex(month);
        page->ShowSelectedMonth();
        month = (month + 1) % 9;
    }
}
// 0: the test fixture, 1: the shipped file, 2: 100,000 holidays, 3: the
// shipped file and 10,000 own holidays.
BENCHMARK(BM_MonthChange)
    ->Arg(kFixture)
    ->Arg(kShipped)
    ->Arg(kGenerated)
    ->Arg(kShippedAndOwn)
    ->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& state) {
    CPage1Kalendar* page = Page(Source(state.range(0)));
    page->MonthCombo()->setCurrentIndex(2);
    page->ShowSelectedMonth();
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        page->render(&image); // the page with its labels, combo boxes and buttons
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_FullPaint)->Arg(kFixture)->Arg(kShipped)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run.reset();
    return 0;
}
