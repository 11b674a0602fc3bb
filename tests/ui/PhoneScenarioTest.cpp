#include <gtest/gtest.h>

#include <functional>

#include "UiDriver.h"
#include "input/InputManager.h"
#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "support/GameFixture.h"

using wr::GameFixture;
using Mode = GameManager::InGameMode;

namespace {

// The real scene played by touch, as on a phone.
struct Phone {
    wr::MemoryPreferenceStore prefs;
    GameFixture f{GameFixture::TutorialDone(prefs), Options()};
    wrtest::UiDriver ui{f.headless()};
    NoteChecker& checker = *f.game().noteChecker.Get();

    Phone() { f.Step(); }

    static SceneBuilder::Options Options() {
        SceneBuilder::Options options;
        options.inputType = InputManager::InputType::MobileTouch;
        return options;
    }

    // A finger down and up again before the next frame: the quickest tap there is.
    void QuickTap(wr::Vec2 at, int finger = 7) {
        f.backend().TouchDown(finger, at);
        f.backend().TouchUp(finger, at);
        f.Step();
    }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            f.Step();
        }
        return done();
    }

    // Into note mode as a caught note item starts it, with `count` notes.
    void EnterNoteMode(int count) {
        f.StartStage();
        f.game().SetNoteMode();
        checker.AllClearNoteObject();
        checker.SetNoteGameMode(count);
        f.Step();
    }

    NoteObject* Slot(NoteObject::Direction side) const {
        return side == NoteObject::Direction::Left ? checker.LeftObject() : checker.RightObject();
    }
    // Waits for the next note in the zone and taps its half of the screen in one frame.
    // Returns whether it paid.
    bool QuickTapNextNote() {
        if (!StepUntil([this] {
                return !checker.IsPenaltyTime() && (Slot(NoteObject::Direction::Left) != nullptr ||
                                                    Slot(NoteObject::Direction::Right) != nullptr);
            })) {
            return false;
        }
        const bool left = Slot(NoteObject::Direction::Left) != nullptr;
        const wr::Screen& screen = f.engine().GetScreen();
        const float w = static_cast<float>(screen.width);
        const float h = static_cast<float>(screen.height);
        const int before = f.game().Jelly();
        QuickTap({left ? w * 0.2f : w * 0.8f, h * 0.5f});
        return f.game().Jelly() == before + 1;
    }
};

}  // namespace

// Every press counts, even one whose finger is up again before the frame that reads it.
TEST(QuickTaps, ATapShorterThanAFrameIsStillAPress) {
    {
        SCOPED_TRACE("a menu button");
        Phone p;
        ASSERT_TRUE(p.ui.Showing("MainMenu"));
        p.QuickTap(p.ui.CenterOf("MainMenu/StartButton"));
        p.f.Step(2);
        EXPECT_FALSE(p.ui.Showing("MainMenu"));
        EXPECT_EQ(p.f.Mode(), Mode::NORMAL_GAME);
    }
    {
        SCOPED_TRACE("the note buttons");
        Phone p;
        p.EnterNoteMode(4);
        for (int note = 0; note < 3; ++note) {
            EXPECT_TRUE(p.QuickTapNextNote()) << "note " << note;
        }
    }
    {
        SCOPED_TRACE("the stage-ready panel");
        Phone p;
        p.EnterNoteMode(2);
        p.f.game().GotoNextStage();
        p.f.Step();
        ASSERT_EQ(p.f.Mode(), Mode::PAUSE);
        ASSERT_TRUE(p.ui.Showing("ReadyPanel"));
        p.QuickTap({640.0f, 300.0f});
        p.f.Step();
        EXPECT_FALSE(p.ui.Showing("ReadyPanel"));
        EXPECT_EQ(p.f.Mode(), Mode::NORMAL_GAME);
    }
    {
        SCOPED_TRACE("the pause button is not the play field");
        Phone p;
        p.EnterNoteMode(2);
        p.f.game().GotoNextStage();
        p.f.Step();
        p.QuickTap(p.ui.CenterOf("PauseButton"));
        p.f.Step();
        EXPECT_EQ(p.f.Mode(), Mode::PAUSE) << "a quick tap on the UI does not start the stage";
    }
}

