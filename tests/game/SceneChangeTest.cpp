#include <gtest/gtest.h>

#include "platform/core/CapturingLogSink.h"
#include "support/GameFixture.h"

using wr::GameFixture;
using Mode = GameManager::InGameMode;

// The game manager survives scene changes; the player, the spawner and note mode do not. After
// an unload it must reach none of them, whatever the game asks of it next.
TEST(SceneChange, ASurvivingGameManagerNeverReachesTheUnloadedPlayField) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    f.game().PlusScore();
    ASSERT_GT(f.game().Score(), 0);

    f.engine().GetScene().UnloadNonSurvivors();
    ASSERT_EQ(f.engine().GetScene().FindWithTag("Player"), nullptr);

    f.game().ResetGameData();
    EXPECT_EQ(f.game().Score(), 0);
    EXPECT_EQ(f.game().currentStage, 1);
    f.game().SetNoteMode();
    f.game().SetNoteMode_Tutorial();
    f.game().SetNoteModeClear_Tutorial();
    f.game().RestartGame_Ads();
    f.game().inGameMode = Mode::START_TRIGGER;
    f.Step(3);
    EXPECT_EQ(f.Mode(), Mode::NORMAL_GAME) << "the mode goes on without a spawner to start";
}
