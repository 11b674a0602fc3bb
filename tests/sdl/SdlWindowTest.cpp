/*
 * Runs the game in a window and plays it with synthetic mouse, key and window events, then checks
 * what reached the input layer, the game mode, the panels and the cat's position. A pushed event
 * is followed by a Step before its effect is read, because the frame is what takes it in. Each
 * test builds its own preference store and then a fixture on that store, so no progress or input
 * state is carried over through them. Keys stay down from the pushed press until the pushed
 * release, which is how a run of several frames is made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "input/InputManager.h"
#include "platform/storage/FilePreferenceStore.h"
#include "sdl/SdlGameFixture.h"
#include "sdl/XWindowTest.h"
#include "support/ScratchFolder.h"

using wr::SdlGameFixture;
using Mode = GameManager::InGameMode;

namespace {

class SdlWindow : public wr::XWindowTest {};

TEST_F(SdlWindow, ScriptedClicksAndKeysReachTheMenuAndSteerTheCatInAStage) {
    // Declared before the fixture, which is given its address: locals are destroyed in reverse
    // order, so the store outlives the game that uses it.
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(Window(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    ASSERT_TRUE(f.StepUntil([&] { return f.Mode() == Mode::MENU; }));
    EXPECT_EQ(f.engine().GetScreen().width, 1280);
    EXPECT_EQ(f.engine().GetScreen().height, 720);

    // The mouse stands in for a finger: its press reaches the game at the same pixel, with
    // the origin at the bottom left.
    f.drive().PushMouse(100, 50, true);
    f.Step();
    ASSERT_EQ(f.engine().Input().TouchCount(), 1);
    EXPECT_FLOAT_EQ(f.engine().Input().GetTouch(0).position.x, 100.0f);
    // The press was 50 pixels below the top of a 720 pixel high window, so from the bottom it is
    // 720 - 50 = 670.
    EXPECT_FLOAT_EQ(f.engine().Input().GetTouch(0).position.y, 670.0f);
    f.drive().PushMouse(100, 50, false);
    f.Step();
    EXPECT_EQ(f.engine().Input().TouchCount(), 0);

    ASSERT_TRUE(f.drive().ClickOn("MainMenu/StartButton"));
    ASSERT_TRUE(f.StepUntil([&] { return f.Mode() == Mode::NORMAL_GAME; }, 10));
    const float start = f.CatX();
    SdlGameFixture::PushKey(SDLK_d, true);
    f.Step(30);
    const float right = f.CatX();
    EXPECT_GT(right, start + 0.5f) << "D runs right";
    // D's release and A's press go in before the same Step, so no frame is run between them with
    // neither key down.
    SdlGameFixture::PushKey(SDLK_d, false);
    SdlGameFixture::PushKey(SDLK_a, true);
    f.Step(30);
    EXPECT_LT(f.CatX(), right - 0.5f) << "A runs left";
    SdlGameFixture::PushKey(SDLK_a, false);
    // The cat may still slide after the release, so 40 frames pass before its resting place is
    // noted and 10 more show that it holds.
    f.Step(40);
    const float stopped = f.CatX();
    f.Step(10);
    EXPECT_NEAR(f.CatX(), stopped, 0.01f) << "let go, the cat comes to a stop";

    // The next stage waits behind its panel for a tap on the field, which the mouse gives.
    f.game().SetNoteMode();
    f.Step();
    f.game().GotoNextStage();
    ASSERT_TRUE(f.StepUntil([&] { return f.ui().ReadyPanelOn(); }, 10));
    // No event is pushed during these frames, so a panel that closed by itself would show up as a
    // changed mode.
    f.Step(30);
    EXPECT_EQ(f.Mode(), Mode::PAUSE) << "a key or no input does not start it";
    f.drive().ClickAt(640, 500);
    ASSERT_TRUE(f.StepUntil([&] { return f.Mode() == Mode::NORMAL_GAME; }, 10));
    EXPECT_FALSE(f.ui().ReadyPanelOn());
    EXPECT_EQ(f.game().currentStage, 2);
}

TEST_F(SdlWindow, LosingFocusPausesTheGameHoldsTheKeysAndWritesThePreferenceFile) {
    wr::ScratchFolder dir;
    const auto file = dir / "prefs.txt";
    wr::FilePreferenceStore prefs(file);
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(Window(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    ASSERT_TRUE(f.StartStage());
    SdlGameFixture::PushKey(SDLK_d, true);
    f.Step(5);
    // Proves the key was down first; without this, the check after the focus loss would pass even
    // if D had never arrived.
    ASSERT_TRUE(f.engine().Input().GetKey(wr::KeyCode::D));

    // D's release is never pushed, so only the loss of focus can account for the key reading as
    // up.
    f.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    f.Step();
    EXPECT_TRUE(f.backend().InBackground());
    EXPECT_TRUE(f.drive().Showing("PausePanel")) << "paused as the pause button does";
    EXPECT_EQ(f.engine().GetTime().timeScale, 0.0f);
    EXPECT_FALSE(f.engine().Input().GetKey(wr::KeyCode::D)) << "no key stays held";
    // The store is still alive here, so what is found in the file cannot have been written by its
    // destructor.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("IsTutoralClear"), std::string::npos)
        << "flushed to the disk at once: " << text.str();

    f.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    f.Step(30);
    EXPECT_FALSE(f.backend().InBackground());
    EXPECT_TRUE(f.drive().Showing("PausePanel")) << "the panel waits for the player";
    EXPECT_EQ(f.engine().GetTime().timeScale, 0.0f);
    ASSERT_TRUE(f.drive().ClickOn("PausePanel/Box/ResumeButton"));
    EXPECT_FALSE(f.drive().Showing("PausePanel"));
    // Read before any further Step of the test's own, while the count is still running; the time
    // scale is checked only once it has ended.
    EXPECT_TRUE(f.ui().CountdownRunning()) << "counted back into play";
    EXPECT_TRUE(f.drive().StepUntil([&] { return !f.ui().CountdownRunning(); }));
    EXPECT_EQ(f.engine().GetTime().timeScale, 1.0f);
}

// The 0 key hands the controls to the on-screen ones, for trying them on a desktop. The window
// follows the device used last, and that must not undo the switch: it holds while the keyboard
// goes on being used, until another kind of device is used.
TEST_F(SdlWindow, TheZeroKeySwitchesTheInputSourceUntilAnotherDeviceIsUsed) {
    using Source = InputManager::InputType;
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(Window(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    ASSERT_TRUE(f.StartStage());
    InputManager& input = *InputManager::Instance();
    EXPECT_EQ(input.inputType, Source::MobileTouch) << "the mouse that pressed start";
    SdlGameFixture::PushKey(SDLK_a, true);
    f.Step(2);
    SdlGameFixture::PushKey(SDLK_a, false);
    // These frames also let the cat come to rest after A, so that the position taken below as a
    // baseline is not still changing.
    f.Step(20);
    ASSERT_EQ(input.inputType, Source::MouseAndKeyboard) << "a key press: the keyboard";

    SdlGameFixture::PushKey(SDLK_0, true);
    f.Step();
    SdlGameFixture::PushKey(SDLK_0, false);
    f.Step();
    EXPECT_EQ(input.inputType, Source::MobileTouch) << "0 switches to the on-screen controls";
    // Serves twice: D must leave the cat here while the on-screen controls are in charge, and must
    // move it more than 0.5 to the right of here once the keyboard is followed again.
    const float before = f.CatX();
    SdlGameFixture::PushKey(SDLK_d, true);
    f.Step(30);
    SdlGameFixture::PushKey(SDLK_d, false);
    f.Step(5);
    EXPECT_EQ(input.inputType, Source::MobileTouch) << "more keys do not undo the switch";
    EXPECT_NEAR(f.CatX(), before, 0.01f) << "D does not steer the on-screen controls";

    // Another device (the mouse is a finger), then the keyboard again: it follows once more.
    f.drive().PushMouse(640, 100, true);
    f.Step();
    f.drive().PushMouse(640, 100, false);
    f.Step();
    EXPECT_EQ(input.inputType, Source::MobileTouch);
    SdlGameFixture::PushKey(SDLK_d, true);
    f.Step(30);
    SdlGameFixture::PushKey(SDLK_d, false);
    // No Step follows the release, so the source and position are those left by the 30 frames with
    // D held.
    EXPECT_EQ(input.inputType, Source::MouseAndKeyboard);
    EXPECT_GT(f.CatX(), before + 0.5f) << "D steers again";
}

}  // namespace
