// How fast the engine converts dates and lays out months, over every day and
// every month of the two supported Circles of Life.
#include "Calendar.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Every Gregorian day from 22.09.1868 to 22.09.2156, each with and without
// the evening flag.
std::vector<GregorianDate> BothCircles() {
    std::vector<GregorianDate> dates;
    GregorianDate day(22, 9, 1868, 1);
    for (;;) {
        dates.push_back(GregorianDate(day.day, day.month, day.year, 0));
        dates.push_back(GregorianDate(day.day, day.month, day.year, 1));
        if (day.day == 22 && day.month == 9 && day.year == 2156) {
            break;
        }
        NextDay(day);
    }
    return dates;
}

void BM_ToSlavicDate(benchmark::State& state) {
    const std::vector<GregorianDate> dates = BothCircles();
    for (auto _ : state) {
        for (const GregorianDate& date : dates) {
            SlavicDate slavic = ToSlavicDate(date);
            benchmark::DoNotOptimize(slavic);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(dates.size()));
}
BENCHMARK(BM_ToSlavicDate);

void BM_FillMonthLayout(benchmark::State& state) {
    const int months = (kLastSupportedYear - kFirstSupportedYear + 1) * 9;
    for (auto _ : state) {
        for (int year = kFirstSupportedYear; year <= kLastSupportedYear; ++year) {
            for (int month = 0; month < 9; ++month) {
                SlavicDate layout;
                layout.year = year;
                layout.month = month;
                layout.day = 1;
                const bool ok = FillMonthLayout(layout);
                benchmark::DoNotOptimize(ok);
                benchmark::DoNotOptimize(layout);
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * months);
}
BENCHMARK(BM_FillMonthLayout);

} // namespace

BENCHMARK_MAIN();
