#include <gtest/gtest.h>

#include <string>

#include "UiDriver.h"
#include "audio/SoundManager.h"
#include "data/StageDataManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Slider.h"
#include "support/GameFixture.h"
#include "ui/MenuNavigator.h"

namespace {

using wr::ControllerButton;
using wr::KeyCode;

// One input source: the keyboard (arrows, Enter, Escape) or a controller (d-pad, A, B).
struct Pad {
    bool controller;
    wr::HeadlessEngine& h;

    void Key(KeyCode k) {
        h.backend().PressKey(k);
        h.Step();
        h.backend().ReleaseKey(k);
        h.Step();
    }
    void Button(ControllerButton b) {
        h.backend().PressButton(b);
        h.Step();
        h.backend().ReleaseButton(b);
        h.Step();
    }
    void Left() { controller ? Button(ControllerButton::DPadLeft) : Key(KeyCode::LeftArrow); }
    void Right() { controller ? Button(ControllerButton::DPadRight) : Key(KeyCode::RightArrow); }
    void Up() { controller ? Button(ControllerButton::DPadUp) : Key(KeyCode::UpArrow); }
    void Down() { controller ? Button(ControllerButton::DPadDown) : Key(KeyCode::DownArrow); }
    void Press() { controller ? Button(ControllerButton::A) : Key(KeyCode::Return); }
    void Back() { controller ? Button(ControllerButton::B) : Key(KeyCode::Escape); }
    // In play B is the left note: a controller pauses with Start.
    void Pause() { controller ? Button(ControllerButton::Menu) : Key(KeyCode::Escape); }
    // What starts the stage at the ready panel: any key or button.
    void Any() { controller ? Button(ControllerButton::X) : Key(KeyCode::Space); }
};

struct Menus {
    wr::MemoryPreferenceStore prefs;
    std::unique_ptr<wr::GameFixture> f;
    std::unique_ptr<wrtest::UiDriver> ui;
    MenuNavigator* nav = nullptr;

