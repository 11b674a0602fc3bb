#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "UiDriver.h"
#include "audio/SoundManager.h"
#include "notes/NoteChecker.h"
#include "platform/core/SceneObject.h"
#include "platform/text/TextLabel.h"
#include "play/EnemyManager.h"
#include "support/GameFixture.h"
#include "ui/ResumeCountdown.h"

using Mode = GameManager::InGameMode;

namespace {

// The real scene in play, with the command log on, and the count's label and ticks to read.
struct Count {
    wr::MemoryPreferenceStore prefs;
    std::unique_ptr<wr::GameFixture> f;
    std::unique_ptr<wrtest::UiDriver> ui;

    explicit Count(bool reducedMotion = false, bool tutorialDone = true, int jelly = 0) {
        if (tutorialDone) {
            wr::GameFixture::TutorialDone(prefs);
        }
        prefs.SetInt("Jelly", jelly);
        f = std::make_unique<wr::GameFixture>(&prefs);
        f->ui().isAdsReady = [] { return false; };
        f->ui().reducedMotion = reducedMotion;
        ui = std::make_unique<wrtest::UiDriver>(f->headless());
        f->backend().keepAudioLog = true;
        f->Step();
    }
    ResumeCountdown& Countdown() { return *f->ui().countdown; }
    wr::TextLabel& Number() { return *Countdown().number; }
    float TimeScale() { return f->engine().GetTime().timeScale; }
    wr::SceneObject& Cat() { return *f->engine().GetScene().FindWithTag("Player"); }
    int Ticks() {
        int ticks = 0;
        for (const auto& record : f->backend().AudioLog()) {
            ticks += record.type == wr::AudioCommand::Type::OneShot &&
                     record.clip == SoundManager::kTickClip;
        }
        return ticks;
    }
    bool Heard(const char* clip) {
        for (const auto& record : f->backend().AudioLog()) {
            if (record.type == wr::AudioCommand::Type::OneShot && record.clip == clip) {
                return true;
            }
        }
        return false;
    }
    void PauseAndResume() {
        ui->Tap("PauseButton");
        ASSERT_TRUE(ui->Showing("PausePanel"));
        f->backend().ClearAudioLog();
        ui->Tap("PausePanel/Box/ResumeButton");
        ASSERT_FALSE(ui->Showing("PausePanel"));
    }

