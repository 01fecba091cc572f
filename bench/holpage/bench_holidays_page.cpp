// Building the holidays page for a large database: construction, the first
// show (which fills the list and selects today), and optionally the first
// paint. Runs offscreen unless told otherwise.
#include "CPage2Prazdniki.h"

#include "PageWorld.h"

#include <Holiday.h>
#include <OwnHolidays.h>
#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// `count` holidays over the nine months, some favourites, today in the middle.
std::unique_ptr<PageWorld> MakeWorld(int count) {
    auto world = std::make_unique<PageWorld>();
    for (int i = 0; i < count; ++i) {
        auto h = std::make_unique<CHoliday>();
        h->m_nMonth = 1 + i % 9;
        h->m_nDay = 1 + (i / 9) % 41;
        h->m_strName = QStringLiteral("Праздник номер %1").arg(i);
        h->m_strDescription = QStringLiteral("Описание праздника %1.\r\nВторая строка.").arg(i);
        h->m_nFavorite = i % 7 == 0 ? 1 : 0;
        world->holidays.Append(std::move(h));
    }
    world->today.slavic.month = 4;
    world->today.slavic.day = 20;
    world->databaseInfo = QStringLiteral("Автор базы: проверка");
    return world;
}

void BuildPage(benchmark::State& state, bool paint) {
    const auto world = MakeWorld(int(state.range(0)));
    for (auto _ : state) {
        CPage2Prazdniki page(world->Context());
        page.show();
        if (paint) {
            benchmark::DoNotOptimize(page.grab());
        }
        benchmark::DoNotOptimize(page.List().GetItemCount());
    }
    state.SetLabel("holidays");
}

void BM_BuildHolidaysPage(benchmark::State& state) {
    BuildPage(state, false);
}
void BM_BuildAndPaintHolidaysPage(benchmark::State& state) {
    BuildPage(state, true);
}

} // namespace

// One key typed into the search field, then taken back: two refills of the
// list. The world has the shipped file's size of holidays and `range(0)` own
// ones, every fifth of which holds the word searched for («Ёлка»).
void BM_SearchKeystroke(benchmark::State& state) {
    const auto world = MakeWorld(131);
    world->WriteOwnHolidays(int(state.range(0)));
    world->Own();
    CPage2Prazdniki page(world->Context());
    page.show();
    QApplication::processEvents();
    page.SearchField()->setText(QStringLiteral("елк"));
    for (auto _ : state) {
        // Each key with the list's repaint, as the user sees it.
        page.SearchField()->setText(QStringLiteral("елка"));
        QApplication::processEvents();
        page.SearchField()->setText(QStringLiteral("елк"));
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetLabel("2 keys an iteration");
}
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BuildHolidaysPage)->Arg(131)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndPaintHolidaysPage)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
