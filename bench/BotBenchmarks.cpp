#include <benchmark/benchmark.h>

#include <chrono>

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

// The bot's share of the frame above, timed on its own, with the game's frame it plays beside it
// ("game ns"): the same run, so both see the same screens. `human` plays with a person's limits,
// as the balancing runs' second half does.
void BotOnly(benchmark::State& state, bool human) {
    using Clock = std::chrono::steady_clock;
    const CountingLogSink quiet;
    wr::MemoryPreferenceStore prefs;
    wr::GameFixture f(wr::GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    AutoplayBot bot(f.engine(), f.backend());
    if (human) {
        bot.SetHuman(HumanPlayer::Limits{}, 1);
    }
    for (int i = 0; i < 600; ++i) {
        bot.Act();
        f.Step();
    }
    double gameSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bot.Act();
        const auto acted = Clock::now();
        f.Step();
        gameSeconds += std::chrono::duration<double>(Clock::now() - acted).count();
        state.SetIterationTime(std::chrono::duration<double>(acted - start).count());
        if (human && f.game().isGameOver) {
            f.game().RestartGame_Ads();  // a person is hit now and then: play goes on
        }
    }
    state.counters["game ns"] = gameSeconds * 1e9 / static_cast<double>(state.iterations());
}

void BM_AutoplayBotOnly(benchmark::State& state) {
    BotOnly(state, false);
}
BENCHMARK(BM_AutoplayBotOnly)->UseManualTime();

void BM_HumanBotOnly(benchmark::State& state) {
    BotOnly(state, true);
}
BENCHMARK(BM_HumanBotOnly)->UseManualTime();

}  // namespace