    // What a count looked like, frame by frame, until play ran again; the ticks are those of the
    // log since the test last cleared it.
    struct Seen {
        std::vector<int> numbers;  // each number shown, in order
        std::vector<int> frames;   // how many frames each stayed
        std::vector<std::string> texts;
        bool frozenThroughout = true;
        bool numberHiddenAfter = false;
        int ticks = 0;
        float largestSize = 0.0f;
        float smallestSize = 1e9f;
    };
    Seen Watch(int limit = 300) {
        Seen seen;
        for (int i = 0; i < limit && Countdown().Running(); ++i) {
            const int shown = Countdown().Shown();
            if (seen.numbers.empty() || seen.numbers.back() != shown) {
                seen.numbers.push_back(shown);
                seen.frames.push_back(0);
                seen.texts.push_back(Number().Text());
            }
            ++seen.frames.back();
            seen.frozenThroughout = seen.frozenThroughout && TimeScale() == 0.0f &&
                                    Number().Owner().ActiveInHierarchy();
            seen.largestSize = std::max(seen.largestSize, Number().fontSize);
            seen.smallestSize = std::min(seen.smallestSize, Number().fontSize);
            f->Step();
        }
        seen.ticks = Ticks();
        seen.numberHiddenAfter = !Number().Owner().ActiveInHierarchy();
        return seen;
    }
};

void ExpectAFullCount(const Count::Seen& seen) {
    EXPECT_EQ(seen.numbers, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(seen.ticks, 3);
    const int step = static_cast<int>(ResumeCountdown::kStepSeconds * 60.0f + 0.5f);
    for (std::size_t i = 0; i < seen.frames.size(); ++i) {
        EXPECT_LE(std::abs(seen.frames[i] - step), 1) << "number " << seen.numbers[i];
    }
    EXPECT_TRUE(seen.frozenThroughout);
    EXPECT_TRUE(seen.numberHiddenAfter);
}

}  // namespace

// A resume from the pause panel counts 3-2-1 with a tick each, in real time, while play stays
// frozen and a held key moves nothing; then play runs at once and the key moves the cat.
TEST(Countdown, AResumeCountsInWhilePlayStaysFrozenThenGoesOn) {
    Count c;
    c.f->StartStage();
    c.f->Step(30);
    c.PauseAndResume();
    EXPECT_TRUE(c.Countdown().Running());
    EXPECT_EQ(c.Countdown().Shown(), 3);
    EXPECT_EQ(c.Ticks(), 1) << "the first tick comes with the press";
    EXPECT_EQ(c.TimeScale(), 0.0f);

    const float catAt = c.Cat().Position().x;
    const float clock = c.f->game().enemyManager->CurrentTime();
    c.f->backend().PressKey(wr::KeyCode::D);
    const Count::Seen seen = c.Watch();
    ExpectAFullCount(seen);
    EXPECT_FLOAT_EQ(c.Cat().Position().x, catAt) << "the cat stood still through the count";
    EXPECT_FLOAT_EQ(c.f->game().enemyManager->CurrentTime(), clock) << "so did the stage clock";
    EXPECT_EQ(c.TimeScale(), 1.0f);
    c.f->Step(10);
    EXPECT_GT(c.Cat().Position().x, catAt) << "the held key moves the cat once play goes on";
    c.f->backend().ReleaseKey(wr::KeyCode::D);
}

// Both revives count in the same way: the field is clear and stays still until the count ends.
TEST(Countdown, ARevivePaidOrWatchedCountsIn) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "jelly");
        Count c(false, true, 500);
        c.f->StartStage();
        c.f->game().SetGameOver();
        c.f->PassDeathBeat();
        ASSERT_TRUE(c.f->ui().GameOverPanelOn());
        c.f->backend().ClearAudioLog();
        if (video) {
            c.f->game().RestartGame_Ads();  // what a finished video calls
        } else {
            c.ui->Tap("GameOverPanel/Box/JellyRetryButton");
        }
        ASSERT_FALSE(c.f->game().isGameOver);
        EXPECT_FALSE(c.f->ui().GameOverPanelOn());
        const float clock = c.f->game().enemyManager->CurrentTime();
        const Count::Seen seen = c.Watch();
        ExpectAFullCount(seen);
        EXPECT_FLOAT_EQ(c.f->game().enemyManager->CurrentTime(), clock);
        EXPECT_TRUE(c.f->engine().GetScene().FindAllWithTag("enemy").empty());
        c.f->Step(60);
        EXPECT_GT(c.f->game().enemyManager->CurrentTime(), clock) << "the stage goes on";
    }
}

// A pause during the count opens the panel and drops the count; play stays frozen behind the
// panel, and the next resume counts from the top again. By the pause button and by the back
// key alike.
TEST(Countdown, APauseDuringTheCountPausesAndTheNextResumeCountsAgain) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "pause button");
        Count c;
        c.f->StartStage();
        c.PauseAndResume();
        c.f->Step(45);
        ASSERT_EQ(c.Countdown().Shown(), 2);
        if (byKey) {
            c.ui->PressKey(wr::KeyCode::Escape);
        } else {
            c.ui->Tap("PauseButton");
        }
        EXPECT_TRUE(c.ui->Showing("PausePanel"));
        EXPECT_FALSE(c.Countdown().Running());
        EXPECT_FALSE(c.Number().Owner().ActiveInHierarchy());
        c.f->Step(200);
        EXPECT_EQ(c.TimeScale(), 0.0f) << "still paused long after the count would have ended";
        EXPECT_TRUE(c.ui->Showing("PausePanel"));
        c.f->backend().ClearAudioLog();
        c.ui->Tap("PausePanel/Box/ResumeButton");
        EXPECT_EQ(c.Countdown().Shown(), 3);
        ExpectAFullCount(c.Watch());
        EXPECT_EQ(c.TimeScale(), 1.0f);
    }
}

