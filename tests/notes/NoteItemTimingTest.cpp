#include <gtest/gtest.h>

#include "data/StageDataManager.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/physics/BoxCollider2D.h"
#include "support/GameFixture.h"

using wr::GameFixture;

namespace {

struct Timing {
    int stage;
    int framesPerSecond;
};

// Plays a stage with an untouchable cat and returns the frame, counted from the stage start,
// at which the note item came, and the frame of the first spawn step at which the stage time
// had gathered. -1 when either never happened.
std::pair<int, int> NoteItemFrames(const Timing& t) {
    wr::MemoryPreferenceStore prefs;
    SceneBuilder::Options options;
    options.startStage = t.stage;
    GameFixture f(GameFixture::TutorialDone(prefs), options);
    f.backend().frameSeconds = 1.0 / t.framesPerSecond;
    f.Step();
    f.engine().GetScene().FindWithTag("Player")->GetComponent<wr::BoxCollider2D>()->SetEnabled(
        false);
    const StageData& stage = *StageDataManager::Instance()->GetStageData(t.stage);
    // The stage time in frames, exactly: the table gives whole seconds.
    const int gatheredFrames = static_cast<int>(stage.stageTime) * t.framesPerSecond;
    EXPECT_FLOAT_EQ(stage.stageTime, static_cast<float>(static_cast<int>(stage.stageTime)));

    wr::CapturingLogSink log;
    f.ui().StartGame();
    f.Step();  // the stage starts; its clock runs from the next frame on
    int firstDueStep = -1;
    const int limit = (gatheredFrames + 2 * t.framesPerSecond);
    for (int frame = 1; frame <= limit; ++frame) {
        const int steps = log.Count(wr::LogLevel::Debug, "currentStageData.spawnSpeed");
        f.Step();
        const bool spawnStep =
            log.Count(wr::LogLevel::Debug, "currentStageData.spawnSpeed") > steps;
        if (spawnStep && firstDueStep < 0 && frame >= gatheredFrames) {
            firstDueStep = frame;
        }
        if (!f.engine().GetScene().FindAllWithTag("DropObject").empty()) {
            return {frame, firstDueStep};
        }
    }
    return {-1, firstDueStep};
}

}  // namespace

// Stages whose stage time is a whole number of spawn intervals, at a frame rate whose frame
// time a float cannot hold exactly and at one it can.
TEST(NoteItemTiming, TheNoteItemComesAtTheFirstSpawnStepAtWhichTheStageTimeHasGathered) {
    const Timing cases[] = {{20, 60}, {25, 60}, {28, 60}, {35, 60},
                            {20, 32}, {25, 32}, {28, 32}, {35, 32}};
    for (const Timing& t : cases) {
        const auto [came, due] = NoteItemFrames(t);
        EXPECT_NE(due, -1) << "stage " << t.stage << " at " << t.framesPerSecond << " fps";
        EXPECT_EQ(came, due) << "stage " << t.stage << " at " << t.framesPerSecond << " fps";
    }
}