    // `jelly`: what the player has stored, when not the fresh default.
    explicit Menus(int jelly = -1) {
        wr::GameFixture::TutorialDone(prefs);
        if (jelly >= 0) {
            prefs.SetInt("Jelly", jelly);
        }
        f = std::make_unique<wr::GameFixture>(&prefs);
        f->ui().isAdsReady = [] { return false; };
        ui = std::make_unique<wrtest::UiDriver>(f->headless());
        nav = f->engine().GetScene().FindComponent<MenuNavigator>();
        f->Step(2);
    }
    std::string Focus() const {
        return nav->Focused() != nullptr ? nav->Focused()->Owner().Name() : "";
    }
    GameManager::InGameMode Mode() { return f->game().inGameMode; }
    bool Until(const std::function<bool()>& done, int frames = 60 * 120) {
        for (int i = 0; i < frames && !done(); ++i) {
            f->Step();
        }
        return done();
    }
};

// Every screen of the menu tree, by one input source alone: the menu and its three panels, a
// stage, the pause panel and the settings over it, a game over and its card, a restart, the
// stage-ready panel, the end popup, and back to the menu. No finger or mouse touches the screen.
void PlayTheMenuTree(bool controller) {
    SCOPED_TRACE(controller ? "controller" : "keyboard");
    Menus m;
    Pad pad{controller, m.f->headless()};
    ASSERT_TRUE(m.ui->Showing("MainMenu"));
    EXPECT_FALSE(m.nav->FocusShown()) << "no focus until a key or button is used";

    // The first move shows the focus where it is, the next ones move it.
    pad.Down();
    EXPECT_TRUE(m.nav->FocusShown());
    EXPECT_TRUE(m.ui->Showing("FocusRing"));
    EXPECT_EQ(m.Focus(), "StartButton");
    pad.Right();
    EXPECT_EQ(m.Focus(), "TutorialButton");
    pad.Down();
    EXPECT_EQ(m.Focus(), "SettingsButton");
    pad.Left();
    EXPECT_EQ(m.Focus(), "CreditsButton");
    pad.Left();
    EXPECT_EQ(m.Focus(), "RecordsButton");
    pad.Left();
    EXPECT_EQ(m.Focus(), "RecordsButton") << "nothing further left";

    // Records and credits open and go back.
    pad.Press();
    EXPECT_TRUE(m.ui->Showing("RecordPanel"));
    pad.Back();
    EXPECT_FALSE(m.ui->Showing("RecordPanel"));
    EXPECT_EQ(m.Focus(), "RecordsButton") << "a screen that comes back has its focus where it was";
    pad.Right();
    EXPECT_EQ(m.Focus(), "CreditsButton");
    pad.Press();
    EXPECT_TRUE(m.ui->Showing("CreditPanel"));
    pad.Back();
    EXPECT_FALSE(m.ui->Showing("CreditPanel"));

    // Settings: the music switch flips by a press, each volume moves by a step to either side
    // and is stored as a touch stores it, the language by a move and a press.
    pad.Right();
    EXPECT_EQ(m.Focus(), "SettingsButton");
    pad.Press();
    ASSERT_TRUE(m.ui->Showing("SettingsPanel"));
    EXPECT_EQ(m.Focus(), "MusicToggle") << "a screen that opens starts at its first control";
    pad.Press();
    EXPECT_FALSE(m.f->game().IsBGMOn());
    pad.Press();
    EXPECT_TRUE(m.f->game().IsBGMOn());
    SoundManager& sound = *SoundManager::Instance();
    pad.Down();
    EXPECT_EQ(m.Focus(), "MusicVolume");
    pad.Left();
    pad.Left();
    EXPECT_EQ(m.Focus(), "MusicVolume") << "left and right move the slider, not the focus";
    EXPECT_NEAR(sound.MusicVolume(), 0.8f, 1e-4f);
    EXPECT_EQ(m.prefs.GetInt(SoundManager::kKeyMusicVolume), 80);
    pad.Right();
    EXPECT_NEAR(sound.MusicVolume(), 0.9f, 1e-4f);
    EXPECT_EQ(m.prefs.GetInt(SoundManager::kKeyMusicVolume), 90);
    pad.Up();
    pad.Right();
    EXPECT_EQ(m.Focus(), "EffectsToggle");
    pad.Down();
    EXPECT_EQ(m.Focus(), "EffectsVolume");
    for (int i = 0; i < 12; ++i) {
        pad.Left();
    }
    EXPECT_EQ(sound.EffectsVolume(), 0.0f) << "down to silence, and no further";
    EXPECT_EQ(m.prefs.GetInt(SoundManager::kKeyEffectsVolume), 0);
    pad.Right();
    EXPECT_NEAR(sound.EffectsVolume(), 0.1f, 1e-4f);
    EXPECT_EQ(m.prefs.GetInt(SoundManager::kKeyEffectsVolume), 10);
    EXPECT_NEAR(m.f->ui().soundVolumeSlider->Value(), 0.1f, 1e-4f);
    EXPECT_TRUE(m.f->game().IsBGMOn() && m.f->game().IsSoundOn()) << "the switches stay";
    pad.Down();
    EXPECT_EQ(m.Focus(), "KoreanToggle");
    pad.Press();
    EXPECT_TRUE(m.ui->DrawsText("한국어"));
    EXPECT_TRUE(m.ui->DrawsText("닫기"));
    pad.Left();
    EXPECT_EQ(m.Focus(), "EnglishToggle");
    pad.Press();
    EXPECT_TRUE(m.ui->DrawsText("Close"));
    pad.Down();
    EXPECT_EQ(m.Focus(), "ReducedMotionToggle");
    pad.Press();
    EXPECT_TRUE(m.f->ui().reducedMotion);
    EXPECT_EQ(m.prefs.GetInt(UIManager::kKeyReducedMotion), 1) << "stored";
    pad.Press();
    EXPECT_FALSE(m.f->ui().reducedMotion);

    // The timing calibration over the settings takes the focus, and gives it back.
    for (int i = 0; i < 4; ++i) {
        pad.Up();
    }
    pad.Right();
    pad.Up();
    EXPECT_EQ(m.Focus(), "CalibrateButton");
    pad.Press();
    ASSERT_TRUE(m.ui->Showing("CalibrationPanel"));
    EXPECT_EQ(&m.nav->Focused()->Owner(), m.ui->Find("CalibrationPanel/Box/CloseButton"));
    pad.Press();
    EXPECT_FALSE(m.ui->Showing("CalibrationPanel"));
    EXPECT_TRUE(m.ui->Showing("SettingsPanel"));
    EXPECT_EQ(m.Focus(), "CalibrateButton");

    for (int i = 0; i < 4; ++i) {
        pad.Down();
    }
    pad.Left();
    EXPECT_EQ(m.Focus(), "VibrationToggle");
    pad.Right();
    EXPECT_EQ(m.Focus(), "CloseButton");
    pad.Press();
    EXPECT_FALSE(m.ui->Showing("SettingsPanel"));

    // Start: the focus is back on the button that opened the settings.
    EXPECT_EQ(m.Focus(), "SettingsButton");
    pad.Up();
    pad.Left();
    EXPECT_EQ(m.Focus(), "StartButton");
    pad.Press();
    ASSERT_TRUE(m.Until([&] { return m.Mode() == GameManager::InGameMode::NORMAL_GAME; }, 10));
    EXPECT_EQ(m.nav->Focused(), nullptr) << "no menu in play";
    EXPECT_FALSE(m.ui->Showing("FocusRing"));

    // Pause by Escape or Start, settings over the pause, back, resume.
    pad.Pause();
    ASSERT_TRUE(m.ui->Showing("PausePanel"));
    EXPECT_EQ(m.f->engine().GetTime().timeScale, 0.0f);
    EXPECT_EQ(m.Focus(), "ResumeButton");
    pad.Down();
    EXPECT_EQ(m.Focus(), "SettingsButton");
    pad.Press();
    ASSERT_TRUE(m.ui->Showing("SettingsPanel"));
    pad.Back();
    EXPECT_FALSE(m.ui->Showing("SettingsPanel"));
    EXPECT_TRUE(m.ui->Showing("PausePanel"));
    EXPECT_EQ(m.Focus(), "SettingsButton");
    pad.Up();
    EXPECT_EQ(m.Focus(), "ResumeButton");
    pad.Press();
    EXPECT_FALSE(m.ui->Showing("PausePanel"));
    EXPECT_TRUE(m.f->ui().CountdownRunning());
    m.f->PassCountdown();
    EXPECT_EQ(m.f->engine().GetTime().timeScale, 1.0f);

    // A game over: the card's first usable choice is Restart (no jelly, no video).
    ASSERT_TRUE(m.Until([&] { return m.f->ui().GameOverPanelOn(); }));
    m.f->Step();
    EXPECT_EQ(m.Focus(), "RestartButton");
    pad.Right();
    EXPECT_EQ(m.Focus(), "QuitButton");
    pad.Left();
    pad.Press();
    EXPECT_FALSE(m.f->game().isGameOver);
    EXPECT_FALSE(m.f->ui().GameOverPanelOn());

    // The stage-ready panel starts on any key or button.
    m.f->game().SetNoteMode();
    m.f->game().GotoNextStage();
    ASSERT_TRUE(m.f->ui().ReadyPanelOn());
    m.f->Step(5);
    EXPECT_EQ(m.Mode(), GameManager::InGameMode::PAUSE) << "waits for the player";
    pad.Any();
    EXPECT_FALSE(m.f->ui().ReadyPanelOn());
    ASSERT_TRUE(m.Until([&] { return m.Mode() == GameManager::InGameMode::NORMAL_GAME; }, 10));

    // The end popup's button.
    m.f->game().currentStage = StageDataManager::Instance()->FinalStageIndex();
    m.f->game().SetNoteMode();
    m.f->game().GotoNextStage();
    ASSERT_TRUE(m.f->ui().PopupOn());
    m.f->Step();
    EXPECT_EQ(m.Focus(), "PopupButton");
    pad.Press();
    EXPECT_FALSE(m.f->ui().PopupOn());
    ASSERT_TRUE(m.Until([&] { return m.f->ui().MainMenuOn(); }, 10));

    // And once more into a run and out of it by the card's Main Menu.
    pad.Press();
    ASSERT_TRUE(m.Until([&] { return m.Mode() == GameManager::InGameMode::NORMAL_GAME; }, 10));
    ASSERT_TRUE(m.Until([&] { return m.f->ui().GameOverPanelOn(); }));
    pad.Right();
    EXPECT_EQ(m.Focus(), "QuitButton");
    pad.Press();
    EXPECT_TRUE(m.f->ui().MainMenuOn());
    EXPECT_EQ(m.f->engine().Input().TouchCount(), 0);
}

}  // namespace