// Leaving play from the pause panel has nothing to count in to: restart and quit go on at once.
TEST(Countdown, RestartAndQuitFromThePausePanelDoNotCount) {
    for (const char* button : {"PausePanel/Box/RestartButton", "PausePanel/Box/QuitButton"}) {
        SCOPED_TRACE(button);
        Count c;
        c.f->StartStage();
        c.ui->Tap("PauseButton");
        c.ui->Tap(button);
        EXPECT_FALSE(c.Countdown().Running());
        EXPECT_FALSE(c.Number().Owner().ActiveInHierarchy());
        EXPECT_EQ(c.TimeScale(), 1.0f);
    }
}

// Reduced motion keeps the numbers, ticks and timing but not the pop from a larger size.
TEST(Countdown, ReducedMotionKeepsTheNumbersWithoutThePop) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Count c(reduced);
        c.f->StartStage();
        c.PauseAndResume();
        const float rest = c.Countdown().fontSize;
        const Count::Seen seen = c.Watch();
        ExpectAFullCount(seen);
        EXPECT_FLOAT_EQ(seen.smallestSize, rest);
        if (reduced) {
            EXPECT_FLOAT_EQ(seen.largestSize, rest);
        } else {
            EXPECT_GT(seen.largestSize, rest * 1.3f);
        }
    }
}

// In note mode the count holds the notes where they are and judges no press: no miss, no lock.
// The interlude goes on, and the notes fall again after the count.
TEST(Countdown, NoteModeHoldsItsNotesAndJudgesNoPressDuringTheCount) {
    Count c;
    c.f->StartStage();
    c.f->game().SetNoteMode();
    c.f->Step(20);
    NoteChecker& notes = *c.f->game().noteChecker.Get();
    ASSERT_TRUE(notes.NoteModeStart());
    ASSERT_FALSE(notes.CurrentActivatedNotes().empty());
    c.PauseAndResume();
    const float noteY = notes.CurrentActivatedNotes().front()->Owner().Position().y;
    c.f->backend().ClearAudioLog();
    for (const wr::KeyCode key : {wr::KeyCode::LeftArrow, wr::KeyCode::RightArrow}) {
        c.f->backend().PressKey(key);
        c.f->Step();
        c.f->backend().ReleaseKey(key);
        c.f->Step(5);
    }
    EXPECT_TRUE(c.Countdown().Running());
    EXPECT_FALSE(c.Heard("Pop sounds 16")) << "a press during the count was judged a miss";
    EXPECT_FALSE(c.Heard("Pop sounds 20"));
    EXPECT_FALSE(notes.IsPenaltyTime());
    EXPECT_EQ(notes.LockedPresses(), 0);
    EXPECT_FLOAT_EQ(notes.CurrentActivatedNotes().front()->Owner().Position().y, noteY);
    c.f->PassCountdown();
    c.f->Step(5);
    EXPECT_EQ(c.f->Mode(), Mode::NOTE_GAME);
    EXPECT_LT(notes.CurrentActivatedNotes().front()->Owner().Position().y, noteY);
}

// The tutorial's pause counts in too, and its lessons go on after; at the stage-ready panel
// there is no play to count in to, and the panel's tap starts the stage as before.
TEST(Countdown, TheTutorialCountsInAndTheStageReadyPanelDoesNot) {
    Count tutorial(false, false);
    tutorial.ui->Tap("MainMenu/StartButton");
    tutorial.f->Step(30);
    ASSERT_EQ(tutorial.f->Mode(), Mode::TUTORIAL);
    tutorial.ui->Tap("PauseButton");
    ASSERT_TRUE(tutorial.ui->Showing("TutorialPausePanel"));
    tutorial.f->backend().ClearAudioLog();
    tutorial.ui->Tap("TutorialPausePanel/Box/ResumeButton");
    ExpectAFullCount(tutorial.Watch());
    EXPECT_EQ(tutorial.f->Mode(), Mode::TUTORIAL);
    EXPECT_EQ(tutorial.TimeScale(), 1.0f);

    Count ready;
    ready.f->StartStage();
    ready.f->game().SetNoteMode();
    ready.f->Step();
    ready.f->game().GotoNextStage();
    ready.f->Step();
    ASSERT_EQ(ready.f->Mode(), Mode::PAUSE);
    ready.f->ui().PauseGame();
    ready.f->ui().PauseGame();
    EXPECT_FALSE(ready.Countdown().Running());
    EXPECT_EQ(ready.TimeScale(), 1.0f);
}
