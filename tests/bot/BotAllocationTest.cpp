#include <gtest/gtest.h>

#include <vector>

#include "bot/AutoplayBot.h"
#include "bot/AutoplayStats.h"
#include "bot/CountingLogSink.h"
#include "platform/input/InputRecorder.h"
#include "support/AllocationCounter.inc"
#include "support/GameFixture.h"

namespace wr {
namespace {

// What a long autoplay run adds to every frame (deciding, recording what was delivered,
// counting) keeps to memory it already has, so that the soak's memory stays flat.
TEST(BotAllocation, SteadyAutoplayFramesAllocateNothing) {
    const CountingLogSink quiet;
    MemoryPreferenceStore store;
    GameFixture fx(GameFixture::TutorialDone(store));
    fx.Step(3);
    fx.StartStage();
    AutoplayBot bot(fx.engine(), fx.backend());
    AutoplayStats stats;
    InputRecorder recorder;
    std::vector<InputRecording::Event> delivered;
    delivered.reserve(64);
    auto Frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            bot.Act();
            fx.Step();
            delivered.clear();
            recorder.Capture(fx.engine().GetTime().frameCount, fx.engine().Input(),
                             fx.engine().GetScreen(), delivered);
            stats.Observe(fx.engine());
        }
    };
    Frames(3000);  // a stage, a note mode and the next stage: every path has run once
    const int stageBefore = stats.maxStage;
    const std::uint64_t before = AllocationCounter::Count();
    Frames(6000);
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
    // The span held stage play, note mode and stage starts, not an idle screen.
    EXPECT_GT(stats.maxStage, stageBefore);
    EXPECT_GT(stats.noteHits, 0);
}

}  // namespace
}  // namespace wr
