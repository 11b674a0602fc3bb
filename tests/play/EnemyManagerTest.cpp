#include <gtest/gtest.h>

#include <algorithm>

#include "PlayField.h"
#include "platform/core/CapturingLogSink.h"
#include "support/AllocationCounter.inc"

using Mode = GameManager::InGameMode;
using wr::SceneObject;

namespace {

// The field with the spawner, and the cat only where a test aims at it.
struct Spawner : PlayField {
    EnemyManager* spawner = nullptr;
    Player* cat = nullptr;
    double startedAt = 0.0;

    explicit Spawner(bool withPlayer = false, float playerX = 0.0f, int enemies = 8) {
        enemyPoolSize = enemies;
        noteItemPoolSize = 3;
        if (withPlayer) {
            cat = &AddPlayer(playerX);
        }
        spawner = &AddSpawner();
        Build();
        // One enemy a second, a note item after 10 s, every enemy falling at 3 units/s.
        PlayTestStage(1.0f, 10.0f, 3.0f, 3.0f);
    }
    // What the game flow does at a stage start: the spawner is started on the next frame,
    // while the mode is still START_TRIGGER, and then the stage is being played.
    void StartStage() {
        game->inGameMode = Mode::START_TRIGGER;
        Step();
        ASSERT_EQ(game->inGameMode, Mode::NORMAL_GAME);
        startedAt = Now();
    }
    // Steps to the last frame at or before `seconds` after the stage start.
    void RunUntil(double seconds) {
        while (Now() + h.backend().frameSeconds <= startedAt + seconds + 1e-9) {
            Step();
        }
    }
    unsigned Enemies() { return HandOuts("EnemyDrop"); }
    unsigned NoteItems() { return HandOuts("NoteItemDrop"); }
};

}  // namespace

TEST(EnemyManager, FirstEnemyOneIntervalAfterTheStartNoteItemOnceTheStageTimeHasGathered) {
    Spawner s;
    s.StartStage();
    EXPECT_EQ(s.Enemies(), 0u) << "the start step spawns nothing";
    s.RunUntil(0.97);
    EXPECT_EQ(s.Enemies(), 0u);
    s.RunUntil(1.03);
    EXPECT_EQ(s.Enemies(), 1u);
    s.RunUntil(9.97);
    EXPECT_EQ(s.Enemies(), 9u);
    EXPECT_EQ(s.NoteItems(), 0u);
    s.RunUntil(10.03);
    EXPECT_EQ(s.Enemies(), 10u);
    EXPECT_EQ(s.NoteItems(), 1u) << "with that step's enemy";
    EXPECT_LT(s.spawner->CurrentTime(), 0.1f) << "the note item restarts the stage clock";
    s.RunUntil(19.97);
    EXPECT_EQ(s.NoteItems(), 1u);
    s.RunUntil(20.03);
    EXPECT_EQ(s.NoteItems(), 2u) << "another every stage time while none is caught";
    EXPECT_EQ(s.Pool("EnemyDrop").poolSize, s.enemyPoolSize) << "the pool never grew";
}

TEST(EnemyManager, ALandedEnemyScoresOnceAndGoesBackToItsPoolAfterAFifthOfASecond) {
    Spawner s;
    s.StartStage();
    s.RunUntil(1.03);
    SceneObject* enemy = s.Out("EnemyDrop").at(0);
    EXPECT_NEAR(enemy->Position().y, 6.0f, 0.1f) << "from just above the top";
    while (s.game->Score() == 0 && s.Now() < s.startedAt + 10.0) {
        s.Step();
    }
    const StageData& stage = *s.spawner->CurrentStageData();
    EXPECT_EQ(s.game->Score(), stage.stageScore);
    const double landedAt = s.Now();
    // Spawned at 1 s, it meets the ground after falling 9.3 units at 3 units/s, seen within
    // a frame or two.
    EXPECT_NEAR(landedAt - s.startedAt, 1.0 + 9.3 / 3.0, 0.1);
    while (s.Now() < landedAt + 0.17) {
        s.Step();
    }
    EXPECT_TRUE(enemy->ActiveSelf()) << "its landing still shows";
    while (s.Now() < landedAt + 0.23) {
        s.Step();
    }
    EXPECT_FALSE(enemy->ActiveSelf());
    EXPECT_EQ(s.game->Score(), stage.stageScore);
}

