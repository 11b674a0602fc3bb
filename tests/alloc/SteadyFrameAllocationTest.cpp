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
}

TEST(SteadyFrame, StagePlayAllocatesNothing) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    GameFixture f(&prefs);
    f.Step();
    f.StartStage();
    // Long enough for enemies to spawn, fall, land and return to their pools a few times.
    EXPECT_EQ(AllocationsOver(f, 600), 0u);
}
