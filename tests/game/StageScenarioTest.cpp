/*
 * Plays stages in the real scene with each frame set to one fixed step of 0.02 s, so that spawns,
 * landings and the stage clock can be checked by counting frames. Stage builds the game with the
 * tutorial done and takes the first step to the menu; a test then starts the stage, moves objects
 * by hand where it needs to and steps on. The timing tests steer falling objects away from the cat
 * until a hit or a catch is wanted, because either would change the course of the run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "audio/SoundManager.h"
#include "data/StageDataManager.h"
#include "play/EnemyManager.h"
#include "play/Player.h"

#include "platform/core/CapturingLogSink.h"
#include "scene/SceneLayout.h"
#include "support/GameFixture.h"

using wr::GameFixture;
using Mode = GameManager::InGameMode;

namespace {

// A run of stage 1 in the real scene, frames of exactly one fixed step.
struct Stage {
    // Members are built in the order they stand here, and the later ones need the earlier: the
    // game is given prefs, and cat is looked up in the game's scene. Moving f below cat would
    // break that lookup.
    wr::MemoryPreferenceStore prefs;
    GameFixture f{GameFixture::TutorialDone(prefs)};
    const StageData& stage = *StageDataManager::Instance()->GetStageData(1);
    wr::SceneObject& cat = *f.engine().GetScene().FindWithTag("Player");

    Stage() {
        f.backend().frameSeconds = 0.02;
        f.Step();  // menu
    }
    std::vector<wr::SceneObject*> Active(const char* tag) {
        return f.engine().GetScene().FindAllWithTag(tag);
    }
    // Keeps the falling objects away from the cat, on the far side of the screen.
    void SteerClear() {
        for (wr::SceneObject* o : Active("enemy")) {
            // Changes x alone, so the objects go on falling and land as usual. The tests that
            // steer put the cat at -7, 13 units away.
            o->SetPosition({6.0f, o->Position().y});
        }
        for (wr::SceneObject* o : Active("DropObject")) {
            o->SetPosition({6.0f, o->Position().y});
        }
    }
    // Adding a half rounds to the nearest frame; without it a quotient a hair below 10 for 0.2 s
    // would be cut to 9.
    static int Frames(float seconds) { return static_cast<int>(seconds / 0.02f + 0.5f); }
};

}  // namespace

TEST(StageScenario, FirstEnemyOneSpawnIntervalAfterTheStartAndTheNoteItemAfterTheStageTime) {
    Stage s;
    s.cat.SetPosition({-7.0f, s.cat.Position().y});
    s.f.ui().StartGame();
    EXPECT_EQ(s.f.Mode(), Mode::START_TRIGGER);
    s.f.Step();
    EXPECT_EQ(s.f.Mode(), Mode::NORMAL_GAME);
    EXPECT_TRUE(s.Active("enemy").empty()) << "the stage's first step spawns nothing";

    const int interval = Stage::Frames(s.stage.spawnSpeed);
    // Starts at 1, so the loop takes one step fewer than the interval and the single step after it
    // is the one that spawns.
    for (int i = 1; i < interval; ++i) {
        s.f.Step();
        s.SteerClear();
    }
    EXPECT_TRUE(s.Active("enemy").empty());
    s.f.Step();
    EXPECT_EQ(s.Active("enemy").size(), 1u) << "one spawn interval after the start";

    // No note item until the stage time has gathered; then one, at a spawn step.
    int frames = interval;
    // The limit of twice the stage time ends the wait if no item comes. The count starts at the
    // interval because that many steps have been taken since the stage's first.
    while (s.Active("DropObject").empty() && frames < Stage::Frames(s.stage.stageTime) * 2) {
        s.SteerClear();
        s.f.Step();
        ++frames;
    }
    ASSERT_EQ(s.Active("DropObject").size(), 1u);
    EXPECT_GE(static_cast<float>(frames) * 0.02f, s.stage.stageTime);
    // The stage time can run out between two spawns, so the item may be late by up to one
    // interval. With a spawn each second and a stage of 10.5 s, for example, it would come at 11
    // s, frame 550, a multiple of 50.
    EXPECT_LT(static_cast<float>(frames) * 0.02f, s.stage.stageTime + s.stage.spawnSpeed + 0.05f);
    EXPECT_EQ(frames % interval, 0) << "note items come with a spawn step";
    EXPECT_FALSE(s.f.game().isGameOver);
    EXPECT_GT(s.f.game().Score(), 0) << "landed enemies scored";
    EXPECT_EQ(s.f.game().Score() % s.stage.stageScore, 0);

    // Catching the item starts note mode and clears the field.
    s.SteerClear();
    wr::SceneObject* item = s.Active("DropObject").front();
    s.f.Step(Stage::Frames(1.0f));
    item->SetPosition(s.cat.Position());
    s.f.Step();
    EXPECT_EQ(s.f.Mode(), Mode::NOTE_GAME);
    EXPECT_TRUE(s.Active("enemy").empty());
    EXPECT_TRUE(s.Active("DropObject").empty());
    EXPECT_FALSE(s.cat.ActiveSelf());
}

TEST(StageScenario, ALandingScoresAndTheEnemyLeavesAfterItsLandingTime) {
    Stage s;
    s.cat.SetPosition({-7.0f, s.cat.Position().y});
    s.f.StartStage();
    const int interval = Stage::Frames(s.stage.spawnSpeed);
    for (int i = 0; i < interval; ++i) {
        s.f.Step();
        s.SteerClear();
    }
    ASSERT_EQ(s.Active("enemy").size(), 1u);
    wr::SceneObject* enemy = s.Active("enemy").front();
    enemy->SetPosition({6.0f, -2.9f});  // just above the ground
    int frames = 0;
    // Stops on the very frame of the landing, from which the 0.2 s below are counted.
    while (s.f.game().Score() == 0 && frames < 100) {
        s.f.Step();
        ++frames;
    }
    EXPECT_EQ(s.f.game().Score(), s.stage.stageScore) << "the landing scores at once";
    EXPECT_EQ(s.f.ui().ScoreText(), "SCORE " + std::to_string(s.stage.stageScore));
    EXPECT_EQ(SoundManager::Instance()->EffectsSource()->Clip(), "Pop sounds 14");
    // It stays for its landing animation, 0.2 s of scaled time, then goes back to its pool.
    s.f.Step(Stage::Frames(0.2f) - 1);
    // Nine steps after the landing the enemy is still there, and after eleven it is gone.
    EXPECT_TRUE(enemy->ActiveSelf());
    s.f.Step(2);
    EXPECT_FALSE(enemy->ActiveSelf());
    EXPECT_EQ(s.f.game().Score(), s.stage.stageScore) << "one landing, one score";
}

TEST(StageScenario, TwoEnemiesOnTheCatEndTheRunOnceAndTheHitScores) {
    Stage s;
    s.cat.SetPosition({-7.0f, s.cat.Position().y});
    s.f.StartStage();
    const int interval = Stage::Frames(s.stage.spawnSpeed);
    for (int i = 0; i < 2 * interval; ++i) {
        s.f.Step();
        s.SteerClear();
    }
    auto enemies = s.Active("enemy");
    ASSERT_EQ(enemies.size(), 2u);
    for (wr::SceneObject* e : enemies) {
        e->SetPosition(s.cat.Position());
    }
    s.f.Step();
    EXPECT_TRUE(s.f.game().isGameOver);
    EXPECT_EQ(s.f.ui().GameOverShows(), 1) << "one game over for two hits";
    EXPECT_TRUE(s.cat.GetComponent<Player>()->IsDead());
    // The first hit came while the run was alive: it scores; the second does not.
    s.f.Step(Stage::Frames(0.5f));
    EXPECT_EQ(s.f.game().Score(), s.stage.stageScore);

    // The spawner stands still during game over and the stage clock with it.
    const float clock = s.f.game().enemyManager->CurrentTime();
    const auto out = s.Active("enemy").size();
    s.f.Step(3 * interval);
    EXPECT_FLOAT_EQ(s.f.game().enemyManager->CurrentTime(), clock);
    // At most as many and not exactly: landed enemies may still leave, while a running spawner
    // would have had time for three more.
    EXPECT_LE(s.Active("enemy").size(), out);

    // A revive clears the field and the same stage goes on.
    s.f.game().RestartGame_Ads();
    EXPECT_TRUE(s.Active("enemy").empty());
    EXPECT_FALSE(s.f.game().isGameOver);
    s.f.PassCountdown();
    s.f.Step(interval + 1);
    EXPECT_EQ(s.Active("enemy").size(), 1u);
    EXPECT_EQ(s.f.Mode(), Mode::NORMAL_GAME);
}

TEST(StageScenario, ARestartDuringPlayKeepsTheModeAndStartsAgainAtStageOne) {
    Stage s;
    s.f.StartStage();
    s.f.game().currentStage = 3;
    s.f.Step(100);
    s.f.ui().RestartGame();
    EXPECT_EQ(s.f.Mode(), Mode::NORMAL_GAME);
    EXPECT_EQ(s.f.game().currentStage, 1);
    EXPECT_EQ(s.f.game().Score(), 0);
    // The spawner has its own stage data beside currentStage, so both have to go back to 1.
    EXPECT_EQ(s.f.game().enemyManager->CurrentStageData()->index, 1);
    EXPECT_TRUE(s.Active("enemy").empty());
}

TEST(StageScenario, TheCatRunsByTheKeysAndStaysOnScreen) {
    Stage s;
    s.f.StartStage();
    const float start = s.cat.Position().x;
    s.f.backend().PressKey(wr::KeyCode::D);
    s.f.Step(Stage::Frames(0.5f));
    EXPECT_GT(s.cat.Position().x, start + 2.0f) << "running right";
    s.f.Step(Stage::Frames(3.0f));
    const float right = s.cat.Position().x;
    EXPECT_LE(right, SceneLayout::kHalfWidth) << "held inside the screen";
    s.f.backend().ReleaseKey(wr::KeyCode::D);
    s.f.backend().PressKey(wr::KeyCode::A);
    s.f.Step(Stage::Frames(0.5f));
    EXPECT_LT(s.cat.Position().x, right - 1.0f) << "and back left";
}

TEST(StageScenario, ThePoolsNeverGrowInAMinuteOfAnyStage) {
    for (int stageNumber : {1, 20, 40}) {
        wr::CapturingLogSink log;
        Stage s;
        s.f.StartStage();
        s.f.game().currentStage = stageNumber;
        // StartStage began with stage 1, so the spawner is started again with the number wanted.
        s.f.game().enemyManager->StartDropGame(stageNumber);
        // Nobody catches the note items: they pile up on the ground, the worst case.
        for (int i = 0; i < Stage::Frames(60.0f); ++i) {
            s.f.PlayReviving(1);
            for (wr::SceneObject* o : s.Active("DropObject")) {
                // An item this close is moved to 3 units right of the cat, because a catch would
                // start note mode and clear the field.
                if (std::abs(o->Position().x - s.cat.Position().x) < 1.5f) {
                    o->SetPosition({s.cat.Position().x + 3.0f, o->Position().y});
                }
            }
        }
        // The count goes by the message text, so a reworded warning would let this pass even with
        // the pools growing.
        EXPECT_EQ(log.Count(wr::LogLevel::Warning, "PoolSize Extend"), 0)
            << "stage " << stageNumber;
        EXPECT_EQ(log.Count(wr::LogLevel::Error), 0) << "stage " << stageNumber;
    }
}
