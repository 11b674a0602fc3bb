/*
 * Plays the full game scene headlessly through its interface, with presses on widgets found by
 * path, and checks what is drawn, which panels are open, what is stored and how time runs. Game
 * bundles the preferences, the fixture and the driver, and its helpers start a run, wait for a
 * condition or let the run end. Input takes effect in stepped frames, so the tests press, step and
 * then read. Closing the pause panel starts a countdown, which has to be passed before the time
 * scale is back at 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "UiDriver.h"
#include "audio/SoundManager.h"
#include "data/LocalizationDataManager.h"
#include "data/LocalizationText.h"
#include "data/StageDataManager.h"
#include "input/InputManager.h"
#include "notes/NoteChecker.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Image.h"
#include "support/GameFixture.h"
#include "ui/UIPopup.h"
#include "ui/UIRecordPanel.h"

using wr::GameFixture;
using wrtest::UiDriver;
using Mode = GameManager::InGameMode;

namespace {

// The real scene, its interface driven by presses on the screen.
struct Game {
    // The order of these three members matters: the fixture is given a pointer to the preferences
    // and the driver refers into the fixture. Destruction runs in reverse, so each outlives its
    // user.
    wr::MemoryPreferenceStore prefs;
    std::optional<GameFixture> f;
    std::optional<UiDriver> ui;

    // Preferences are filled before the scene is built from them, which is why the fixture and the
    // driver are optionals. The setUp callback runs after the tutorial flag is set and can
    // override it.
    explicit Game(std::function<void(wr::MemoryPreferenceStore&)> setUp = nullptr,
                  SceneBuilder::Options options = {}) {
        prefs.SetInt("IsTutoralClear", 1);
        if (setUp) {
            setUp(prefs);
        }
        f.emplace(&prefs, options);
        ui.emplace(f->headless());
        // This one frame is enough to finish loading, so tests begin with the main menu up.
        f->Step();
    }

    // Tests the condition before each frame and once more after the last, so a condition met on
    // the final frame still counts. The callback may also act: the stick test steers from inside
    // it.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 120) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            f->Step();
        }
        return done();
    }
    void Start() {
        ui->Tap("MainMenu/StartButton");
        f->Step(2);
    }
    // Nobody dodges: the next enemy that reaches the cat ends the run.
    // Until the run is over and its card is up after the beat of the death.
    bool Die() {
        // Each wait has its own limit of 7200 frames, and the second is skipped if the first runs
        // out.
        return StepUntil([this] { return f->game().isGameOver; }) &&
               StepUntil([this] { return f->ui().GameOverPanelOn(); });
    }
    float TimeScale() { return f->engine().GetTime().timeScale; }
    // The path must lead to an object with an Image, as nothing here handles null. The result
    // refers to the live sprite name, so copy it to compare across frames.
    const std::string& Sprite(std::string_view path) {
        return ui->Find(path)->GetComponent<wr::Image>()->sprite;
    }
};

// Built-in tables from the shipped assets, but one of them missing.
class TablesWithout : public wr::ResourceStore {
public:
    explicit TablesWithout(std::string missing)
        : inner_(std::filesystem::path(WR_ASSETS_DIR) / "Resources"),
          missing_(std::move(missing)) {}
    // Only an exact match of the path is reported as absent; other paths are read from the assets
    // folder.
    std::optional<std::string> LoadText(std::string_view path) const override {
        return path == missing_ ? std::nullopt : inner_.LoadText(path);
    }

private:
    wr::FolderResourceStore inner_;
    std::string missing_;
};

}  // namespace

// A table that cannot be read stops the bar at the share of tables that arrived, and the card
// then says which table and why in place of the bar.
TEST(UiScenario, TheLoadingBarStopsAtTheShareThatArrivedAndAMissingTableSaysWhy) {
    // Declared before the engine, which is handed its address, so that it is destroyed after it.
    TablesWithout resources("Table/0");
    wr::CapturingLogSink log;
    wr::HeadlessEngine h({nullptr, &resources, nullptr, 3});
    SceneBuilder::Build(h.engine(), {});
    UiDriver ui(h);
    h.Step(3);
    // With one table missing, a share of 2/3 means two of three arrived: the failure of one does
    // not keep the others from counting.
    EXPECT_NEAR(UIManager::Instance()->LoadingProgress(), 2.0f / 3.0f, 1e-4f);
    EXPECT_EQ(ui.Item("LoadingBar"), nullptr) << "the bar gives way to the reason";
    EXPECT_FALSE(ui.DrawsText("Loading..."));
    const wr::RenderItem* why = ui.Item("LoadingFailureText", wr::RenderItem::Kind::Text);
    ASSERT_NE(why, nullptr);
    EXPECT_NE(why->text.find("Config table: Table/0 is not among the game's files"),
              std::string::npos)
        << why->text;
    EXPECT_FALSE(ui.Showing("MainMenu"));

    // With every table the bar is full on the first frame and the menu takes over.
    Game game;
    EXPECT_FLOAT_EQ(game.f->ui().LoadingProgress(), 0.0f) << "never stepped while loading";
    EXPECT_FALSE(game.ui->Showing("LoadingPanel"));
    EXPECT_TRUE(game.ui->Showing("MainMenu"));
}

TEST(UiScenario, TheStartButtonTakesTheMenuDownAndTheHudUp) {
    Game g;
    for (const char* caption : {"Start", "Tutorial", "Records", "Credits", "Settings"}) {
        EXPECT_TRUE(g.ui->DrawsText(caption)) << caption;
    }
    EXPECT_FALSE(g.ui->DrawsText("SCORE 0"));
    g.Start();
    EXPECT_EQ(g.f->Mode(), Mode::NORMAL_GAME);
    EXPECT_FALSE(g.ui->Showing("MainMenu"));
    EXPECT_FALSE(g.ui->DrawsText("Start"));
    EXPECT_TRUE(g.ui->DrawsText("SCORE 0"));
    EXPECT_TRUE(g.ui->DrawsText("STAGE 1"));
    // DrawsText compares whole texts, so "SCORE 0" cannot satisfy this check by containing a zero.
    EXPECT_TRUE(g.ui->DrawsText("0")) << "the jelly count";
    EXPECT_NE(g.ui->Item("PauseIcon"), nullptr);
    EXPECT_TRUE(g.ui->Showing("TouchAxis"));
    EXPECT_FALSE(g.ui->Showing("BestScoreText"));
}

TEST(UiScenario, PauseAndTheBackKeyWorkTheStackSettingsClosingFirst) {
    Game g;
    g.Start();
    // The back key with nothing open pauses.
    g.ui->PressKey(wr::KeyCode::Escape);
    EXPECT_TRUE(g.ui->Showing("PausePanel"));
    // A pause is a time scale of 0. Frames still step and the interface still answers, which is
    // how the panel can be closed again.
    EXPECT_EQ(g.TimeScale(), 0.0f);
    EXPECT_EQ(g.Sprite("PauseButton/PauseIcon"), "icon_play");
    EXPECT_EQ(g.f->ui().OpenPanels(), 1u);
    g.ui->PressKey(wr::KeyCode::Escape);
    EXPECT_FALSE(g.ui->Showing("PausePanel"));
    EXPECT_EQ(g.Sprite("PauseButton/PauseIcon"), "icon_pause");
    EXPECT_TRUE(g.f->ui().CountdownRunning()) << "counted back into play";
    g.f->PassCountdown();
    EXPECT_EQ(g.TimeScale(), 1.0f);
    EXPECT_EQ(g.f->ui().OpenPanels(), 0u);

    // The pause button, then settings over the pause panel.
    g.ui->Tap("PauseButton");
    ASSERT_TRUE(g.ui->Showing("PausePanel"));
    g.ui->Tap("PausePanel/Box/SettingsButton");
    EXPECT_TRUE(g.ui->Showing("SettingsPanel"));
    // Find returns null for this path, so RectOf gives a default rectangle and the press lands on
    // that rectangle's centre.
    g.ui->Tap("SettingsPanel/Box/SettingsButton");  // no such button: nothing happens
    // This presses the spot where the covered button lies. If the press got through, settings
    // would be opened a second time; the count stays at two, pause and settings.
    g.ui->Click("PausePanel/Box/SettingsButton");   // under the settings' dimmer
    EXPECT_EQ(g.f->ui().OpenPanels(), 2u) << "settings open once";
    // The back key takes the top panel off first. Closing settings leaves the pause panel up and
    // the time scale at 0; it takes a second press to start the way back into play.
    g.ui->PressKey(wr::KeyCode::Escape);
    EXPECT_FALSE(g.ui->Showing("SettingsPanel"));
    EXPECT_TRUE(g.ui->Showing("PausePanel"));
    EXPECT_EQ(g.TimeScale(), 0.0f);
    g.ui->PressKey(wr::KeyCode::Escape);
    EXPECT_FALSE(g.ui->Showing("PausePanel"));
    g.f->PassCountdown();
    EXPECT_EQ(g.TimeScale(), 1.0f);

    // Resume by its button, and the pause button's press never reaches the play field.
    g.ui->Tap("PauseButton");
    EXPECT_EQ(g.f->engine().Input().UnclaimedTouchCount(), 0);
    g.ui->Tap("PausePanel/Box/ResumeButton");
    EXPECT_FALSE(g.ui->Showing("PausePanel"));
    g.f->PassCountdown();
    EXPECT_EQ(g.TimeScale(), 1.0f);
    EXPECT_EQ(g.f->ui().OpenPanels(), 0u);
}

TEST(UiScenario, PauseIsIgnoredWhileTheGameOverPanelIsUp) {
    Game g;
    g.Start();
    ASSERT_TRUE(g.Die());
    ASSERT_TRUE(g.ui->Showing("GameOverPanel"));
    // The scale is taken as found at game over; what matters is that neither way of pausing
    // changes it.
    const float scale = g.TimeScale();
    g.ui->TapAt(g.ui->CenterOf("PauseButton"));
    g.ui->PressKey(wr::KeyCode::Escape);
    EXPECT_FALSE(g.ui->Showing("PausePanel"));
    EXPECT_EQ(g.TimeScale(), scale);
    // The game-over panel is showing, yet the count is 0: it is not one of the stacked panels that
    // the back key closes.
    EXPECT_EQ(g.f->ui().OpenPanels(), 0u);
    EXPECT_FALSE(g.ui->Showing("TouchAxis"));
    EXPECT_FALSE(g.ui->Showing("TouchButtons"));
}

TEST(UiScenario, RevivesOverRunsTheVideoOnlyAtAFirstGameOverAndJellyWhenItIsEnough) {
    bool adReady = true;
    Game g([](wr::MemoryPreferenceStore& p) { p.SetInt("Jelly", 0); });
    // Captured by reference, so flipping adReady later changes the answer without installing a new
    // callback.
    g.f->ui().isAdsReady = [&] { return adReady; };
    int videos = 0;
    g.f->ui().showAdvertisement = [&] {
        ++videos;
        g.f->game().RestartGame_Ads();  // the video was watched to the end
    };
    // The price is read from the game rather than written down here, so the test holds for
    // whatever positive price is configured.
    const int price = g.f->game().RequiredJelly();
    ASSERT_GT(price, 0);
    g.Start();

    ASSERT_TRUE(g.Die());
    EXPECT_TRUE(g.ui->Showing("GameOverPanel/Box/AdsRetryButton"));
    EXPECT_TRUE(g.ui->Showing("GameOverPanel/Box/JellyRetryButton"));
    EXPECT_TRUE(g.ui->Showing("GameOverPanel/Box/NotEnoughJelly"));
    EXPECT_EQ(g.Sprite("GameOverPanel/Box/JellyRetryButton"), "ui_button_disabled");
    EXPECT_TRUE(g.ui->DrawsText("Revive for " + std::to_string(price) + " jelly"));
    g.ui->Tap("GameOverPanel/Box/JellyRetryButton");
    EXPECT_TRUE(g.f->game().isGameOver) << "too little jelly: the button does not react";
    g.ui->Tap("GameOverPanel/Box/AdsRetryButton");
    EXPECT_EQ(videos, 1);
    EXPECT_FALSE(g.f->game().isGameOver);
    EXPECT_FALSE(g.ui->Showing("GameOverPanel"));
    EXPECT_TRUE(g.ui->Showing("TouchAxis"));

    // The revive continued the same run, so this is its second game over, and the video is
    // withheld although one is ready.
    ASSERT_TRUE(g.Die());
    EXPECT_FALSE(g.ui->Showing("GameOverPanel/Box/AdsRetryButton")) << "one video per run";
    g.ui->Tap("GameOverPanel/Box/RestartButton");
    EXPECT_FALSE(g.f->game().isGameOver);
    ASSERT_TRUE(g.Die());
    EXPECT_TRUE(g.ui->Showing("GameOverPanel/Box/AdsRetryButton")) << "a new run offers it again";

    // Changed while the card is up; the restart begins a new run, so at the next game over
    // readiness is the one thing that keeps the video away.
    adReady = false;
    g.ui->Tap("GameOverPanel/Box/RestartButton");
    ASSERT_TRUE(g.Die());
    EXPECT_FALSE(g.ui->Showing("GameOverPanel/Box/AdsRetryButton")) << "no video ready";

    // Enough jelly: the button reacts, and its revive uses up the run's video revive.
    adReady = true;
    // Twice the price pays for the revive and leaves exactly one price over: 2p - p = p, which the
    // jelly count is checked against below.
    Game rich([price](wr::MemoryPreferenceStore& p) { p.SetInt("Jelly", price * 2); });
    rich.f->ui().isAdsReady = [] { return true; };
    rich.Start();
    ASSERT_TRUE(rich.Die());
    EXPECT_FALSE(rich.ui->Showing("GameOverPanel/Box/NotEnoughJelly"));
    EXPECT_EQ(rich.Sprite("GameOverPanel/Box/JellyRetryButton"), "ui_button");
    rich.ui->Tap("GameOverPanel/Box/JellyRetryButton");
    EXPECT_FALSE(rich.f->game().isGameOver);
    EXPECT_EQ(rich.f->game().Jelly(), price);
    EXPECT_TRUE(rich.ui->DrawsText(std::to_string(price)));
    ASSERT_TRUE(rich.Die());
    EXPECT_FALSE(rich.ui->Showing("GameOverPanel/Box/AdsRetryButton"));
}

TEST(UiScenario, SettingsStoreAndApplyTheSwitchesAndTheLanguageSwitchesEveryLabel) {
    Game g;
    g.ui->Tap("MainMenu/SettingsButton");
    ASSERT_TRUE(g.ui->Showing("SettingsPanel"));
    EXPECT_EQ(g.Sprite("SettingsPanel/Box/MusicToggle/Switch"), "icon_music");
    // The same source is followed through both presses, so the checks see the music stop and then
    // play again.
    wr::AudioSource* bgm = SoundManager::Instance()->bgmSource;

    g.ui->Tap("SettingsPanel/Box/MusicToggle");
    EXPECT_EQ(g.prefs.GetInt("IsBGMOn"), 0);
    EXPECT_FALSE(bgm->IsPlaying());
    EXPECT_EQ(g.Sprite("SettingsPanel/Box/MusicToggle/Switch"), "icon_music_off");
    g.ui->Tap("SettingsPanel/Box/MusicToggle");
    EXPECT_EQ(g.prefs.GetInt("IsBGMOn"), 1);
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_EQ(bgm->Clip(), "Casual - Level 1 (Loop_01)");
    g.ui->Tap("SettingsPanel/Box/EffectsToggle");
    EXPECT_EQ(g.prefs.GetInt("IsSoundOn"), 0);
    EXPECT_FALSE(g.f->game().IsSoundOn());

    // Compares each localized label with the text table's entry for its index, then one title with
    // fixed words, because the loop alone would also pass if labels and table shared the wrong
    // language.
    auto everyLabelReads = [&](bool korean) {
        int labels = 0;
        // The argument true brings in labels on hidden panels, which must be translated before
        // their panel is opened.
        for (LocalizationText* text :
             g.f->engine().GetScene().FindComponents<LocalizationText>(true)) {
            const auto* label = text->Owner().GetComponent<wr::TextLabel>();
            EXPECT_EQ(label->Text(), LocalizationDataManager::Instance()->GetLocalizationData(
                                         text->LocalizationIndex))
                << text->Owner().Name();
            ++labels;
        }
        // Guards against a search that finds few or no labels, which would let the loop above pass
        // without testing much.
        EXPECT_GT(labels, 40);
        const wr::TextLabel* hiddenTitle =
            g.ui->Find("GameOverPanel/Box/Title")->GetComponent<wr::TextLabel>();
        EXPECT_EQ(hiddenTitle->Text(), korean ? "게임 오버" : "Game Over");
    };
    everyLabelReads(false);
    g.ui->Tap("SettingsPanel/Box/KoreanToggle");
    EXPECT_EQ(g.prefs.GetInt("Language"), 23);
    EXPECT_TRUE(g.ui->DrawsText("배경 음악"));
    everyLabelReads(true);
    // The two language toggles act as a pair: pressing the one that is on neither turns it off nor
    // changes the stored language.
    g.ui->Tap("SettingsPanel/Box/KoreanToggle");
    EXPECT_EQ(g.prefs.GetInt("Language"), 23) << "switching the one that is on does nothing";
    g.ui->Tap("SettingsPanel/Box/EnglishToggle");
    EXPECT_EQ(g.prefs.GetInt("Language"), 10);
    everyLabelReads(false);

    g.ui->Tap("SettingsPanel/Box/CloseButton");
    EXPECT_FALSE(g.ui->Showing("SettingsPanel"));
    EXPECT_EQ(g.f->ui().OpenPanels(), 0u);
    // Opened again, the toggles show what is stored.
    g.ui->Tap("MainMenu/SettingsButton");
    EXPECT_EQ(g.Sprite("SettingsPanel/Box/EffectsToggle/Switch"), "icon_sound_off");
    EXPECT_EQ(g.Sprite("SettingsPanel/Box/EnglishToggle/Switch"), "toggle_on");
    // Opening the panel sets the toggles from the preferences. If that were taken for a press, the
    // sound would be switched back on and 1 stored.
    EXPECT_EQ(g.prefs.GetInt("IsSoundOn"), 0) << "the refill reports the stored state again";
}

TEST(UiScenario, TheRecordPanelShowsARowPerRecordAndHidesTheRest) {
    // The stored text is a flat list of score and stage pairs, best first: 900 at stage 4, 500 at
    // stage 3, 120 at stage 1. The rank is not stored; it follows from the position.
    Game g([](wr::MemoryPreferenceStore& p) { p.SetString("scoreString", "900,4,500,3,120,1"); });
    g.ui->Tap("MainMenu/RecordsButton");
    ASSERT_TRUE(g.ui->Showing("RecordPanel"));
    const char* expected[3][3] = {{"1", "900", "4"}, {"2", "500", "3"}, {"3", "120", "1"}};
    for (int r = 0; r < 10; ++r) {
        const std::string row = "RecordPanel/Box/Record" + std::to_string(r + 1);
        // Three records fill rows 1 to 3; rows 4 to 10 exist in the scene but must be inactive.
        EXPECT_EQ(g.ui->Showing(row), r < 3) << row;
        if (r < 3) {
            const char* cells[] = {"/Rank", "/Score", "/Stage"};
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(g.ui->Find(row + cells[c])->GetComponent<wr::TextLabel>()->Text(),
                          expected[r][c]);
            }
        }
    }
    EXPECT_TRUE(g.ui->DrawsText("900"));
    EXPECT_TRUE(g.ui->DrawsText("Best Scores"));
    g.ui->Tap("RecordPanel/Box/CloseButton");
    EXPECT_FALSE(g.ui->Showing("RecordPanel"));

    // The credits, closed by the back key.
    g.ui->Tap("MainMenu/CreditsButton");
    EXPECT_TRUE(g.ui->Showing("CreditPanel"));
    g.ui->PressKey(wr::KeyCode::Escape);
    EXPECT_FALSE(g.ui->Showing("CreditPanel"));
    EXPECT_EQ(g.f->ui().OpenPanels(), 0u);
}

TEST(UiRecordPanel, EntriesBeyondTheRowsAreSkippedAndNoRecordsHideEveryRow) {
    Game g;
    UIRecordPanel& panel = *g.f->ui().uiRecordPanel;
    std::vector<std::pair<int32_t, int32_t>> many;
    for (int i = 0; i < 12; ++i) {
        many.emplace_back(1000 - i, i + 1);
    }
    // Showing asks whether the whole chain of parents is active, so the panel itself has to be on
    // for its rows to count.
    panel.Owner().SetActive(true);
    panel.SetRecordInfo(many);
    EXPECT_TRUE(g.ui->Showing("RecordPanel/Box/Record10"));
    // The scores run from 1000 down to 989. Row 10 holds the entry with i = 9, which is 1000 - 9 =
    // 991; the last two entries have no row.
    EXPECT_EQ(g.ui->Find("RecordPanel/Box/Record10/Score")->GetComponent<wr::TextLabel>()->Text(),
              "991");
    // An empty list has to hide rows that the previous call filled, not just leave them untouched.
    panel.SetRecordInfo({});
    for (int r = 1; r <= 10; ++r) {
        EXPECT_FALSE(g.ui->Showing("RecordPanel/Box/Record" + std::to_string(r)));
    }
}

TEST(UiScenario, ThePopupRunsOnlyItsLatestActionAndClosesItself) {
    Game g;
    UIPopup& popup = *g.f->ui().uiPopup;
    std::vector<std::string> ran;
    popup.SetPopupInfo(
        "first", [&] { ran.push_back("first"); }, true);
    EXPECT_FALSE(g.ui->Showing("Popup/Box/PopupImage"));
    {
        wr::CapturingLogSink log;
        popup.SetPopupInfo(
            "No_Such_Picture", "second", [&] { ran.push_back("second"); }, true);
        EXPECT_EQ(log.Count(wr::LogLevel::Error, "not found Sprite"), 1);
    }
    // ActiveSelf is used because the popup around the picture is still inactive, so Showing would
    // be false whatever the picture's own state.
    EXPECT_TRUE(g.ui->Find("Popup/Box/PopupImage")->ActiveSelf())
        << "shown with the picture it had";
    // No earlier call here set a picture, so this is the sprite the scene was built with: an
    // unknown name keeps the current one.
    EXPECT_EQ(g.Sprite("Popup/Box/PopupImage"), "Tutorial_Clear");
    popup.SetPopupInfo(
        "Tutorial_Note", "third", [&] { ran.push_back("third"); }, true);
    EXPECT_EQ(g.Sprite("Popup/Box/PopupImage"), "Tutorial_Note");
    popup.Owner().SetActive(true);
    EXPECT_TRUE(g.ui->DrawsText("third"));
    g.ui->Tap("Popup/Box/PopupButton");
    // Each SetPopupInfo replaces the action before it, so one press runs the third alone and the
    // first two are dropped.
    EXPECT_EQ(ran, (std::vector<std::string>{"third"}));
    EXPECT_FALSE(g.ui->Showing("Popup"));
    EXPECT_EQ(g.f->ui().OpenPanels(), 0u) << "the popup is not on the stack";

    // The end of the last stage: the game flow's popup, closed by its button.
    g.Start();
    // Standing on the final stage makes the hand-over from note mode take the ending: a popup
    // whose button leads back to the menu.
    g.f->game().currentStage = StageDataManager::Instance()->FinalStageIndex();
    g.f->game().SetNoteMode();
    g.f->game().GotoNextStage();
    ASSERT_TRUE(g.ui->Showing("Popup"));
    EXPECT_TRUE(g.ui->DrawsText(LocalizationDataManager::Instance()->GetLocalizationData(10027)));
    g.ui->PressKey(wr::KeyCode::Escape);
    EXPECT_TRUE(g.ui->Showing("Popup")) << "the back key does not close it";
    g.ui->Tap("Popup/Box/PopupButton");
    EXPECT_FALSE(g.ui->Showing("Popup"));
    EXPECT_EQ(g.f->Mode(), Mode::MENU);
    EXPECT_TRUE(g.ui->Showing("MainMenu"));
}

TEST(UiScenario, TheNewBestNoticeHoldsFadesAndHidesOnScaledTime) {
    Game g([](wr::MemoryPreferenceStore& p) { p.SetString("scoreString", "1,1"); });
    g.Start();
    g.f->game().PlusScore();  // passes the best record of 1
    // Gives 0 both for a notice that is not drawn and for one faded out completely; the Showing
    // checks below tell the two apart.
    auto alpha = [&]() -> float {
        const wr::RenderItem* item = g.ui->Item("BestScoreText", wr::RenderItem::Kind::Text);
        return item != nullptr ? item->color.a : 0.0f;
    };
    ASSERT_TRUE(g.ui->Showing("BestScoreText"));
    EXPECT_TRUE(g.ui->DrawsText("New best score!"));
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    g.f->Step(119);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "held for two seconds";
    // 119 + 31 = 150 frames are 2.5 seconds at 60 a second: two seconds of hold and half of a
    // one-second fade, hence about 0.5. The tolerance covers nearly two frames.
    g.f->Step(31);
    EXPECT_NEAR(alpha(), 0.5f, 0.03f);

    // A pause freezes it where it is.
    g.ui->Tap("PauseButton");
    g.f->Step();  // the alpha shown lags its clock by a frame
    const float frozen = alpha();
    g.f->Step(120);
    EXPECT_FLOAT_EQ(alpha(), frozen);
    g.ui->Tap("PausePanel/Box/ResumeButton");
    g.f->PassCountdown();
    EXPECT_FLOAT_EQ(alpha(), frozen) << "still frozen through the count back in";
    // Thirty more frames bring the unpaused time to about three seconds, the end of the fade. The
    // object stays active although nothing of it can be seen.
    g.f->Step(30);
    EXPECT_NEAR(alpha(), 0.0f, 1e-5f) << "faded out a second after the hold";
    EXPECT_TRUE(g.ui->Showing("BestScoreText"));
    // The fade began at about frame 120, so hiding is due near frame 360. Counting on from about
    // 180, these 175 frames stop just short of it and the next 10 pass it.
    g.f->Step(175);
    EXPECT_TRUE(g.ui->Showing("BestScoreText"));
    g.f->Step(10);
    EXPECT_FALSE(g.ui->Showing("BestScoreText")) << "hidden four seconds after the fade began";
    EXPECT_EQ(g.f->ui().BestScoreNotices(), 1);
}

TEST(UiScenario, ARestartFromThePausePanelInNoteModeLeadsIntoANormalStageOne) {
    Game g;
    g.Start();
    g.f->game().SetNoteMode();
    ASSERT_EQ(g.f->Mode(), Mode::NOTE_GAME);
    EXPECT_FALSE(g.ui->Showing("TouchAxis"));
    g.ui->Tap("PauseButton");
    ASSERT_TRUE(g.ui->Showing("PausePanel"));
    g.ui->Tap("PausePanel/Box/RestartButton");
    // A restart needs no countdown, unlike resuming: two frames later the time scale is already 1.
    g.f->Step(2);
    EXPECT_EQ(g.f->Mode(), Mode::NORMAL_GAME);
    EXPECT_EQ(g.f->game().currentStage, 1);
    EXPECT_FALSE(g.f->game().noteChecker->Owner().ActiveSelf());
    EXPECT_TRUE(g.ui->Showing("TouchAxis"));
    EXPECT_FALSE(g.ui->Showing("PausePanel"));
    EXPECT_EQ(g.TimeScale(), 1.0f);
}

TEST(UiScenario, AWholeStageSteeredWithTheTouchStick) {
    SceneBuilder::Options options;
    options.inputType = InputManager::InputType::MobileTouch;
    // Created before the game, so errors logged while the scene is built are counted too.
    wr::CapturingLogSink log;
    Game g(nullptr, options);
    g.Start();
    wr::SceneObject* cat = g.f->engine().GetScene().FindWithTag("Player");
    ASSERT_NE(cat, nullptr);
    wr::HeadlessBackend& finger = g.f->backend();
    const wr::Vec2 centre{640.0f, 200.0f};
    finger.TouchDown(0, centre);
    g.f->Step();
    float steered = 0.0f;
    float travelled = 0.0f;
    float lastX = cat->Position().x;
    // Away from the enemy falling nearest the cat; towards the note item once it falls.
    const bool caught = g.StepUntil(
        [&] {
            // Both endings stop the loop, a death and the catch; the checks after it tell which
            // one happened.
            if (g.f->game().isGameOver || g.f->Mode() == Mode::NOTE_GAME) {
                return true;
            }
            const float x = cat->Position().x;
            travelled += std::abs(x - lastX);
            lastX = x;
            float direction = 0.0f;
            float nearest = 1e9f;
            for (wr::SceneObject* enemy : g.f->engine().GetScene().FindAllWithTag("enemy")) {
                const wr::Vec2 p = enemy->Position();
                // A threat is an enemy less than 2 units to the side, below height 3 and not yet
                // more than half a unit under the cat. The lowest one wins. With the cat at x = 0
                // and an enemy at x = 0.5, the direction is -1.
                if (p.y > cat->Position().y - 0.5f && p.y < 3.0f && std::abs(p.x - x) < 2.0f &&
                    p.y < nearest) {
                    nearest = p.y;
                    direction = p.x > x ? -1.0f : 1.0f;
                }
            }
            // The item is followed only while no enemy threatens. The band of 0.2 units stops the
            // cat from swinging to and fro beneath it.
            if (direction == 0.0f) {
                for (wr::SceneObject* item :
                     g.f->engine().GetScene().FindAllWithTag("DropObject")) {
                    if (std::abs(item->Position().x - x) > 0.2f) {
                        direction = item->Position().x > x ? 1.0f : -1.0f;
                    }
                }
            }
            // The product is positive when the cat heads outwards: at x = 7.6 with direction 1 it
            // is 7.6, so the cat turns back, even if that is towards the enemy.
            if (std::abs(x) > 7.5f && direction * x > 0.0f) {
                direction = -direction;  // not into the wall
            }
            // The finger is placed relative to where it went down. A direction of 0 returns it to
            // that point, so the cat is not steered in that frame.
            finger.TouchMove(0, centre + wr::Vec2{direction * 80.0f, 0.0f});
            steered += std::abs(direction);
            return false;
        },
        60 * 90);
    // True just means that one of the two endings came within the 5400 frames.
    ASSERT_TRUE(caught);
    std::printf("stick run: %lld frames, %.1f units travelled\n",
                static_cast<long long>(g.f->engine().GetTime().frameCount),
                static_cast<double>(travelled));
    EXPECT_FALSE(g.f->game().isGameOver) << "the stick dodged every enemy";
    EXPECT_EQ(g.f->Mode(), Mode::NOTE_GAME) << "and caught the note item";
    // Shows that the stick was really used, so the run was not won by luck with the finger at
    // rest.
    EXPECT_GT(steered, 0.0f);
    EXPECT_GT(travelled, 1.0f);
    EXPECT_EQ(log.Count(wr::LogLevel::Error), 0) << "every touch control answers";
    finger.TouchUp(0, centre);
    g.f->Step();

    // Note mode: the stick is gone and each half of the screen is a tap button.
    EXPECT_FALSE(g.ui->Showing("TouchAxis"));
    // The screen is 1280 wide, so x = 200 lies in the left half and x = 1100 in the right. New
    // finger numbers keep these touches apart from the steering one.
    finger.TouchDown(4, {200.0f, 300.0f});
    g.f->Step();
    EXPECT_TRUE(InputManager::Instance()->LeftButton.Down());
    EXPECT_FALSE(InputManager::Instance()->RightButton.Down());
    finger.TouchUp(4, {200.0f, 300.0f});
    g.f->Step(3);
    finger.TouchDown(5, {1100.0f, 300.0f});
    g.f->Step();
    EXPECT_TRUE(InputManager::Instance()->RightButton.Down());
    EXPECT_FALSE(InputManager::Instance()->LeftButton.Down());
}

TEST(UiScenario, TwoFingersSteerAndPauseAtOnce) {
    SceneBuilder::Options options;
    options.inputType = InputManager::InputType::MobileTouch;
    Game g(nullptr, options);
    g.Start();
    wr::SceneObject* cat = g.f->engine().GetScene().FindWithTag("Player");
    wr::HeadlessBackend& finger = g.f->backend();
    finger.TouchDown(0, {400.0f, 200.0f});
    g.f->Step();
    // A drag of 80 pixels to the right is enough for full deflection, a value of 1.
    finger.TouchMove(0, {480.0f, 200.0f});
    g.f->Step(10);
    EXPECT_EQ(InputManager::Instance()->Horizontal.Value(), 1.0f);
    const float movedTo = cat->Position().x;
    EXPECT_GT(movedTo, 0.0f);

    // The second finger pauses while the first keeps the stick.
    g.ui->Tap("PauseButton", 1);
    EXPECT_TRUE(g.ui->Showing("PausePanel"));
    EXPECT_EQ(g.TimeScale(), 0.0f);
    // Read again after the tap, since the cat could still move in the frames before the pause took
    // hold; hence at least movedTo and not equal to it.
    const float pausedAt = cat->Position().x;
    EXPECT_GE(pausedAt, movedTo);
    g.f->Step(10);
    EXPECT_FLOAT_EQ(cat->Position().x, pausedAt) << "paused";
    g.ui->Tap("PausePanel/Box/ResumeButton", 1);
    EXPECT_TRUE(g.f->ui().CountdownRunning());
    // These frames fall within the countdown. The first finger still holds the stick to the right,
    // yet the cat must stay where it was paused.
    g.f->Step(30);
    EXPECT_FLOAT_EQ(cat->Position().x, pausedAt) << "the stick moves nothing during the count";
    g.f->PassCountdown();
    EXPECT_EQ(g.TimeScale(), 1.0f);
    g.f->Step(5);
    EXPECT_GT(cat->Position().x, pausedAt) << "the first finger still steers";
    EXPECT_EQ(InputManager::Instance()->Horizontal.Value(), 1.0f);
    // Lifting the first finger is what centres the stick; pausing and resuming with the second
    // never released it.
    finger.TouchUp(0, {480.0f, 200.0f});
    g.f->Step();
    EXPECT_EQ(InputManager::Instance()->Horizontal.Value(), 0.0f);
}
