#include <gtest/gtest.h>

#include "notes/NoteChecker.h"
#include "support/AllocationCounter.inc"
#include "support/GameFixture.h"

using wr::AllocationCounter;
using wr::GameFixture;
using Mode = GameManager::InGameMode;

namespace {

// Plays one note mode of stage play to its end, tapping whenever a note is in the zone and
// tapping the empty side now and then; returns the allocations of its frames.
std::uint64_t PlayNoteMode(GameFixture& f) {
    NoteChecker& checker = *f.game().noteChecker.Get();
    f.game().SetNoteMode();
    const std::uint64_t before = AllocationCounter::Count();
    for (int frame = 0; frame < 60 * 40 && f.Mode() == Mode::NOTE_GAME; ++frame) {
        f.backend().ReleaseKey(wr::KeyCode::LeftArrow);
        f.backend().ReleaseKey(wr::KeyCode::RightArrow);
        if (!checker.IsPenaltyTime()) {
            if (checker.LeftObject() != nullptr || frame % 97 == 0) {
                f.backend().PressKey(wr::KeyCode::LeftArrow);
            } else if (checker.RightObject() != nullptr) {
                f.backend().PressKey(wr::KeyCode::RightArrow);
            }
        }
        f.Step();
    }
    return AllocationCounter::Count() - before;
}

}  // namespace

// Placing, judging, the feedback objects, the sounds and the finish all run on reserved memory.
TEST(NoteModeAllocation, ANoteModeAllocatesNothingOnceTheFirstHasRun) {
    wr::MemoryPreferenceStore prefs;
    SceneBuilder::Options options;
    options.startStage = 37;  // long note modes, and not the last stage
    GameFixture f(GameFixture::TutorialDone(prefs), options);
    f.Step();
    f.StartStage();
    PlayNoteMode(f);
    ASSERT_EQ(f.Mode(), Mode::PAUSE);
    f.game().inGameMode = Mode::NORMAL_GAME;  // back in stage play without the ready panel
    const int jelly = f.game().Jelly();
    EXPECT_EQ(PlayNoteMode(f), 0u);
    EXPECT_GT(f.game().Jelly(), jelly) << "the notes were hit";
    EXPECT_EQ(f.Mode(), Mode::PAUSE);
}