TEST(MenuByKeys, TheWholeMenuTreeByKeyboardOnly) {
    PlayTheMenuTree(false);
}

TEST(MenuByKeys, TheWholeMenuTreeByControllerOnly) {
    PlayTheMenuTree(true);
}

// A touch hides the focus again; the next key shows it where it was.
TEST(MenuByKeys, ATouchHidesTheFocus) {
    Menus m;
    Pad pad{false, m.f->headless()};
    pad.Down();
    pad.Right();
    ASSERT_EQ(m.Focus(), "TutorialButton");
    m.f->backend().TouchDown(0, {5.0f, 5.0f});
    m.f->Step();
    m.f->backend().TouchUp(0, {5.0f, 5.0f});
    m.f->Step();
    EXPECT_FALSE(m.nav->FocusShown());
    EXPECT_FALSE(m.ui->Showing("FocusRing"));
    pad.Down();
    EXPECT_TRUE(m.nav->FocusShown());
    EXPECT_EQ(m.Focus(), "TutorialButton");
}

// In play the controller's B is the left note and never a pause; Start and Back pause, in the
// tutorial as well, and a popup holds the game until its button is pressed.
TEST(MenuByKeys, TheControllersBIsANoteInPlayAndStartPausesEverywhere) {
    Menus m;
    Pad pad{true, m.f->headless()};
    pad.Press();
    ASSERT_TRUE(m.Until([&] { return m.Mode() == GameManager::InGameMode::NORMAL_GAME; }, 10));
    m.f->game().SetNoteMode();
    m.f->Step();
    ASSERT_EQ(m.Mode(), GameManager::InGameMode::NOTE_GAME);
    for (int i = 0; i < 3; ++i) {
        pad.Back();
    }
    EXPECT_FALSE(m.ui->Showing("PausePanel"));
    EXPECT_EQ(m.f->engine().GetTime().timeScale, 1.0f);
    EXPECT_EQ(m.f->ui().OpenPanels(), 0u);
    pad.Button(ControllerButton::View);
    EXPECT_TRUE(m.ui->Showing("PausePanel"));
    pad.Back();
    EXPECT_FALSE(m.ui->Showing("PausePanel")) << "B goes back while a panel is in front";

    // The tutorial: Start pauses it and its panel leaves it.
    Menus t;
    Pad tpad{true, t.f->headless()};
    tpad.Right();
    tpad.Right();
    ASSERT_EQ(t.Focus(), "TutorialButton");
    tpad.Press();
    ASSERT_EQ(t.Mode(), GameManager::InGameMode::TUTORIAL);
    tpad.Button(ControllerButton::Menu);
    ASSERT_TRUE(t.ui->Showing("TutorialPausePanel"));
    EXPECT_EQ(t.Focus(), "ResumeButton");
    tpad.Down();
    EXPECT_EQ(t.Focus(), "ExitTutorialButton");
    tpad.Press();
    EXPECT_TRUE(t.ui->Showing("MainMenu"));

    // A popup in play is not paused over; its button answers it.
    int answered = 0;
    t.f->ui().StartTutorial();
    t.f->Step();
    t.f->ui().OpenPopup("a question", [&] { ++answered; });
    t.f->Step();
    tpad.Button(ControllerButton::Menu);
    tpad.Back();
    EXPECT_FALSE(t.ui->Showing("TutorialPausePanel"));
    EXPECT_TRUE(t.f->ui().PopupOn());
    tpad.Press();
    tpad.Press();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(t.f->ui().PopupOn());
}

