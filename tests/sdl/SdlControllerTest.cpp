/*
 * Plugs a software-made controller into the running game and checks that steering, pausing and the
 * choice of input source follow it. A test sets the pad's stick or buttons, then steps the fixture
 * so that the backend and the game take up the change. The pad is made after the fixture and gone
 * before it, so it is closed and detached while the backend still stands.
 */
#include <gtest/gtest.h>

#include "app/WindowRun.h"
#include "input/InputManager.h"
#include "sdl/SdlGameFixture.h"

using wr::SdlGameFixture;
using Mode = GameManager::InGameMode;

namespace {

// A game controller of SDL's standard layout that only exists in software.
class VirtualPad {
public:
    // SDL returns a negative index when it cannot attach the pad. The joystick is then not opened,
    // so Ok() is false for a failed attach and a failed open alike.
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With SDL's own counts, the enumerators given to Axis and Button serve directly as
        // joystick axis and button numbers.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Whisker Rain test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) {
            joystick_ = SDL_JoystickOpen(index_);
        }
    }
    ~VirtualPad() {
        // The handle is closed before its device is detached.
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
        }
        if (index_ >= 0) {
            SDL_JoystickDetachVirtual(index_);
        }
    }
    // A copy would close and detach the same joystick twice.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Ok() const { return joystick_ != nullptr; }
    int Index() const { return index_; }
    // The value holds until it is set again, so one call keeps the stick pushed over many frames.
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace

// Plugged in during play, the pad takes over from the keyboard; its left stick steers the cat.
TEST(SdlController, APluggedInPadIsTheInputSourceAndItsStickSteersTheCat) {
    // Declared before the fixture, which is handed its address, so that it outlives the fixture.
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(SdlGameFixture::Offscreen(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    ASSERT_TRUE(f.StartStage());
    EXPECT_EQ(f.engine().Input().LastDevice(), wr::InputDevice::Touch)
        << "the mouse that pressed start counts as a finger";

    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(pad.Index())) << "the standard layout";
    f.Step(2);
    ASSERT_TRUE(f.backend().Devices().ControllerConnected()) << "hot-plugged";

    const float start = f.CatX();
    // Full deflection for 30 frames is half a second at the fixture's 60 a second.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    f.Step(30);
    EXPECT_EQ(InputManager::Instance()->inputType, InputManager::InputType::Controller)
        << "the stick moved: the pad is the source";
    const float right = f.CatX();
    EXPECT_GT(right, start + 0.5f) << "stick right runs right";
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    f.Step(30);
    EXPECT_LT(f.CatX(), right - 0.5f) << "stick left runs left";
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // The cat gets 40 frames to slow down; the 10 after them may move it by no more than 0.01.
    f.Step(40);
    const float centred = f.CatX();
    f.Step(10);
    EXPECT_NEAR(f.CatX(), centred, 0.01f) << "a centred stick lets the cat come to a stop";

    // Start pauses as the back key does, and resumes.
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    // Two frames down and two up make the next press a new one, not the first still held.
    f.Step(2);
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    f.Step(2);
    EXPECT_TRUE(f.drive().Showing("PausePanel"));
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    f.Step(2);
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    f.Step(2);
    EXPECT_FALSE(f.drive().Showing("PausePanel"));

    SdlGameFixture::PushKey(SDLK_a, true);
    f.Step(2);
    EXPECT_EQ(InputManager::Instance()->inputType, InputManager::InputType::MouseAndKeyboard)
        << "a key press hands back to the keyboard";
    SdlGameFixture::PushKey(SDLK_a, false);
}

// Unplugged while held, the pad lets go of everything, so the cat does not run on by itself.
TEST(SdlController, UnpluggingThePadReleasesItsStick) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(SdlGameFixture::Offscreen(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    // Held by pointer so that the test can unplug the pad before its scope ends.
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->Ok()) << SDL_GetError();
    f.Step(2);
    ASSERT_TRUE(f.backend().Devices().ControllerConnected());
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    f.Step(2);
    // Shows that the push arrived; without it the zero after unplugging would prove nothing.
    EXPECT_GT(f.engine().Input().GetAxis(wr::ControllerAxis::LeftX), 0.9f);
    // The stick is still fully right here and the test never centres it, so the zero below comes
    // from the unplugging.
    pad.reset();
    f.Step(3);
    EXPECT_FALSE(f.backend().Devices().ControllerConnected());
    EXPECT_EQ(f.engine().Input().GetAxis(wr::ControllerAxis::LeftX), 0.0f);
}
