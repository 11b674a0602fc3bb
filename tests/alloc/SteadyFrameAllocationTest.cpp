#include <gtest/gtest.h>

#include "support/AllocationCounter.inc"
#include "support/GameFixture.h"

using wr::AllocationCounter;
using wr::GameFixture;

namespace {
// Heap allocations over `frames` frames after a warm-up of the same length.
std::uint64_t AllocationsOver(GameFixture& f, int frames) {
    f.Step(frames);
    const std::uint64_t before = AllocationCounter::Count();
    f.Step(frames);
    return AllocationCounter::Count() - before;
}
}  // namespace

TEST(SteadyFrame, TheMenuAllocatesNothing) {
    GameFixture f;
    f.Step();
    EXPECT_EQ(AllocationsOver(f, 300), 0u);
    // The ground, the cat and the menu's widgets: the render list is built every frame.
    EXPECT_GT(f.engine().GetRenderList().Size(), 2u);
}

TEST(SteadyFrame, StagePlayWithGameOversAndRevivesAllocatesNothing) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("Jelly", 0);
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    // Nobody dodges: the cat is hit now and then and revived at once, so the spawner keeps
    // dropping, enemies land and score, and the pools cycle, for a minute of play.
    int gameOvers = f.PlayReviving(1800);
    const std::uint64_t before = AllocationCounter::Count();
    const int scoreBefore = f.game().Score();
    gameOvers += f.PlayReviving(3600);
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
    EXPECT_GT(f.engine().GetRenderList().Size(), 2u) << "enemies on the render list";
    EXPECT_GT(f.game().Score(), scoreBefore) << "enemies kept landing";
    EXPECT_GT(gameOvers, 0);
}
