/*
 * Checks how scores, switches, jelly and the tutorial flag pass between the game manager and a
 * preference store. Records live under scoreString as one text, best score first, at most ten,
 * each score once. Some tests store a text, build the fixture on it and compare what the game
 * shows with what it wrote back; others play runs and build a second fixture on the same data,
 * which plays the part of a relaunch.
 */
#include <gtest/gtest.h>

#include "platform/core/CapturingLogSink.h"
#include "platform/storage/FilePreferenceStore.h"
#include "support/GameFixture.h"
#include "support/ScratchFolder.h"

using wr::GameFixture;
using wr::MemoryPreferenceStore;
using Records = std::vector<std::pair<int32_t, int32_t>>;

namespace {
// Ends the current run with a score reached at a stage, as a restart does.
void FinishRun(GameFixture& f, int score, int stage) {
    f.game().currentStage = 1;  // stage 1 scores 10 a point
    // Each PlusScore adds 10, so the score has to be a multiple of ten and the run has to start
    // from zero: 250 takes 25 calls, while 45 would take five, reach 50 and fail the check. The
    // wanted stage is set only after this, so that it goes into the record without changing the
    // points.
    for (int s = 0; s < score; s += 10) {
        f.game().PlusScore();
    }
    ASSERT_EQ(f.game().Score(), score);
    f.game().currentStage = stage;
    f.game().ResetGameData();
}
}  // namespace

TEST(Records, FirstLaunchHasDefaultsAndWritesNoRecordText) {
    MemoryPreferenceStore prefs;
    GameFixture f(&prefs);
    EXPECT_TRUE(f.game().IsBGMOn());
    EXPECT_TRUE(f.game().IsSoundOn());
    EXPECT_FALSE(f.game().IsTutorialClear());
    EXPECT_EQ(f.game().Jelly(), 0);
    EXPECT_EQ(f.game().BestScore(), 0);
    EXPECT_TRUE(f.game().displayDicScores.empty());
    EXPECT_FALSE(prefs.HasKey("scoreString"));
}

TEST(Records, StoredTextIsReadSortedAndWrittenBack) {
    // The text is a flat list of scores and stages: "300,2,500,7" is 300 at stage 2 and 500 at
    // stage 7. A stage can be followed by three grade counts behind colons, which are kept in the
    // text but left out of the shown pairs.
    struct Case {
        const char* stored;
        const char* writtenBack;
        int best;
        int bestStage;
        Records shown;
    };
    const Case cases[] = {
        {"300,2,500,7", "500,7,300,2", 500, 7, {{500, 7}, {300, 2}}},
        {"450,5,120,3,80,1", "450,5,120,3,80,1", 450, 5, {{450, 5}, {120, 3}, {80, 1}}},
        {"90,4,70", "90,4", 90, 4, {{90, 4}}},  // a last score without a stage is dropped
        // Records with the run's note grades beside records from before grades.
        {"300,2:4:1:0,500,7", "500,7,300,2:4:1:0", 500, 7, {{500, 7}, {300, 2}}},
        {"80,1:0:0:3,950,9:12:5:2", "950,9:12:5:2,80,1:0:0:3", 950, 9, {{950, 9}, {80, 1}}},
    };
    for (const Case& c : cases) {
        MemoryPreferenceStore prefs;
        prefs.SetString("scoreString", c.stored);
        GameFixture f(&prefs);
        EXPECT_EQ(prefs.GetString("scoreString"), c.writtenBack) << c.stored;
        EXPECT_EQ(f.game().BestScore(), c.best) << c.stored;
        EXPECT_EQ(f.game().BestScoreStage(), c.bestStage) << c.stored;
        EXPECT_EQ(f.game().displayDicScores, c.shown) << c.stored;
    }
}

TEST(Records, DamagedTextSkipsWhatItCannotReadAndStartUpCompletes) {
    // A score that does not read takes its stage with it, which keeps the rest in step: in
    // "abc,1,400,6" both abc and 1 go, and 400 still meets 6.
    struct Case {
        const char* stored;
        const char* writtenBack;
    };
    const Case cases[] = {
        {"abc,1,,5,300", ""},
        {"abc,1,400,6", "400,6"},
        {"300,2,300,5,100,1", "300,2,100,1"},  // a repeated score keeps its first stage
        {"99999999999,1,50,2", "50,2"},        // beyond 32 bits
        {" 40,1", ""},
        // Grades that do not read are dropped; the record stays.
        {"400,6:1:x:0,200,3:1:2,100,2:-1:0:0", "400,6,200,3,100,2"},
        {"400,6:", "400,6"},
    };
    for (const Case& c : cases) {
        MemoryPreferenceStore prefs;
        prefs.SetString("scoreString", c.stored);
        wr::CapturingLogSink log;
        GameFixture f(&prefs);
        f.Step();
        EXPECT_EQ(f.Mode(), GameManager::InGameMode::MENU) << c.stored;
        // One warning for the whole text, however many pairs are damaged; the first case has two.
        // The sink is made before the fixture so that nothing logged during start-up is missed.
        EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Score records damaged"), 1) << c.stored;
        EXPECT_EQ(prefs.GetString("scoreString"), c.writtenBack) << c.stored;
        EXPECT_EQ(prefs.GetString("scoreString.damaged"), c.stored) << "the original is kept";
    }
}

