/*
 * Plays the game through its modes and checks panels, score, jelly and stored values after each
 * change. Loading leads to the menu on the first step; starting leads to the tutorial or to
 * START_TRIGGER, which the next step turns into NORMAL_GAME; note mode then leads to PAUSE before
 * the next stage, or to the end popup after the last. State a game should start with, such as a
 * balance or records, is put into the preference store before the fixture is built, because it is
 * read at start-up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "audio/SoundManager.h"
#include "data/LocalizationDataManager.h"
#include "data/StageDataManager.h"
#include "notes/NoteChecker.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/KeyCode.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"
#include "support/ScratchFolder.h"
#include "ui/UIPopup.h"

using wr::GameFixture;
using Mode = GameManager::InGameMode;

TEST(GameFlow, BuiltInTablesCompleteInsideCreationAndTheFirstFrameShowsTheMenu) {
    wr::CapturingLogSink log;
    GameFixture f;
    EXPECT_EQ(f.Mode(), Mode::TABLE_LOADCOMPLETE);
    EXPECT_FLOAT_EQ(f.game().TableLoadProgressValue(), 1.0f);
    // Loading is complete, but the loading panel stays up until the first frame switches to the
    // menu.
    EXPECT_TRUE(f.ui().LoadingPanelOn());
    f.Step();
    EXPECT_EQ(f.Mode(), Mode::MENU);
    EXPECT_FALSE(f.ui().LoadingPanelOn());
    EXPECT_TRUE(f.ui().MainMenuOn());
    wr::AudioSource* bgm = SoundManager::Instance()->bgmSource;
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_EQ(bgm->Clip(), "Casual - Level 1 (Loop_01)");
    EXPECT_EQ(log.Count(wr::LogLevel::Error), 0);
}

TEST(GameFlow, StartGoesToTheTutorialUntilItIsClearedThenToTheStage) {
    GameFixture f;
    f.Step();
    f.ui().StartGame();
    EXPECT_EQ(f.Mode(), Mode::TUTORIAL);
    EXPECT_FALSE(f.ui().MainMenuOn());
    f.Step();
    EXPECT_EQ(f.Mode(), Mode::TUTORIAL) << "the lessons run until the tutorial's end";
    EXPECT_FALSE(f.game().IsTutorialClear());
    f.ui().ExitTutorial();
    EXPECT_EQ(f.Mode(), Mode::MENU);
    f.ui().StartGame();
    EXPECT_EQ(f.Mode(), Mode::TUTORIAL) << "a tutorial left part way is not cleared";
    f.ui().ExitTutorial();

    // Cleared (tests/tutorial plays it through): the start button goes straight to a stage.
    f.game().SetTutorialClear(true);
    f.ui().StartGame();
    EXPECT_EQ(f.Mode(), Mode::START_TRIGGER);
    // Time is stopped beforehand so that the expectation below proves the stage start sets the
    // scale itself.
    f.engine().GetTime().timeScale = 0.0f;
    f.Step();
    EXPECT_EQ(f.Mode(), Mode::NORMAL_GAME);
    EXPECT_FLOAT_EQ(f.engine().GetTime().timeScale, 1.0f) << "every stage starts at full speed";
}

TEST(GameFlow, NewBestNoticeShowsOncePerRunAndOnlyAboveTheBest) {
    wr::MemoryPreferenceStore prefs;
    // One record: a score of 500 reached at stage 7.
    prefs.SetString("scoreString", "500,7");
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    for (int i = 0; i < 50; ++i) {  // stage 1 pays 10 a point: exactly 500
        f.game().PlusScore();
    }
    EXPECT_EQ(f.game().Score(), 500);
    EXPECT_EQ(f.ui().BestScoreNotices(), 0) << "equal to the best is not a new best";
    // These two points bring 510 and 520. Both are above the best, yet the notice appears only for
    // the first.
    f.game().PlusScore();
    f.game().PlusScore();
    EXPECT_EQ(f.ui().BestScoreNotices(), 1);
    EXPECT_EQ(f.ui().ScoreText(), "SCORE 520");
    f.ui().RestartGame();  // records 520: the new best
    // 53 points make 530, and only the last of them passes the new best of 520.
    for (int i = 0; i < 53; ++i) {
        f.game().PlusScore();
    }
    EXPECT_EQ(f.ui().BestScoreNotices(), 2) << "a new run can show it again";
}

TEST(GameFlow, NoNoticeWithoutRecordsOrInTheTutorial) {
    GameFixture f;
    f.Step();
    // The mode is set directly so that scoring can be tested without playing the lessons.
    f.game().StartTutorial();
    f.game().inGameMode = Mode::TUTORIAL;
    for (int i = 0; i < 100; ++i) {
        f.game().PlusScore();
    }
    EXPECT_EQ(f.game().Score(), 1000) << "tutorial enemies score";
    EXPECT_EQ(f.ui().BestScoreNotices(), 0);
}

TEST(GameFlow, GameOverOnceAndItsIgnoredReports) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("Jelly", 3);
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    f.game().PlusJelly();
    f.game().SetGameOver();
    // The second report must change nothing.
    f.game().SetGameOver();
    EXPECT_TRUE(f.game().isGameOver);
    EXPECT_FALSE(f.ui().GameOverPanelOn()) << "the card waits for the beat of the death";
    f.PassDeathBeat();
    EXPECT_TRUE(f.ui().GameOverPanelOn());
    EXPECT_EQ(prefs.GetInt("Jelly"), 4) << "the balance is stored at game over";
    // Points, jelly and note mode are all ignored once the game is over, so the 4 jellies stored
    // above remain the balance.
    f.game().PlusScore();
    f.game().PlusJelly();
    f.game().SetNoteMode();
    EXPECT_EQ(f.game().Score(), 0);
    EXPECT_EQ(f.game().Jelly(), 4);
    EXPECT_EQ(f.Mode(), Mode::NORMAL_GAME) << "no note mode after game over";
}

TEST(GameFlow, JellyReviveAtExactlyThePriceAndNotOneShort) {
    for (int shortBy : {0, 1}) {
        wr::MemoryPreferenceStore prefs;
        // This first game only serves to read the price. The balance is loaded at start-up, so a
        // second game is started after the store has been filled to match.
        GameFixture f(GameFixture::TutorialDone(prefs));
        f.Step();
        const int cost = f.game().RequiredJelly();
        ASSERT_GT(cost, 0);
        prefs.SetInt("Jelly", cost - shortBy);
        GameFixture g(&prefs);
        g.Step();
        g.StartStage();
        g.game().SetGameOver();
        EXPECT_EQ(g.game().canJellyRetry(), shortBy == 0);
        EXPECT_EQ(g.ui().JellyRetryEnabled(), shortBy == 0);
        EXPECT_EQ(g.ui().JellyRetryPrice(), cost);
        // The revive is called even when the button is disabled, to show that the game itself
        // refuses it and takes no jelly.
        g.ui().RestartGame_Jelly();
        if (shortBy == 0) {
            EXPECT_FALSE(g.game().isGameOver);
            EXPECT_EQ(g.game().Jelly(), 0);
            EXPECT_EQ(prefs.GetInt("Jelly"), 0);
            EXPECT_FALSE(g.ui().GameOverPanelOn());
        } else {
            EXPECT_TRUE(g.game().isGameOver);
            EXPECT_EQ(g.game().Jelly(), cost - 1);
        }
    }
}

TEST(GameFlow, AdReviveIsOfferedOnlyAtTheFirstGameOverOfARun) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    // Without a ready video the offer could be missing for another reason, so readiness is fixed
    // to true.
    f.ui().isAdsReady = [] { return true; };
    f.Step();
    f.StartStage();
    f.game().SetGameOver();
    f.PassDeathBeat();
    EXPECT_TRUE(f.ui().AdRetryShown());
    // This is called in place of watching a video. It uses up the offer until a restart begins a
    // new run.
    f.game().RestartGame_Ads();
    EXPECT_FALSE(f.game().isGameOver);
    f.game().SetGameOver();
    f.PassDeathBeat();
    EXPECT_FALSE(f.ui().AdRetryShown()) << "one revive per run by video";
    f.ui().RestartGame();
    f.game().SetGameOver();
    f.PassDeathBeat();
    EXPECT_TRUE(f.ui().AdRetryShown()) << "a restart offers it again";
}

TEST(GameFlow, NoteModeAndStageAdvanceWaitForATouchKeyOrButton) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    auto* checker = f.game().noteChecker.Get();
    wr::SceneObject* player = f.engine().GetScene().FindWithTag("Player");
    ASSERT_NE(player, nullptr);

    f.game().GotoNextStage();
    EXPECT_EQ(f.game().currentStage, 1) << "no advance outside note mode";

    f.game().SetNoteMode();
    EXPECT_EQ(f.Mode(), Mode::NOTE_GAME);
    EXPECT_TRUE(checker->Owner().ActiveSelf());
    EXPECT_EQ(checker->NoteCount(), StageDataManager::Instance()->GetStageData(1)->noteMaxCount);
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_FALSE(f.ui().TouchAxisOn());

    // Jelly earned in note mode is not checked in the store until the stage advance, which is what
    // writes it.
    for (int i = 0; i < 5; ++i) {
        f.game().PlusJelly();
    }
    f.game().GotoNextStage();
    EXPECT_EQ(prefs.GetInt("Jelly"), 5) << "note-mode earnings are stored at its end";
    EXPECT_EQ(f.Mode(), Mode::PAUSE);
    EXPECT_EQ(f.game().currentStage, 2);
    EXPECT_EQ(f.ui().StageText(), "STAGE 2");
    EXPECT_TRUE(f.ui().ReadyPanelOn());
    EXPECT_EQ(f.ui().ReadyText(), "STAGE 2 \u00b7 Drizzle 2");
    EXPECT_TRUE(player->ActiveSelf());
    EXPECT_FALSE(checker->Owner().ActiveSelf());

    // All three are pressed together, and several frames pass to show that holding them does not
    // start the stage either.
    f.backend().PressKey(wr::KeyCode::Escape);
    f.backend().PressButton(wr::ControllerButton::B);
    f.backend().MouseDown({100.0f, 100.0f});
    f.Step(3);
    EXPECT_EQ(f.Mode(), Mode::PAUSE) << "the back key and button and a click do not start it";
    f.backend().MouseUp({100.0f, 100.0f});
    f.backend().ReleaseKey(wr::KeyCode::Escape);
    f.backend().ReleaseButton(wr::ControllerButton::B);
    f.Step();
    // A finger, any other key or any other controller button starts the stage.
    struct Start {
        const char* what;
        std::function<void()> press;
    };
    const Start starts[] = {
        {"a finger",
         [&] {
             f.backend().TouchDown(1, {300.0f, 300.0f});
         }},
        {"the space key", [&] { f.backend().PressKey(wr::KeyCode::Space); }},
        {"the A button", [&] { f.backend().PressButton(wr::ControllerButton::A); }},
    };
    // Each round goes back through note mode to reach PAUSE again, so the stage number rises by
    // one per round.
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        f.game().SetNoteMode();
        f.game().GotoNextStage();
        ASSERT_EQ(f.Mode(), Mode::PAUSE);
        start.press();
        // The press is noticed in one frame, which gives START_TRIGGER, and the stage begins in
        // the next.
        f.Step();
        EXPECT_EQ(f.Mode(), Mode::START_TRIGGER);
        EXPECT_FALSE(f.ui().ReadyPanelOn());
        f.Step();
        EXPECT_EQ(f.Mode(), Mode::NORMAL_GAME);
        // All three inputs are released whichever was used, and a frame passes, so the next round
        // begins with a new press.
        f.backend().TouchUp(1, {300.0f, 300.0f});
        f.backend().ReleaseKey(wr::KeyCode::Space);
        f.backend().ReleaseButton(wr::ControllerButton::A);
        f.Step();
    }
}

TEST(GameFlow, TheLastStagesEndPopupRecordsTheRunAndReturnsToTheMenu) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    const int last = StageDataManager::Instance()->FinalStageIndex();
    ASSERT_GE(last, 30);
    f.StartStage();
    // Jumping to the last stage avoids playing all the earlier ones.
    f.game().currentStage = last;
    f.game().PlusScore();
    // The score is read back because the points depend on the stage's row in the table.
    const int score = f.game().Score();
    f.game().SetNoteMode();
    f.game().GotoNextStage();
    EXPECT_TRUE(f.ui().PopupOn());
    EXPECT_EQ(f.ui().PopupText(), LocalizationDataManager::Instance()->GetLocalizationData(10027));
    EXPECT_FALSE(f.ui().PopupText().empty());
    EXPECT_EQ(f.Mode(), Mode::NOTE_GAME) << "the popup waits for its button";

    f.ui().uiPopup->button->onClick.Invoke();  // the popup's button
    EXPECT_EQ(f.Mode(), Mode::MENU);
    EXPECT_EQ(f.game().currentStage, 1);
    EXPECT_EQ(f.game().Score(), 0);
    // The record is written as score and stage, and the stage must be the last one even though the
    // game has gone back to stage 1.
    EXPECT_EQ(prefs.GetString("scoreString"), std::to_string(score) + "," + std::to_string(last));
    EXPECT_TRUE(f.ui().MainMenuOn());
}

TEST(GameFlow, ARestartDuringNoteModeStartsStageOneNormally) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    f.game().SetNoteMode();
    f.engine().GetTime().timeScale = 0.0f;  // the pause panel is open
    f.ui().RestartGame();
    EXPECT_FALSE(f.game().noteChecker->Owner().ActiveSelf());
    EXPECT_TRUE(f.ui().TouchAxisOn());
    f.Step();
    EXPECT_EQ(f.Mode(), Mode::NORMAL_GAME);
    EXPECT_EQ(f.game().currentStage, 1);
    EXPECT_FLOAT_EQ(f.engine().GetTime().timeScale, 1.0f);
}

// Another copy of the game on the same file earns jelly while this one plays: storing this
// one's balance at game over keeps the other's gain, and a revive takes only its own price.
TEST(GameFlow, StoringJellyKeepsWhatAnotherCopyOnTheFileEarned) {
    wr::ScratchFolder folder;
    const auto path = folder / "prefs.txt";
    {
        // This store is gone before the two others open the file, so both begin from 1000 jellies.
        wr::FilePreferenceStore seed(path);
        seed.SetInt("Jelly", 1000);
        seed.SetInt("IsTutoralClear", 1);
    }
    wr::FilePreferenceStore mine(path);
    wr::FilePreferenceStore other(path);
    GameFixture f(&mine);
    f.Step();
    f.StartStage();
    // 520 jellies on top of 1000 make 1520 in this game, while the file still says 1000.
    for (int i = 0; i < 520; ++i) {
        f.game().PlusJelly();
    }
    // The other copy writes 1305 to the file, a change this game has not seen.
    other.SetInt("Jelly", other.GetInt("Jelly") + 305);  // its balance, stored whole
    ASSERT_TRUE(other.Save());
    // Game over adds this game's gain of 520 to the 1305 in the file, which makes 1825. Writing
    // the shown 1520 instead would lose the other copy's 305.
    f.game().SetGameOver();
    ASSERT_TRUE(mine.Save());
    EXPECT_EQ(f.game().Jelly(), 1520) << "this copy shows what it knows";
    EXPECT_EQ(wr::FilePreferenceStore(path).GetInt("Jelly"), 1825);

    const int price = f.game().RequiredJelly();
    // The price is taken off the 1825 in the file, not off the 1520 this game shows.
    f.ui().RestartGame_Jelly();
    ASSERT_TRUE(mine.Save());
    EXPECT_EQ(wr::FilePreferenceStore(path).GetInt("Jelly"), 1825 - price);
}

TEST(GameFlow, JellyIsStoredWhenTheAppGoesToTheBackgroundOrCloses) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(&prefs);
    f.Step();
    f.game().PlusJelly();
    f.engine().ApplicationPause(true);
    EXPECT_EQ(prefs.GetInt("Jelly"), 1);
    // A second jelly after the pause shows that quitting stores the balance on its own.
    f.game().PlusJelly();
    f.engine().Quit();
    EXPECT_EQ(prefs.GetInt("Jelly"), 2);
}

TEST(GameFlow, ASecondGameManagerDestroysItself) {
    GameFixture f;
    GameManager* first = &f.game();
    auto& extra = f.engine().GetScene().CreateObject("extra");
    extra.AddComponent<GameManager>();
    // The extra manager is gone after one frame, along with the object that carried it, and the
    // first one stays in use.
    f.Step();
    EXPECT_EQ(f.engine().GetScene().FindByName("extra"), nullptr);
    EXPECT_EQ(&f.game(), first);
}