TEST(EnemyManager, ThePauseFreezesSpawningAndTheStageClock) {
    Spawner s;
    s.StartStage();
    s.RunUntil(2.5);
    ASSERT_EQ(s.Enemies(), 2u);
    const float clock = s.spawner->CurrentTime();
    s.h.time().timeScale = 0.0f;
    s.Step(200);
    EXPECT_EQ(s.Enemies(), 2u);
    EXPECT_EQ(s.spawner->CurrentTime(), clock);
    s.h.time().timeScale = 1.0f;
    s.startedAt = s.Now() - 2.5;  // play time goes on where it stood
    s.RunUntil(2.97);
    EXPECT_EQ(s.Enemies(), 2u);
    s.RunUntil(3.03);
    EXPECT_EQ(s.Enemies(), 3u);
}

TEST(EnemyManager, NothingSpawnsAndTheClockStandsOutsideLiveStagePlay) {
    Spawner s;
    s.StartStage();
    s.RunUntil(1.5);
    ASSERT_EQ(s.Enemies(), 1u);
    const float clock = s.spawner->CurrentTime();
    s.game->SetGameOver();
    s.RunUntil(5.5);
    EXPECT_EQ(s.Enemies(), 1u) << "nothing during game over";
    EXPECT_EQ(s.spawner->CurrentTime(), clock);

    s.game->RestartGame_Ads();
    EXPECT_EQ(s.spawner->CurrentTime(), 0.0f) << "a revive starts the clock again";
    EXPECT_TRUE(s.Out("EnemyDrop").empty());
    s.RunUntil(6.03);
    EXPECT_EQ(s.Enemies(), 2u) << "the routine never stopped: its next step spawns";
    EXPECT_LT(s.spawner->CurrentTime(), 0.6f);

    s.game->inGameMode = Mode::NOTE_GAME;
    s.RunUntil(9.5);
    EXPECT_EQ(s.Enemies(), 2u) << "nothing outside stage play either";
}

TEST(EnemyManager, ARestartReplacesTheSpawnRoutine) {
    Spawner s;
    s.StartStage();
    s.RunUntil(0.5);
    s.StartStage();  // e.g. the next stage's start
    s.RunUntil(3.03);
    EXPECT_EQ(s.Enemies(), 3u) << "one routine, so one enemy a second";
}

TEST(EnemyManager, ClearReturnsEverythingAtOnceWithoutScoring) {
    Spawner s;
    s.PlayTestStage(0.25f, 1.0f, 0.5f, 0.5f);
    s.StartStage();
    s.RunUntil(1.1);
    ASSERT_EQ(s.NoteItems(), 1u);
    SceneObject* first = s.Out("EnemyDrop").at(0);
    s.pools->DespawnObject("EnemyDrop", first, 0.0f);  // one is back already
    ASSERT_GE(s.Out("EnemyDrop").size(), 3u);
    const int score = s.game->Score();

    s.spawner->Clear();
    EXPECT_TRUE(s.Out("EnemyDrop").empty());
    EXPECT_TRUE(s.Out("NoteItemDrop").empty());
    EXPECT_TRUE(s.spawner->ListAllObjects().empty());
    EXPECT_EQ(s.spawner->CurrentTime(), 0.0f);
    EXPECT_EQ(s.game->Score(), score);
    EXPECT_EQ(s.Pool("EnemyDrop").OutCount(), 0);
    s.Step(20);
    EXPECT_EQ(s.game->Score(), score) << "cleared enemies raise no despawn later";
}

