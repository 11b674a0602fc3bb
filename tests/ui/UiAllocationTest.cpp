#include <gtest/gtest.h>

#include "UiDriver.h"
#include "input/InputManager.h"
#include "support/AllocationCounter.inc"
#include "support/GameFixture.h"

// Steady play through the interface: steering by the stick, pausing and resuming by the pause
// button with a second finger, game overs with their panel, revives by video and by jelly from
// the panel's buttons. After two rounds have warmed everything up, play allocates nothing. (A
// restart is a run's end: it writes the records, which is not steady play.)
TEST(UiAllocation, PlayThroughTheInterfaceAllocatesNothingOnceWarm) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("Jelly", 100000);
    SceneBuilder::Options options;
    options.inputType = InputManager::InputType::MobileTouch;
    wr::GameFixture f(wr::GameFixture::TutorialDone(prefs), options);
    f.ui().isAdsReady = [] { return true; };
    f.ui().showAdvertisement = [&f] { f.game().RestartGame_Ads(); };
    wrtest::UiDriver ui(f.headless());
    f.Step();
    ui.Tap("MainMenu/StartButton");
    f.Step(2);

    // Where to press, looked up before counting: the test's own lookups allocate.
    const wr::Vec2 pause = ui.CenterOf("PauseButton");
    const wr::Vec2 resume = ui.CenterOf("PausePanel/Box/ResumeButton");
    const wr::Vec2 video = ui.CenterOf("GameOverPanel/Box/AdsRetryButton");
    // The jelly revive sits beside the video, or alone in the middle without it: halfway
    // between is on it either way.
    const wr::Vec2 jellyBeside = ui.CenterOf("GameOverPanel/Box/JellyRetryButton");
    const wr::Vec2 jelly{(jellyBeside.x + (jellyBeside.x + video.x) * 0.5f) * 0.5f, jellyBeside.y};
    wr::SceneObject* videoButton = ui.Find("GameOverPanel/Box/AdsRetryButton");
    int gameOvers = 0;
    auto round = [&] {
        f.backend().TouchDown(0, {400.0f, 200.0f});
        for (int i = 0; i < 120; ++i) {
            f.backend().TouchMove(0, {400.0f + (i / 30 % 2 == 0 ? 80.0f : -80.0f), 200.0f});
            f.Step();
        }
        ui.TapAt(pause, 1);
        f.Step(30);
        ui.TapAt(resume, 1);
        f.backend().TouchUp(0, {400.0f, 200.0f});
        for (int i = 0; i < 60 * 60 && !f.game().isGameOver; ++i) {
            f.Step();
        }
        ASSERT_TRUE(f.game().isGameOver);
        for (int i = 0; i < 120 && !f.ui().GameOverPanelOn(); ++i) {
            f.Step();
        }
        ++gameOvers;
        ui.TapAt(videoButton->ActiveInHierarchy() ? video : jelly);
        ASSERT_FALSE(f.game().isGameOver);
    };
    round();
    round();
    const std::uint64_t before = wr::AllocationCounter::Count();
    round();
    round();
    EXPECT_EQ(wr::AllocationCounter::Count() - before, 0u);
    EXPECT_EQ(gameOvers, 4);
}