// Turning the phone or resizing the window mid-interlude moves the middle of the screen with it.
TEST(QuickTaps, TheNoteTapAreasFollowAResizeAndARotationMidInterlude) {
    Phone p;
    p.EnterNoteMode(8);
    ASSERT_TRUE(p.QuickTapNextNote());
    p.f.backend().SetScreenSize(844, 390);  // a phone's window, sideways
    p.f.Step();
    EXPECT_TRUE(p.QuickTapNextNote()) << "after a resize";
    EXPECT_TRUE(p.QuickTapNextNote());
    p.f.backend().SetScreenSize(390, 844);  // turned upright
    p.f.Step();
    EXPECT_TRUE(p.QuickTapNextNote()) << "after a rotation";
    p.f.backend().SetScreenSize(844, 390);  // and back
    p.f.backend().SetSafeArea({47.0f, 21.0f, 750.0f, 369.0f});
    p.f.Step();
    EXPECT_TRUE(p.QuickTapNextNote()) << "after a new safe area";
    const wr::Rect left = p.ui.RectOf("TouchButtons/NoteButtonLeft");
    const wr::Rect right = p.ui.RectOf("TouchButtons/NoteButtonRight");
    EXPECT_EQ(left, (wr::Rect{0.0f, 0.0f, 422.0f, 390.0f}));
    EXPECT_EQ(right, (wr::Rect{422.0f, 0.0f, 422.0f, 390.0f}));
}

// A note hit buzzes briefly, the cat's death by an enemy longer; the switch in the settings
// stops both and is kept like the sound switches.
TEST(Haptics, ANoteHitAndAnEnemyHitBuzzUnlessTheSwitchIsOff) {
    Phone p;
    wr::HeadlessBackend& device = p.f.backend();
    p.EnterNoteMode(4);
    ASSERT_TRUE(p.QuickTapNextNote());
    EXPECT_EQ(device.vibrations, 1);
    EXPECT_FLOAT_EQ(device.lastVibrationSeconds, GameManager::kNoteHitVibration);

    Phone run;
    run.f.StartStage();
    ASSERT_TRUE(run.StepUntil([&] { return run.f.game().isGameOver; }, 60 * 120));
    run.f.Step();
    EXPECT_EQ(run.f.backend().vibrations, 1) << "one buzz for the hit, none for the game over";
    EXPECT_FLOAT_EQ(run.f.backend().lastVibrationSeconds, GameManager::kEnemyHitVibration);
    EXPECT_GT(GameManager::kEnemyHitVibration, GameManager::kNoteHitVibration * 5.0f);

    // Off in the settings: stored, and nothing buzzes any more.
    Phone quiet;
    quiet.ui.Tap("MainMenu/SettingsButton");
    ASSERT_TRUE(quiet.ui.Showing("SettingsPanel/Box/VibrationToggle"));
    quiet.ui.Tap("SettingsPanel/Box/VibrationToggle");
    EXPECT_FALSE(quiet.f.game().IsVibrationOn());
    EXPECT_EQ(quiet.prefs.GetInt(GameManager::kKeyVibration, -1), 0);
    quiet.ui.Tap("SettingsPanel/Box/CloseButton");
    const int before = quiet.f.backend().vibrations;
    quiet.EnterNoteMode(4);
    ASSERT_TRUE(quiet.QuickTapNextNote());
    EXPECT_EQ(quiet.f.backend().vibrations, before) << "switched off";

    // A relaunch on the same store keeps it off; switching it on again buzzes once to show it.
    wr::GameFixture again(&quiet.prefs, Phone::Options());
    again.Step();
    EXPECT_FALSE(again.game().IsVibrationOn());
    wrtest::UiDriver ui(again.headless());
    ui.Tap("MainMenu/SettingsButton");
    ui.Tap("SettingsPanel/Box/VibrationToggle");
    EXPECT_TRUE(again.game().IsVibrationOn());
    EXPECT_EQ(again.prefs().GetInt(GameManager::kKeyVibration, -1), 1);
    EXPECT_EQ(again.backend().vibrations, 1);
}