// With the revive affordable and a video ready, the card's focus starts on the jelly revive;
// the video is one step to the right, and a press on the revive plays on.
TEST(MenuByKeys, TheGameOverFocusStartsOnTheReviveWhenItCanBePaid) {
    Menus m(100000);
    m.f->ui().isAdsReady = [] { return true; };
    int videos = 0;
    m.f->ui().showAdvertisement = [&] { ++videos; };
    Pad pad{true, m.f->headless()};
    pad.Press();
    ASSERT_TRUE(m.Until([&] { return m.Mode() == GameManager::InGameMode::NORMAL_GAME; }, 10));
    ASSERT_TRUE(m.Until([&] { return m.f->ui().GameOverPanelOn(); }));
    m.f->Step();
    ASSERT_TRUE(m.f->ui().JellyRetryEnabled());
    EXPECT_EQ(m.Focus(), "JellyRetryButton");
    pad.Right();
    EXPECT_EQ(m.Focus(), "AdsRetryButton") << "along the row, not down to Restart";
    pad.Press();
    EXPECT_EQ(videos, 1);
    pad.Left();
    EXPECT_EQ(m.Focus(), "JellyRetryButton");
    pad.Press();
    EXPECT_FALSE(m.f->game().isGameOver);
    EXPECT_FALSE(m.f->ui().GameOverPanelOn());
}
