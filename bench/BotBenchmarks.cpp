#include <benchmark/benchmark.h>

#include "bot/AutoplayBot.h"
#include "bot/CountingLogSink.h"
#include "support/AllocationCounter.h"
#include "support/GameFixture.h"

namespace {

// One autoplay frame in stage play: the bot's look and plan, then the game's frame. Compare
// with BM_StageFrame for what the bot adds.
void BM_AutoplayStageFrame(benchmark::State& state) {
    const CountingLogSink quiet;
    wr::MemoryPreferenceStore prefs;
    wr::GameFixture f(wr::GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    AutoplayBot bot(f.engine(), f.backend());
    for (int i = 0; i < 600; ++i) {
        bot.Act();
        f.Step();
    }
    const auto before = wr::AllocationCounter::Count();
    for (auto _ : state) {
        bot.Act();
        f.Step();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(wr::AllocationCounter::Count() - before),
                           benchmark::Counter::kAvgIterations);
    state.counters["stage"] = static_cast<double>(f.game().currentStage);
}
BENCHMARK(BM_AutoplayStageFrame);

}  // namespace