TEST(Records, EveryResetEntersTheRunAndTheTenBestAreKept) {
    MemoryPreferenceStore prefs;
    GameFixture f(&prefs);
    f.Step();
    FinishRun(f, 0, 1);
    EXPECT_EQ(prefs.GetString("scoreString"), "0,1") << "a zero score is recorded too";
    for (int i = 1; i <= 11; ++i) {
        FinishRun(f, i * 100, i);
    }
    // Twelve runs have ended, from 0 to 1100, so the two lowest, 0 and 100, have dropped out.
    EXPECT_EQ(prefs.GetString("scoreString"),
              "1100,11,1000,10,900,9,800,8,700,7,600,6,500,5,400,4,300,3,200,2");
    ASSERT_EQ(f.game().displayDicScores.size(), 10u);
    EXPECT_EQ(f.game().displayDicScores.front(), (std::pair<int32_t, int32_t>{1100, 11}));
    EXPECT_EQ(f.game().BestScore(), 1100);

    FinishRun(f, 300, 4);  // already recorded at stage 3: nothing changes
    EXPECT_EQ(f.game().displayDicScores[8], (std::pair<int32_t, int32_t>{300, 3}));
}

TEST(Records, ARunsNoteGradesAreStoredWithItsRecordAndReadBackOnTheNextLaunch) {
    MemoryPreferenceStore prefs;
    {
        // The inner block destroys the first game before the second is built, so what the second
        // knows can only come from the store.
        GameFixture f(&prefs);
        f.Step();
        for (int grade : {0, 0, 1, 2, 0}) {
            f.game().AddNoteGrade(grade);
        }
        f.game().AddNoteGrade(3);  // no such grade: ignored
        // Each grade picks one of the three counts: 0 came three times, 1 and 2 once each.
        EXPECT_EQ(f.game().RunNoteGrades(), (ScoreRecordText::Grades{3, 1, 1}));
        FinishRun(f, 400, 6);
        EXPECT_EQ(f.game().RunNoteGrades(), (ScoreRecordText::Grades{0, 0, 0})) << "a new run";
        FinishRun(f, 200, 2);  // no hit graded: stored as records were before grades
        EXPECT_EQ(prefs.GetString("scoreString"), "400,6:3:1:1,200,2");
    }
    GameFixture again(&prefs);
    const ScoreRecordText::Grades* grades = again.game().RecordGrades(400);
    ASSERT_NE(grades, nullptr);
    EXPECT_EQ(*grades, (ScoreRecordText::Grades{3, 1, 1}));
    // A record without grades gives null, so callers have to check before they read.
    EXPECT_EQ(again.game().RecordGrades(200), nullptr);
    EXPECT_EQ(prefs.GetString("scoreString"), "400,6:3:1:1,200,2");
}

TEST(Records, ARelaunchWithTheSameFileGivesEverythingBack) {
    wr::ScratchFolder dir;
    const auto path = dir.Path() / "prefs.txt";
    {
        wr::FilePreferenceStore prefs(path);
        GameFixture f(&prefs);
        f.Step();
        f.game().IsBGMOn(false);
        f.game().SetTutorialClear(true);
        for (int i = 0; i < 7; ++i) {
            f.game().PlusJelly();
        }
        FinishRun(f, 250, 3);
        f.game().PlusJelly();  // earned after the reset: kept by the quit
        f.engine().Quit();
    }
    wr::FilePreferenceStore prefs(path);
    GameFixture f(&prefs);
    EXPECT_FALSE(f.game().IsBGMOn());
    EXPECT_TRUE(f.game().IsSoundOn());
    EXPECT_TRUE(f.game().IsTutorialClear());
    EXPECT_EQ(f.game().Jelly(), 8);
    EXPECT_EQ(f.game().BestScore(), 250);
    EXPECT_EQ(f.game().BestScoreStage(), 3);
    // The default of 1 differs from the expected 0, so a key that was never written would fail
    // here.
    EXPECT_EQ(prefs.GetInt("IsBGMOn", 1), 0);
}

TEST(Records, SwitchesStoreOnlyExactlyOneAsOn) {
    MemoryPreferenceStore prefs;
    prefs.SetInt("IsBGMOn", 2);
    prefs.SetInt("IsSoundOn", 0);
    // This spelling is the stored key itself; under any other, progress already saved would not be
    // found.
    prefs.SetInt("IsTutoralClear", 7);
    GameFixture f(&prefs);
    EXPECT_FALSE(f.game().IsBGMOn());
    EXPECT_FALSE(f.game().IsSoundOn());
    EXPECT_FALSE(f.game().IsTutorialClear());

    f.game().SetTutorialClear(true);
    f.game().PlusScore();
    f.game().SetTutorialClear(false);
    EXPECT_EQ(f.game().Score(), 0);
    EXPECT_EQ(prefs.GetInt("IsTutoralClear"), 1) << "the stored flag is never cleared";
}
