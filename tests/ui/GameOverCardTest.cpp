#include <gtest/gtest.h>

#include <string>

#include "UiDriver.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

namespace {

struct Card {
    wr::MemoryPreferenceStore prefs;
    std::unique_ptr<wr::GameFixture> f;

    explicit Card(const std::string& records = "", int language = 10, bool reducedMotion = false) {
        wr::GameFixture::TutorialDone(prefs);
        if (!records.empty()) {
            prefs.SetString(GameManager::kKeyScores, records);
        }
        prefs.SetInt("Language", language);
        f = std::make_unique<wr::GameFixture>(&prefs);
        f->ui().reducedMotion = reducedMotion;
        f->Step();
        f->StartStage();
    }
    wr::Vec2 CameraAt() { return f->engine().MainCamera()->Owner().Position(); }
    float TimeScale() { return f->engine().GetTime().timeScale; }
    // A run that scored: `points` enemies landed before the fatal one.
    void ScoreAndDie(int points) {
        for (int i = 0; i < points; ++i) {
            f->game().PlusScore();
        }
        f->game().SetGameOver();
    }
};

}  // namespace

// The fatal hit slows the game for the beat, shakes the camera and flashes; only then does the
// card come, at full speed again, with the camera back where it was. No pause in between.
TEST(GameOverCard, TheCardComesAfterASlowMotionBeatWithShakeAndFlash) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Card r("", 10, reduced);
        const wr::Vec2 home = r.CameraAt();
        r.ScoreAndDie(3);
        EXPECT_TRUE(r.f->ui().DeathBeatRunning());
        r.f->Step(3);
        EXPECT_FALSE(r.f->ui().GameOverPanelOn());
        EXPECT_FLOAT_EQ(r.TimeScale(), 1.0f / UIManager::kDeathSlowFactor);
        EXPECT_EQ(r.f->ui().flashImage->Owner().ActiveInHierarchy(), !reduced);
        const wr::Vec2 shaken = r.CameraAt();
        EXPECT_EQ(shaken.x != home.x || shaken.y != home.y, !reduced);
        r.f->ui().PauseGame();
        EXPECT_EQ(r.f->ui().OpenPanels(), 0u) << "no pause during the beat";

        // 0.6 s of real time and the ramp back: about 40 frames, never more than a second.
        int frames = 3;
        for (; frames < 60 && !r.f->ui().GameOverPanelOn(); ++frames) {
            r.f->Step();
        }
        EXPECT_GE(frames, 36);
        EXPECT_LT(frames, 60);
        EXPECT_TRUE(r.f->ui().GameOverPanelOn());
        EXPECT_FALSE(r.f->ui().DeathBeatRunning());
        EXPECT_FLOAT_EQ(r.TimeScale(), 1.0f);
        EXPECT_FALSE(r.f->ui().flashImage->Owner().ActiveInHierarchy());
        EXPECT_EQ(r.CameraAt().x, home.x);
        EXPECT_EQ(r.CameraAt().y, home.y);
    }
}

// The card shows the run's score and the best in the player's language, and the banner only
// for a run that beat every record.
TEST(GameOverCard, ScoreBestAndTheNewBestBanner) {
    struct Case {
        const char* records;
        int language;
        int points;
        const char* score;
        const char* best;
        bool banner;
    };
    const Case cases[] = {
        {"4820,7,3150,5", 10, 3, "SCORE 30", "BEST 4820", false},
        {"4820,7,3150,5", 23, 3, "점수 30", "최고 4820", false},
        {"", 10, 3, "SCORE 30", "BEST 30", true},
        {"25,2", 10, 3, "SCORE 30", "BEST 30", true},
        {"30,2", 10, 3, "SCORE 30", "BEST 30", false},
        {"", 10, 0, "SCORE 0", "BEST 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.records) + " language " + std::to_string(c.language) + " " +
                     std::to_string(c.points));
        Card r(c.records, c.language);
        r.ScoreAndDie(c.points);
        r.f->PassDeathBeat();
        ASSERT_TRUE(r.f->ui().GameOverPanelOn());
        // Stage 1's score step is 10.
        EXPECT_EQ(r.f->ui().GameOverScoreText(), c.score);
        EXPECT_EQ(r.f->ui().GameOverBestText(), c.best);
        EXPECT_EQ(r.f->ui().NewBestShown(), c.banner);
    }
}

// With the video offered the two revives share the row; without it the jelly revive and its
// notice sit in the middle, so the card is never lopsided.
TEST(GameOverCard, TheReviveChoicesAreLaidOutWithAndWithoutTheVideo) {
    for (const bool video : {true, false}) {
        SCOPED_TRACE(video ? "with the video" : "without it");
        Card r;
        r.f->ui().isAdsReady = [video] { return video; };
        r.ScoreAndDie(1);
        r.f->PassDeathBeat();
        wrtest::UiDriver ui(r.f->headless());
        const wr::Rect box = ui.RectOf("GameOverPanel/Box");
        const wr::Rect jelly = ui.RectOf("GameOverPanel/Box/JellyRetryButton");
        const wr::Rect notice = ui.RectOf("GameOverPanel/Box/NotEnoughJelly");
        EXPECT_EQ(ui.Showing("GameOverPanel/Box/AdsRetryButton"), video);
        if (video) {
            const wr::Rect ad = ui.RectOf("GameOverPanel/Box/AdsRetryButton");
            EXPECT_NEAR(box.Center().x - jelly.Center().x, ad.Center().x - box.Center().x, 0.5f);
            EXPECT_LT(jelly.XMax(), ad.x);
        } else {
            EXPECT_NEAR(jelly.Center().x, box.Center().x, 0.5f);
        }
        EXPECT_NEAR(notice.Center().x, jelly.Center().x, 0.5f);
    }
}

// The settings' Reduced motion is stored: the next start reads it and the beat has no shake
// and no flash.
TEST(GameOverCard, AStoredReducedMotionIsReadAtStart) {
    wr::MemoryPreferenceStore prefs;
    wr::GameFixture::TutorialDone(prefs);
    prefs.SetInt(UIManager::kKeyReducedMotion, 1);
    wr::GameFixture f(&prefs);
    f.Step();
    EXPECT_TRUE(f.ui().reducedMotion);
    f.StartStage();
    const wr::Vec2 home = f.engine().MainCamera()->Owner().Position();
    f.game().SetGameOver();
    f.Step(3);
    EXPECT_TRUE(f.ui().DeathBeatRunning());
    EXPECT_EQ(f.engine().MainCamera()->Owner().Position().x, home.x);
    EXPECT_FALSE(f.ui().flashImage->Owner().ActiveInHierarchy());
}
