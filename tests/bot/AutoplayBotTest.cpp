#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/AutoplayBot.h"
#include "bot/AutoplayStats.h"
#include "bot/CountingLogSink.h"
#include "data/StageDataManager.h"
#include "notes/NoteChecker.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/InputReplayer.h"
#include "platform/input/InputRecorder.h"
#include "play/Enemy.h"
#include "play/Player.h"
#include "play/PoolManager.h"
#include "scene/SceneLayout.h"
#include "support/GameFixture.h"

namespace wr {
namespace {

using Mode = GameManager::InGameMode;

// A stage started through the fixture (the menu has no button to tap here), then the bot
// plays; a game over is revived by the test as a finished video would, and counted.
PreferenceStore* Stored(MemoryPreferenceStore& store, int jelly) {
    store.SetInt("Jelly", jelly);
    return GameFixture::TutorialDone(store);
}

struct BotInStage {
    CountingLogSink log;  // keeps the spawner's information lines out of the test output
    MemoryPreferenceStore store;
    GameFixture fx;
    AutoplayBot bot{fx.engine(), fx.backend()};
    AutoplayStats stats;
    std::vector<std::int64_t> revivedAt;

    explicit BotInStage(int jelly = 0) : fx(Stored(store, jelly)) {
        fx.Step(3);
        fx.StartStage();
    }
    // With revive false a game over is left to the bot.
    void Play(int frames, bool revive = true) {
        for (int i = 0; i < frames; ++i) {
            bot.Act();
            fx.Step();
            stats.Observe(fx.engine());
            if (revive && fx.game().isGameOver) {
                revivedAt.push_back(fx.engine().GetTime().frameCount);
                fx.game().RestartGame_Ads();
            }
        }
    }
};

TEST(AutoplayBot, DodgesCatchesNoteItemsAndClimbsStages) {
    constexpr int kFrames = 20000;  // about five and a half minutes of play
    const CountingLogSink quiet;
    MemoryPreferenceStore idleStore;
    GameFixture idle(GameFixture::TutorialDone(idleStore));
    idle.Step(3);
    idle.StartStage();
    const int idleGameOvers = idle.PlayReviving(kFrames);

    BotInStage run;
    run.Play(kFrames);
    // Standing still is hit over and over; the bot is hardly ever hit.
    EXPECT_GT(idleGameOvers, 10);
    EXPECT_LE(static_cast<int>(run.revivedAt.size()), idleGameOvers / 10) << run.stats.Json(0, 0.0);
    // It walks to the note items (an idle cat catches one only by luck) and plays note mode.
    EXPECT_GE(run.stats.maxStage, 5);
    EXPECT_GT(run.stats.noteHits, 0);
    EXPECT_LE(run.stats.noteMisses, run.stats.noteHits / 20);
    EXPECT_EQ(run.stats.noteHits, run.fx.game().Jelly());
    EXPECT_EQ(run.log.Errors(), 0);
}

TEST(AutoplayBot, PlaysNoteModeWithTheArrowKeysAndStartsTheNextStageWithATouch) {
    BotInStage run;
    run.Play(30);
    run.fx.game().SetNoteMode();  // as if the cat had caught a note item
    ASSERT_EQ(run.fx.Mode(), Mode::NOTE_GAME);
    const int notes = run.fx.game().noteChecker->NoteCount();
    ASSERT_GT(notes, 0);
    bool sawReadyPanel = false;
    for (int i = 0; i < 1800 && !(run.fx.Mode() == Mode::NORMAL_GAME && sawReadyPanel); ++i) {
        run.Play(1);
        sawReadyPanel = sawReadyPanel || run.fx.Mode() == Mode::PAUSE;
    }
    // Every note hit, none missed: each press came while a note of its side was in the zone
    // and the lock was off.
    EXPECT_EQ(run.stats.noteHits, notes);
    EXPECT_EQ(run.stats.noteMisses, 0);
    EXPECT_TRUE(sawReadyPanel);
    EXPECT_EQ(run.fx.Mode(), Mode::NORMAL_GAME);
    EXPECT_EQ(run.fx.game().currentStage, 2);
}

// The bot acts only through the backend: the same seed fed the recorded input, with no bot at
// all, plays the same game.
TEST(AutoplayBot, ARecordedRunReplayedWithoutTheBotEndsTheSame) {
    constexpr int kFrames = 8000;
    BotInStage live;
    InputRecording recording;
    InputRecorder recorder;
    std::vector<std::string> liveTrace;
    for (int i = 0; i < kFrames; ++i) {
        live.Play(1);
        recorder.Capture(live.fx.engine().GetTime().frameCount, live.fx.engine().Input(),
                         live.fx.engine().GetScreen(), recording.events);
        if (i % 500 == 0) {
            liveTrace.push_back(live.stats.Json(0, 0.0));
        }
    }
    ASSERT_GE(live.stats.maxStage, 2);

    MemoryPreferenceStore store;
    GameFixture replay(GameFixture::TutorialDone(store));
    replay.Step(3);
    replay.StartStage();
    InputReplayer replayer(recording);
    AutoplayStats stats;
    std::vector<std::string> replayTrace;
    std::size_t revive = 0;
    for (int i = 0; i < kFrames; ++i) {
        replayer.Queue(replay.engine().GetTime().frameCount + 1, replay.backend());
        replay.Step();
        stats.Observe(replay.engine());
        if (revive < live.revivedAt.size() &&
            live.revivedAt[revive] == replay.engine().GetTime().frameCount) {
            ++revive;
            replay.game().RestartGame_Ads();
        }
        if (i % 500 == 0) {
            replayTrace.push_back(stats.Json(0, 0.0));
        }
    }
    EXPECT_EQ(replayTrace, liveTrace);
    EXPECT_EQ(replay.game().Score(), live.fx.game().Score());
    EXPECT_EQ(replay.engine().GetScene().FindWithTag("Player")->Position(),
              live.fx.engine().GetScene().FindWithTag("Player")->Position());
}

// The bot keeps to a plan while the scene goes the way it planned for; what it did not plan for
// must end the plan at once. Here an enemy is handed out just above the cat, again and again,
// about 18 frames before it would reach it: too late to dodge for a bot that waits until its
// plan runs out, in time for one that plans anew.
TEST(AutoplayBot, DodgesAnEnemyThatTurnsUpAboveItInTheMiddleOfAPlan) {
    BotInStage run;
    run.Play(300);
    ASSERT_TRUE(run.revivedAt.empty());
    int handedOut = 0;
    for (int round = 0; round < 40; ++round) {
        run.Play(45);
        const SceneObject* cat = run.fx.engine().GetScene().FindWithTag("Player");
        if (cat == nullptr || run.fx.Mode() != Mode::NORMAL_GAME) {
            continue;  // note mode or the stage-ready panel
        }
        const Vec2 at = cat->Position() + Vec2{0.0f, 1.8f};
        SceneObject* enemy = PoolManager::Instance()->SpawnObject("EnemyDrop", at, 0.0f);
        ASSERT_NE(enemy, nullptr);
        Enemy* falling = enemy->GetComponent<Enemy>();
        falling->SetEnemySpeed(4.0f, 4.0f);
        falling->OnDespawn.RemoveAllListeners();  // back to the pool once landed
        falling->OnDespawn.AddListener([](Enemy& e) {
            PoolManager::Instance()->DespawnObject("EnemyDrop", &e.Owner(), 0.5f);
        });
        ++handedOut;
    }
    EXPECT_GE(handedOut, 30);
    EXPECT_TRUE(run.revivedAt.empty()) << run.revivedAt.size() << " hits";
}

// A slow wall shows long before the planner's look ahead reaches it, and a gap far from where
// the bot would go (a note item on the other side) can no longer be reached once it does: the
// bot must head for the opening as soon as the row shows, as a player does.
TEST(AutoplayBot, HeadsForTheGapOfAWallAsSoonAsItShows) {
    for (const int gap : {0, 2, 6, 10, 12}) {
        CountingLogSink log;
        MemoryPreferenceStore store;
        GameFixture fx(GameFixture::TutorialDone(store));
        AutoplayBot bot{fx.engine(), fx.backend()};
        fx.Step(3);
        StageDataManager* stages = StageDataManager::Instance();
        StageData quiet = *stages->GetStageData(1);
        quiet.index = 1000;
        quiet.spawnSpeed = 100.0f;  // the test's wall is all that falls
        stages->SetTableData(quiet.index, quiet);
        fx.game().currentStage = quiet.index;
        fx.StartStage();
        // The game's own row: thirteen of fourteen places across the cat's range.
        const float minX = -SceneLayout::kHalfWidth + Player::playerHalfSize;
        const float spacing = -2.0f * minX / 13.0f;
        for (int i = 0; i < 14; ++i) {
            if (i == gap) {
                continue;
            }
            SceneObject* e = PoolManager::Instance()->SpawnObject(
                "EnemyDrop", {minX + spacing * static_cast<float>(i), 6.0f}, 0.0f);
            e->GetComponent<Enemy>()->SetEnemySpeed(2.0f, 2.0f);
        }
        // A note item high above the far side, where the bot would walk but for the wall.
        const float gapX = minX + spacing * static_cast<float>(gap);
        PoolManager::Instance()->SpawnObject("NoteItemDrop", {gapX > 0.0f ? -7.0f : 7.0f, 30.0f},
                                             0.0f);
        for (int frame = 0; frame < 60 * 6 && !fx.game().isGameOver; ++frame) {
            bot.Act();
            fx.Step();
        }
        EXPECT_FALSE(fx.game().isGameOver) << "gap at " << gapX;
    }
}

// At a game over the bot pays the jelly revive when the balance allows, and restarts otherwise,
// by tapping the game-over panel's buttons.
TEST(AutoplayBot, RevivesWithJellyWhenItCanAndRestartsOtherwise) {
    struct Case {
        int jelly;
        bool revived;
    };
    for (const Case c : {Case{100, true}, Case{0, false}}) {
        BotInStage run(c.jelly);
        run.Play(900);  // long enough for enemies to land and score
        const int score = run.fx.game().Score();
        const int price = run.fx.game().RequiredJelly();
        ASSERT_GT(score, 0);
        run.fx.game().SetGameOver();  // as if an enemy had reached the cat
        run.fx.PassDeathBeat();
        ASSERT_TRUE(run.fx.ui().GameOverPanelOn());
        for (int i = 0; i < 120 && run.fx.game().isGameOver; ++i) {
            run.Play(1, false);
        }
        EXPECT_FALSE(run.fx.game().isGameOver) << c.jelly;
        EXPECT_FALSE(run.fx.ui().GameOverPanelOn()) << c.jelly;
        EXPECT_EQ(run.stats.gameOvers, 1) << c.jelly;
        EXPECT_EQ(run.stats.revives, c.revived ? 1 : 0) << c.jelly;
        EXPECT_EQ(run.fx.game().Jelly(), c.revived ? c.jelly - price : c.jelly) << c.jelly;
        EXPECT_EQ(run.fx.game().Score(), c.revived ? score : 0) << c.jelly;
        // Play goes on either way.
        run.Play(300, false);
        EXPECT_EQ(run.fx.Mode(), Mode::NORMAL_GAME) << c.jelly;
    }
}

// The counts come from what the screen shows, whoever pressed: a press with no note in the zone
// shows a miss text and counts once, however long the text stays up.
TEST(AutoplayStats, CountsAMissOnceForEachMissText) {
    const CountingLogSink quiet;
    MemoryPreferenceStore store;
    GameFixture fx(GameFixture::TutorialDone(store));
    fx.Step(3);
    fx.StartStage();
    fx.game().SetNoteMode();
    AutoplayStats stats;
    for (int press = 0; press < 2; ++press) {
        fx.backend().PressKey(KeyCode::LeftArrow);  // the first note is still above the screen
        fx.Step();
        stats.Observe(fx.engine());
        fx.backend().ReleaseKey(KeyCode::LeftArrow);
        for (int i = 0; i < 40; ++i) {  // past the lock
            fx.Step();
            stats.Observe(fx.engine());
        }
    }
    EXPECT_EQ(stats.noteMisses, 2);
    EXPECT_EQ(stats.noteHits, 0);
}

// Taps go where the screen shows a thing: the render list counts from the top left, touches
// from the bottom left.
TEST(AutoplayBot, FindsWhatTheLastFrameDrewInTouchCoordinates) {
    BotInStage run;
    Rect box;
    ASSERT_TRUE(run.bot.FindOnScreen("Player", box));
    const Screen& screen = run.fx.engine().GetScreen();
    // The cat stands centred, two units above the bottom of a view ten units high.
    const float pixelsPerUnit = static_cast<float>(screen.height) / 10.0f;
    EXPECT_NEAR(box.Center().x, static_cast<float>(screen.width) * 0.5f, 1.0f);
    EXPECT_NEAR(box.Center().y, 2.0f * pixelsPerUnit, 1.0f);
    EXPECT_FALSE(run.bot.FindOnScreen("NoSuchThing", box));
}

}  // namespace
}  // namespace wr
