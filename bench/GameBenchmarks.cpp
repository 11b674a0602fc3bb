/*
 * Times reaching the menu, running a menu or stage frame, and parsing two tables, and supplies the
 * program's main. The frame benchmarks warm up a fixture, read the allocation count and only then
 * enter the timed loop, which keeps set-up out of both figures.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "data/TableData.h"
#include "platform/core/CapturingLogSink.h"
#include "support/AllocationCounter.inc"
#include "support/GameFixture.h"

using wr::AllocationCounter;
using wr::GameFixture;

namespace {

// A file that can't be opened gives an empty string, not an error.
std::string ReadAsset(const char* relative) {
    std::ifstream in(std::string(WR_ASSETS_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Averages the allocations since `before`: 500 over 1,000 iterations show as 0.5. Read `before`
// after the set-up, or the set-up's allocations count too.
void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(AllocationCounter::Count() - before),
                           benchmark::Counter::kAvgIterations);
}

void BM_StartUpToMenu(benchmark::State& state) {
    wr::CapturingLogSink quiet;
    for (auto _ : state) {
        // Built and destroyed inside the loop, so teardown is timed as well.
        GameFixture f;
        f.Step();
        benchmark::DoNotOptimize(f.game().inGameMode);
    }
}
BENCHMARK(BM_StartUpToMenu)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    GameFixture f;
    f.Step(10);
    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        f.Step();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_MenuFrame);

void BM_StageFrame(benchmark::State& state) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    f.Step(300);
    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        f.PlayReviving(1);  // a benchmark has no one to dodge
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_StageFrame);

void BM_ParseTable(benchmark::State& state, const char* file) {
    const std::string text = ReadAsset(file);
    wr::CapturingLogSink quiet;
    for (auto _ : state) {
        // A new table each pass, so none is parsed into one already filled.
        TableData table;
        table.LoadRawText(text);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_ParseTable, stage, "Resources/Table/2013985227.csv");
BENCHMARK_CAPTURE(BM_ParseTable, localization, "Resources/Table/1391482172.csv");

}  // namespace

BENCHMARK_MAIN();