TEST(EnemyManager, EnemiesFallBetweenThePlayersMarkers) {
    Spawner s(true, 0.0f, 40);
    s.PlayTestStage(0.1f, 1000.0f, 0.5f, 0.5f);
    wr::CapturingLogSink log;
    s.StartStage();
    float lowest = 100.0f;
    float highest = -100.0f;
    for (int i = 0; i < 12; ++i) {
        s.Step(3);
        for (SceneObject* e : s.Out("EnemyDrop")) {
            lowest = std::min(lowest, e->Position().x);
            highest = std::max(highest, e->Position().x);
        }
    }
    EXPECT_GE(lowest, -PlayField::kMarkerOffset);
    EXPECT_LE(highest, PlayField::kMarkerOffset);
    EXPECT_LT(highest - lowest, 2.0f * PlayField::kMarkerOffset);
    EXPECT_GT(highest - lowest, PlayField::kMarkerOffset) << "spread over the range";
}

TEST(EnemyManager, AnAimOffTheScreenFallsBackToAnywhereAcrossTheWidth) {
    // The cat at the left edge: its left marker is off the screen.
    const float edge = -5.0f * 16.0f / 9.0f;
    Spawner s(true, edge + 0.5f, 40);
    s.PlayTestStage(0.1f, 1000.0f, 0.5f, 0.5f);
    EXPECT_NEAR(s.spawner->ScreenWidthMinPos(), edge, 1e-3f);
    EXPECT_NEAR(s.spawner->ScreenWidthMaxPos(), -edge, 1e-3f);
    wr::CapturingLogSink log;
    s.StartStage();
    int aimed = 0;
    int anywhere = 0;
    for (int i = 0; i < 40; ++i) {
        s.Step(4);  // 0.125 s: one spawn per look
        for (SceneObject* e : s.Out("EnemyDrop")) {
            if (e->Position().y < 5.5f) {
                continue;  // seen before
            }
            const float x = e->Position().x;
            EXPECT_GE(x, edge);
            EXPECT_LE(x, -edge);
            (x <= edge + 0.5f + PlayField::kMarkerOffset ? aimed : anywhere) += 1;
        }
    }
    EXPECT_GT(aimed, 0);
    EXPECT_GT(anywhere, 0) << "rejected aims fall anywhere across the width";
}

TEST(EnemyManager, StagePlayAllocatesNothingOnceThePoolsAreWarm) {
    Spawner s(false, 0.0f, 14);
    s.PlayTestStage(0.3f, 8.0f, 3.0f, 5.0f);
    s.StartStage();
    s.RunUntil(10.0);
    const std::uint64_t before = wr::AllocationCounter::Count();
    s.RunUntil(20.0);  // spawns, landings, scores, delayed returns and a note item
    EXPECT_EQ(wr::AllocationCounter::Count() - before, 0u);
    EXPECT_GT(s.game->Score(), 0);
    EXPECT_EQ(s.NoteItems(), 2u);
    EXPECT_EQ(s.Pool("EnemyDrop").poolSize, 14) << "no pool had to grow";
    EXPECT_EQ(s.Pool("NoteItemDrop").poolSize, 3);
}

// Every pattern in turn, with the cat there to aim at and to lay walls out for: no step of any
// pattern allocates once the pools are warm.
TEST(EnemyManager, PatternStepsAllocateNothingEither) {
    Spawner s(true, 0.0f, 40);
    s.cat->Owner().GetComponent<wr::BoxCollider2D>()->SetEnabled(false);  // never hit
    s.PlayTestStage(0.4f, 1000.0f, 4.0f, 6.0f, "single burst double wall late");
    s.StartStage();
    s.RunUntil(10.0);
    const std::uint64_t before = wr::AllocationCounter::Count();
    s.RunUntil(30.0);
    EXPECT_EQ(wr::AllocationCounter::Count() - before, 0u);
    EXPECT_GT(s.Enemies(), 60u);
    EXPECT_EQ(s.Pool("EnemyDrop").poolSize, 40) << "no pool had to grow";
}
