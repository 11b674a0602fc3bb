/*
 * Drives the rewarded video through the real scene: a game over opens the panel, the panel's video
 * call starts the ad, and the service's report to the ad manager either revives the run or leaves
 * it over. Tests pass time by stepping frames, so each wait is a frame count. The shared struct
 * does the lead-in up to the open panel; the readiness test builds its own fixture because it
 * swaps the service before the first game over. Two tests also call the manager's callbacks
 * directly, to deliver reports without a video.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdManager.h"
#include "platform/ads/AdvertisingService.h"
#include "platform/ads/BuiltInAdService.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderList.h"
#include "support/GameFixture.h"
#include "ui/UiDriver.h"

using wr::GameFixture;

namespace {

// The real scene at its first game over of a run, with the built-in ad service set as told.
struct GameOver {
    // Members are built in this order: the fixture is made from prefs, and service refers to a
    // component found in the fixture's scene.
    wr::MemoryPreferenceStore prefs;
    GameFixture f;
    wr::BuiltInAdService& service;

    explicit GameOver(SceneBuilder::Options options = {})
        : f(GameFixture::TutorialDone(prefs), options),
          service(*f.engine()
                       .GetScene()
                       .FindByName("AdManager")
                       ->GetComponent<wr::BuiltInAdService>()) {
        // One frame runs before the stage starts, and the death beat has to pass before the game
        // over panel is up.
        f.Step();
        f.StartStage();
        f.game().SetGameOver();
        f.PassDeathBeat();
    }

    // Seconds of frames at 60 a second.
    void Play(float seconds) { f.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Only the service's own items are collected, so a size of 0 means no video is drawn, whatever
    // the game itself draws.
    wr::RenderList Drawn() {
        wr::RenderList list;
        wr::RenderContext context;
        context.screen = &f.engine().GetScreen();
        service.AppendRenderItems(list, context);
        return list;
    }

    // The press gets a frame but the release does not, so a test that finds the video gone
    // straight after this call shows that the press alone closes it.
    void TapClose() {
        const wr::Vec2 centre = service.CloseButtonRect().Center();
        f.backend().MouseDown(centre);
        f.Step();
        f.backend().MouseUp(centre);
    }
};

// Counts the questions the game asks, and answers as the built-in service would.
class CountingService : public wr::AdvertisingService {
public:
    // Keeps a reference and owns nothing, so the wrapped service must outlive this one.
    explicit CountingService(wr::AdvertisingService& inner) : inner_(inner) {}
    void AddListener(wr::AdListener* l) override { inner_.AddListener(l); }
    void RemoveListener(wr::AdListener* l) override { inner_.RemoveListener(l); }
    void Initialize(std::string_view id, bool test) override { inner_.Initialize(id, test); }
    bool IsReady(std::string_view placement) const override {
        ++readyQueries;
        // The view is copied into a string so that it can be read after the caller's text is gone.
        lastPlacement = std::string(placement);
        return inner_.IsReady(placement);
    }
    void Show(std::string_view placement) override { inner_.Show(placement); }
    const std::string& Name() const override { return inner_.Name(); }

    // Mutable because IsReady is const and still has to record the question.
    mutable int readyQueries = 0;
    mutable std::string lastPlacement;

private:
    wr::AdvertisingService& inner_;
};

}  // namespace

TEST(RewardedAds, AFinishedVideoRevivesOnceAfterItsFiveSecondsWhateverTheTimeScale) {
    GameOver s;
    EXPECT_TRUE(s.service.Initialized());
    EXPECT_EQ(s.service.GameId(), "4271953");
    EXPECT_FALSE(s.service.TestMode());
    ASSERT_TRUE(s.f.ui().AdRetryShown());
    // This only starts the video; the revive waits for the report at its end.
    s.f.ui().RestartGame_Ads();
    EXPECT_TRUE(s.service.Showing());
    s.f.engine().GetTime().timeScale = 0.0f;  // the video runs in real time
    // 4.9 seconds are 294 frames, just short of the five seconds; the 12 frames of the later 0.2
    // bring the total to 306, or 5.1 seconds.
    s.Play(4.9f);
    EXPECT_TRUE(s.f.game().isGameOver) << "the game stays over while the video plays";
    EXPECT_TRUE(s.f.ui().GameOverPanelOn());
    s.f.engine().GetTime().timeScale = 1.0f;
    s.Play(0.2f);
    EXPECT_FALSE(s.service.Showing());
    EXPECT_FALSE(s.f.game().isGameOver);
    EXPECT_FALSE(s.f.ui().GameOverPanelOn());

    // The next game over of the run offers no video, and nothing revives it by itself.
    s.f.game().SetGameOver();
    s.f.PassDeathBeat();
    EXPECT_FALSE(s.f.ui().AdRetryShown());
    // Six seconds is longer than a whole video, so a late or repeated revive would have happened
    // by now.
    s.Play(6.0f);
    EXPECT_TRUE(s.f.game().isGameOver);
    // A second report of a finished video for a run that went on does nothing either.
    s.f.ui().RestartGame();
    // Called on the manager itself, since no video is running that could send this report.
    AdManager::Instance()->OnAdFinished("rewardedVideo", wr::AdShowResult::Finished);
    EXPECT_FALSE(s.f.game().isGameOver);
    EXPECT_EQ(s.f.game().currentStage, 1);
}

TEST(RewardedAds, ClosingTheVideoIsASkipThatChangesNothingAndLogsNothing) {
    GameOver s;
    // Created once the panel is up, so the counts below cover the video and not the scene's
    // start-up.
    wr::CapturingLogSink log;
    s.f.ui().RestartGame_Ads();
    s.Play(2.0f);
    s.TapClose();
    EXPECT_FALSE(s.service.Showing());
    // With the two seconds before the tap this makes seven, past the point where an unclosed video
    // would have finished.
    s.Play(5.0f);
    EXPECT_TRUE(s.f.game().isGameOver);
    EXPECT_TRUE(s.f.ui().GameOverPanelOn());
    EXPECT_EQ(log.Count(wr::LogLevel::Warning) + log.Count(wr::LogLevel::Error), 0);
    // A tap beside the button does not close it.
    s.f.ui().RestartGame_Ads();
    const wr::Rect close = s.service.CloseButtonRect();
    // Ten pixels left of and below the rectangle's lower corner, so the press misses on both axes.
    s.f.backend().MouseDown({close.x - 10.0f, close.y - 10.0f});
    s.f.Step();
    EXPECT_TRUE(s.service.Showing());
}

TEST(RewardedAds, AFailingServiceLogsItsLineUnderItsNameAndRevivesNobody) {
    SceneBuilder::Options options;
    options.adFailing = true;
    options.adServiceName = "TestAds";
    GameOver s(options);
    wr::CapturingLogSink log;
    s.f.ui().RestartGame_Ads();
    s.Play(6.0f);
    EXPECT_TRUE(s.f.game().isGameOver);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning,
                        "TestAds Ads Error: The ad did not finish due to an error."),
              1);
    // The count above tolerates other lines; this one proves the warning is the only thing logged.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "TestAds Ads Error: The ad did not finish due to an error.");

    AdManager::Instance()->OnAdError("no fill");
    // An error report is logged at a higher level than an unfinished video, and its text follows
    // the colon with no space.
    EXPECT_EQ(log.Lines().back().text, "TestAds Ads Error:no fill");
    EXPECT_EQ(log.Lines().back().level, wr::LogLevel::Error);
    AdManager::Instance()->OnAdReady("rewardedVideo");
    AdManager::Instance()->OnAdStarted("rewardedVideo");
    // Still the one warning and the one error: the ready and started reports add no line.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(s.f.game().isGameOver);
}

TEST(RewardedAds, ReadinessIsAskedOncePerPanelAndOnlyWhenTheVideoReviveIsAllowed) {
    SceneBuilder::Options options;
    // The question is counted whatever the answer, so a service that is not ready also shows that
    // a no is not retried.
    options.adReady = false;
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs), options);
    AdManager& ads = *AdManager::Instance();
    CountingService counting(*ads.service);
    // Swapped in before any game over, so that the first question already goes through the
    // counter.
    ads.service = &counting;
    f.Step();
    f.StartStage();

    f.game().SetGameOver();

    f.PassDeathBeat();
    EXPECT_EQ(counting.readyQueries, 1);
    EXPECT_EQ(counting.lastPlacement, "rewardedVideo");
    EXPECT_FALSE(f.ui().AdRetryShown()) << "not ready: no video button";
    // 120 frames are two seconds with the panel open, enough for a per-frame query to show up in
    // the count.
    f.Step(120);
    EXPECT_EQ(counting.readyQueries, 1) << "not asked again while the panel is up";

    // Revives through the game directly, with no video shown, yet the run still counts as revived.
    f.game().RestartGame_Ads();  // as a jelly revive does
    f.game().SetGameOver();
    f.PassDeathBeat();
    EXPECT_EQ(counting.readyQueries, 1) << "a revived run has had its video chance";
    f.ui().RestartGame();
    // The restart itself asks nothing; the count rises only at the new run's game over.
    EXPECT_EQ(counting.readyQueries, 1);
    f.game().SetGameOver();
    f.PassDeathBeat();
    EXPECT_EQ(counting.readyQueries, 2) << "a new run asks again";
}

TEST(RewardedAds, TheCountdownCoversTheCanvasWithItsCloseButtonOnTop) {
    GameOver s;
    EXPECT_EQ(s.Drawn().Size(), 0u) << "nothing on screen before the video";
    s.f.ui().RestartGame_Ads();
    s.f.Step();
    wr::RenderList list = s.Drawn();
    // The items are read in the order the service appends them, before any sorting: backdrop,
    // countdown, close button.
    ASSERT_EQ(list.Size(), 3u);
    const wr::Screen& screen = s.f.engine().GetScreen();
    const wr::RenderItem& video = list.Items()[0];
    const wr::RenderItem& countdown = list.Items()[1];
    const wr::RenderItem& close = list.Items()[2];
    for (const wr::RenderItem& item : list.Items()) {
        EXPECT_EQ(item.space, wr::RenderItem::Space::Canvas);
    }
    EXPECT_EQ(video.box, (wr::Rect{0.0f, 0.0f, static_cast<float>(screen.width),
                                   static_cast<float>(screen.height)}));
    EXPECT_EQ(countdown.kind, wr::RenderItem::Kind::Text);
    // One frame in, about 4.98 seconds remain and the text reads 5, so the countdown rounds up.
    EXPECT_EQ(countdown.text, "5");
    EXPECT_EQ(close.kind, wr::RenderItem::Kind::Sprite);
    EXPECT_GT(close.box.x, static_cast<float>(screen.width) * 0.8f) << "top right";
    EXPECT_LT(close.box.y, static_cast<float>(screen.height) * 0.2f);
    EXPECT_GT(close.order, video.order);

    // Sorted with the game's own canvas items, the video stays on top of them.
    wr::RenderItem hud;
    hud.space = wr::RenderItem::Space::Canvas;
    hud.sortingLayer = 10;
    // The three references above point into this list and are not read again once it is added to
    // and sorted.
    list.Add(hud);
    list.Sort();
    // Sorting puts the lowest layer first, so finding 10 here means no video item lies on a lower
    // layer than the game's.
    EXPECT_EQ(list.Items().front().sortingLayer, 10);

    s.Play(2.5f);
    // 1 + 150 frames leave about 2.48 seconds, shown as 3; another 156 frames make 307, past the
    // five seconds, and the list is empty again.
    EXPECT_EQ(s.Drawn().Items()[1].text, "3");
    s.Play(2.6f);
    EXPECT_EQ(s.Drawn().Size(), 0u);
}

TEST(RewardedAds, AGameIdThatIsNotSevenDigitsLeavesTheServiceOffWithALine) {
    // Created before the scene, because the line is logged while the scene starts up.
    wr::CapturingLogSink log;
    SceneBuilder::Options options;
    // Seven characters long, so it is the two letters that fail the check and not the length.
    options.adGameId = "12ab567";
    GameOver s(options);
    EXPECT_FALSE(s.service.Initialized());
    EXPECT_FALSE(s.f.ui().AdRetryShown());
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "game id"), 1);
}

TEST(RewardedAds, TheVideoTakesEveryPointerAndNothingUnderItReacts) {
    GameOver s;
    const wr::Rect quit = wrtest::UiDriver(s.f.headless()).RectOf("GameOverPanel/Box/QuitButton");
    // A missing or unplaced button would give an empty rectangle, and the taps below would then
    // prove nothing.
    ASSERT_GT(quit.width, 0.0f);
    ASSERT_TRUE(s.f.ui().GameOverPanelOn());
    s.f.ui().RestartGame_Ads();
    s.f.Step();
    ASSERT_TRUE(s.service.Showing());

    // Where "Main Menu" sits under the video: a quick tap, a long press, and the mouse.
    const wr::Vec2 at = quit.Center();
    // A point inside the close button would end the video and spoil the rest of the test.
    ASSERT_FALSE(s.service.CloseButtonRect().Contains(at));
    // Down and up arrive before the same frame, the shortest tap there can be; the second finger
    // is held for three frames.
    s.f.backend().TouchDown(1, at);
    s.f.backend().TouchUp(1, at);
    s.f.Step();
    s.f.backend().TouchDown(2, at);
    s.f.Step(3);
    // Checked while the second finger is still down, since a lifted one would not count either
    // way.
    EXPECT_EQ(s.f.engine().Input().UnclaimedTouchCount(), 0) << "the finger is the video's";
    s.f.backend().TouchUp(2, at);
    s.f.backend().MouseDown(at);
    s.f.Step();
    s.f.backend().MouseUp(at);
    s.f.Step();
    EXPECT_TRUE(s.service.Showing());
    EXPECT_TRUE(s.f.game().isGameOver) << "the run was not ended under the video";
    EXPECT_TRUE(s.f.ui().GameOverPanelOn());

    // Watched to the end, the revive happens; then the panel's buttons answer again.
    s.Play(5.0f);
    EXPECT_FALSE(s.service.Showing());
    EXPECT_FALSE(s.f.game().isGameOver) << "the revive was not lost";
    // The revive closed the panel, so another game over is needed to bring its buttons back.
    s.f.game().SetGameOver();
    s.f.PassDeathBeat();
    s.f.Step();
    s.f.backend().TouchDown(3, at);
    s.f.backend().TouchUp(3, at);
    s.f.Step(2);
    // The same point did nothing under the video, which confirms that the video blocked the taps
    // and not a wrong position.
    EXPECT_FALSE(s.f.ui().GameOverPanelOn()) << "with the video gone the tap reaches Main Menu";
}

TEST(RewardedAds, TheCloseButtonSitsInsideTheSafeArea) {
    GameOver s;
    s.f.backend().SetScreenSize(844, 390);
    // The area spans x from 47 to 797 on a screen 844 wide, leaving 47 pixels at each side, and y
    // from 21 up to the top edge at 390.
    s.f.backend().SetSafeArea({47.0f, 21.0f, 750.0f, 369.0f});
    s.f.Step();
    s.f.ui().RestartGame_Ads();
    s.f.Step();
    const wr::Rect close = s.service.CloseButtonRect();
    const wr::Rect safe = s.f.engine().GetScreen().safeArea;
    EXPECT_GE(close.x, safe.x);
    EXPECT_LE(close.XMax(), safe.XMax()) << "not under the notch at the right";
    EXPECT_GE(close.y, safe.y);
    EXPECT_LE(close.YMax(), safe.YMax());
    // The limits come to x 609.5 (47 + 562.5) and y 242.4 (21 + 221.4), measured upwards from the
    // bottom.
    EXPECT_GT(close.x, safe.x + safe.width * 0.75f) << "still at the top right";
    EXPECT_GT(close.y, safe.y + safe.height * 0.6f);
    // Drawn where it is pressed (the drawing's origin is at the top).
    const wr::RenderList list = s.Drawn();
    ASSERT_EQ(list.Size(), 3u);
    const wr::RenderItem& drawn = list.Items()[2];
    EXPECT_EQ(drawn.box.x, close.x);
    // The press rectangle counts up from the bottom and the drawing down from the top, so the
    // rectangle's upper edge becomes the drawn box's y.
    EXPECT_EQ(drawn.box.y, 390.0f - close.YMax());
    s.TapClose();
    s.f.Step();
    EXPECT_FALSE(s.service.Showing()) << "the button inside the safe area closes the video";
}
