/*
 * Checks what InputManager's axes and buttons report for scripted keyboards, controllers and touch
 * pads. A test sets device state on the headless backend, runs a frame and then reads Value, Held,
 * Down and Up, since a control takes up a device change during a frame and not when it is made.
 * Button edges wait for a fixed step, so Rig reports whether a frame ran one. Touch readings come
 * by another path, from pads registered in the scene, so tests that want them place a TouchPad.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TouchPad.h"
#include "input/InputManager.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"

using wr::ControllerAxis;
using wr::ControllerButton;
using wr::KeyCode;
using wr::LogLevel;
using Source = InputManager::InputType;
using XButton = InputManager::XboxControllerButtons;
using XAxis = InputManager::XboxControllerAxes;
using AxisCode = TouchInput::TouchAxisCode;
using ButtonCode = TouchInput::TouchButtonCode;

namespace {

struct FixedStepCounter : wr::Component {
    // Asks for the fixed-step hook alone, so the count moves only on frames in which a fixed step
    // ran.
    static constexpr Hooks PerFrameHooks() { return {.fixedUpdate = true}; }
    int count = 0;
    void OnFixedUpdate() override { ++count; }
};

// A headless engine with one InputManager placed as the scene builder places it, and a
// counter of fixed steps so that tests can tell which frames ran one.
struct Rig {
    wr::HeadlessEngine h;
    InputManager* input = nullptr;
    FixedStepCounter* fixed = nullptr;

    explicit Rig(Source source = Source::MouseAndKeyboard, double frameSeconds = 1.0 / 60.0) {
        h.backend().frameSeconds = frameSeconds;
        h.scene().BeginBuild();
        input = &h.scene().CreateObject("InputManager").AddComponent<InputManager>();
        input->inputType = source;
        fixed = &h.scene().CreateObject("FixedStepCounter").AddComponent<FixedStepCounter>();
        h.scene().EndBuild();
    }
    wr::HeadlessBackend& dev() { return h.backend(); }
    // One frame; true when it ran a fixed step.
    bool Step() {
        // The two counts are compared rather than tested for a difference of one, because a long
        // frame can run several fixed steps: a frame of 0.1 s spans five steps of 0.02 s and still
        // gives a single true.
        const int before = fixed->count;
        h.Step();
        return fixed->count > before;
    }
};

}  // namespace

// Every source is reduced to -1, 0 or 1, so the size of a deflection is lost: 0.05 on the stick
// and 1e-30 on the touch pad both read 1. ReceivingInput carries what the value cannot: D and A
// together give 0 with input, while no key gives 0 without.
TEST(InputManager, AxesAreThreeValuedForEverySource) {
    struct Case {
        std::string name;
        Source source;
        std::function<void(Rig&, TouchPad&)> press;
        // Chooses the axis that is read afterwards, not the one pushed; the last touch case pushes
        // the vertical axis and expects the horizontal one to stay at 0.
        bool vertical;
        float value;
        bool receiving;
    };
    const std::vector<Case> cases = {
        {"keys: none", Source::MouseAndKeyboard, [](Rig&, TouchPad&) {}, false, 0.0f, false},
        {"keys: D", Source::MouseAndKeyboard,
         [](Rig& r, TouchPad&) { r.dev().PressKey(KeyCode::D); }, false, 1.0f, true},
        {"keys: A", Source::MouseAndKeyboard,
         [](Rig& r, TouchPad&) { r.dev().PressKey(KeyCode::A); }, false, -1.0f, true},
        {"keys: D and A", Source::MouseAndKeyboard,
         [](Rig& r, TouchPad&) {
             r.dev().PressKey(KeyCode::D);
             r.dev().PressKey(KeyCode::A);
         },
         false, 0.0f, true},
        {"keys: W", Source::MouseAndKeyboard,
         [](Rig& r, TouchPad&) { r.dev().PressKey(KeyCode::W); }, true, 1.0f, true},
        {"keys: S", Source::MouseAndKeyboard,
         [](Rig& r, TouchPad&) { r.dev().PressKey(KeyCode::S); }, true, -1.0f, true},
        {"keys: W and S", Source::MouseAndKeyboard,
         [](Rig& r, TouchPad&) {
             r.dev().PressKey(KeyCode::W);
             r.dev().PressKey(KeyCode::S);
         },
         true, 0.0f, true},
        {"keys: arrows do not steer", Source::MouseAndKeyboard,
         [](Rig& r, TouchPad&) { r.dev().PressKey(KeyCode::RightArrow); }, false, 0.0f, false},
        {"stick: centred", Source::Controller, [](Rig&, TouchPad&) {}, false, 0.0f, false},
        {"stick: slight right", Source::Controller,
         [](Rig& r, TouchPad&) { r.dev().SetAxis(ControllerAxis::LeftX, 0.05f); }, false, 1.0f,
         true},
        {"stick: full left", Source::Controller,
         [](Rig& r, TouchPad&) { r.dev().SetAxis(ControllerAxis::LeftX, -1.0f); }, false, -1.0f,
         true},
        {"stick: up", Source::Controller,
         [](Rig& r, TouchPad&) { r.dev().SetAxis(ControllerAxis::LeftY, 0.4f); }, true, 1.0f, true},
        {"stick: right stick does not steer", Source::Controller,
         [](Rig& r, TouchPad&) { r.dev().SetAxis(ControllerAxis::RightX, 1.0f); }, false, 0.0f,
         false},
        {"d-pad: left", Source::Controller,
         [](Rig& r, TouchPad&) {
             r.input->Horizontal.controllerAxis = XAxis::DpadHorizontal;
             r.dev().PressButton(ControllerButton::DPadLeft);
         },
         false, -1.0f, true},
        {"d-pad: left and right cancel on the device", Source::Controller,
         [](Rig& r, TouchPad&) {
             // The two d-pad buttons cancel in the device's own axis, so the manager is handed a
             // plain 0 and reports no input, unlike D and A.
             r.input->Horizontal.controllerAxis = XAxis::DpadHorizontal;
             r.dev().PressButton(ControllerButton::DPadLeft);
             r.dev().PressButton(ControllerButton::DPadRight);
         },
         false, 0.0f, false},
        {"touch: centred", Source::MobileTouch, [](Rig&, TouchPad&) {}, false, 0.0f, false},
        {"touch: just past the dead zone", Source::MobileTouch,
         [](Rig&, TouchPad& p) { p.horizontal = 0.21f; }, false, 1.0f, true},
        {"touch: tiny deflection", Source::MobileTouch,
         [](Rig&, TouchPad& p) { p.horizontal = 1e-30f; }, false, 1.0f, true},
        {"touch: left", Source::MobileTouch, [](Rig&, TouchPad& p) { p.horizontal = -0.7f; }, false,
         -1.0f, true},
        {"touch: down", Source::MobileTouch, [](Rig&, TouchPad& p) { p.vertical = -0.5f; }, true,
         -1.0f, true},
        {"touch: up does not steer", Source::MobileTouch,
         [](Rig&, TouchPad& p) { p.vertical = 1.0f; }, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(c.source);
        auto& pad = TouchPad::Place(r.h.scene(), {ButtonCode::LEFT_BTN, ButtonCode::RIGHT_BTN},
                                    {AxisCode::Horizontal, AxisCode::Vertical});
        c.press(r, pad);
        r.Step();
        const InputManager::InputAxis& axis = c.vertical ? r.input->Vertical : r.input->Horizontal;
        EXPECT_EQ(axis.Value(), c.value);
        EXPECT_EQ(axis.ReceivingInput(), c.receiving);
    }
}

TEST(InputManager, EveryControllerNameReachesItsButtonOrAxisOnTheStandardLayout) {
    const std::vector<std::pair<XButton, ControllerButton>> buttons = {
        {XButton::A, ControllerButton::A},
        {XButton::B, ControllerButton::B},
        {XButton::X, ControllerButton::X},
        {XButton::Y, ControllerButton::Y},
        {XButton::Leftstick, ControllerButton::LeftStick},
        {XButton::Rightstick, ControllerButton::RightStick},
        {XButton::View, ControllerButton::View},
        {XButton::Menu, ControllerButton::Menu},
        {XButton::LeftBumper, ControllerButton::LeftShoulder},
        {XButton::RightBumper, ControllerButton::RightShoulder},
    };
    // Ties the table to the name map: a name added there without a row here stops the test instead
    // of going unchecked.
    ASSERT_EQ(buttons.size(), InputManager::InputButton::k_ButtonsToName.size());
    wr::CapturingLogSink log;
    Rig r(Source::Controller);
    for (const auto& [member, device] : buttons) {
        SCOPED_TRACE(std::string(
            InputManager::InputButton::k_ButtonsToName.at(static_cast<int32_t>(member))));
        r.input->LeftButton.controllerButton = member;
        r.Step();
        EXPECT_FALSE(r.input->LeftButton.Held());
        r.dev().PressButton(device);
        r.Step();
        EXPECT_TRUE(r.input->LeftButton.Held());
        EXPECT_TRUE(r.input->LeftButton.Down());
        r.dev().ReleaseButton(device);
        // Held may outlast the release until a fixed step has run. Two frames of 1/60 s span 0.033
        // s, more than one 0.02 s step, so the old press is gone before the next name is bound.
        r.Step();
        r.Step();
    }

    struct AxisCase {
        XAxis member;
        std::function<void(wr::HeadlessBackend&, bool)> push;  // true: push, false: let go
        // The expected reading, which keeps only the sign of the push: -0.9 on the right stick
        // becomes -1 and 0.2 becomes 1.
        float pushed;
    };
    const auto stick = [](ControllerAxis a, float v) {
        return [a, v](wr::HeadlessBackend& d, bool on) { d.SetAxis(a, on ? v : 0.0f); };
    };
    const auto button = [](ControllerButton b) {
        return [b](wr::HeadlessBackend& d, bool on) { on ? d.PressButton(b) : d.ReleaseButton(b); };
    };
    const std::vector<AxisCase> axes = {
        {XAxis::LeftstickHorizontal, stick(ControllerAxis::LeftX, 0.5f), 1.0f},
        {XAxis::LeftstickVertical, stick(ControllerAxis::LeftY, -0.5f), -1.0f},
        {XAxis::DpadHorizontal, button(ControllerButton::DPadRight), 1.0f},
        {XAxis::DpadVertical, button(ControllerButton::DPadDown), -1.0f},
        {XAxis::RightstickHorizontal, stick(ControllerAxis::RightX, -0.9f), -1.0f},
        {XAxis::RightstickVertical, stick(ControllerAxis::RightY, 0.2f), 1.0f},
        {XAxis::LeftTrigger, stick(ControllerAxis::LeftTrigger, 0.3f), 1.0f},
        {XAxis::RightTrigger, stick(ControllerAxis::RightTrigger, 1.0f), 1.0f},
    };
    ASSERT_EQ(axes.size(), InputManager::InputAxis::k_AxisToName.size());
    for (const AxisCase& c : axes) {
        SCOPED_TRACE(
            std::string(InputManager::InputAxis::k_AxisToName.at(static_cast<int32_t>(c.member))));
        r.input->Horizontal.controllerAxis = c.member;
        r.Step();
        EXPECT_EQ(r.input->Horizontal.Value(), 0.0f);
        c.push(r.dev(), true);
        r.Step();
        EXPECT_EQ(r.input->Horizontal.Value(), c.pushed);
        c.push(r.dev(), false);
        r.Step();
    }
    // A name absent from the layout would be logged as an error, as the next test shows, so a
    // count of 0 means each lookup succeeded.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A control whose binding cannot be resolved must fall back to neutral and keep quiet after its
// first report. Each case starts from a working press, then breaks the binding while the devices
// stay pushed, so a stale reading would show.
TEST(InputManager, AnUnreadableControllerBindingReadsReleasedAndIsReportedOnce) {
    struct Case {
        std::string name;
        std::function<void(Rig&)> spoil;
        const char* report;
        // One report for each broken control: binding to None spoils one button and one axis,
        // which makes 2, while an empty layout spoils both buttons and both axes, which makes 4.
        int reports;
    };
    const std::vector<Case> cases = {
        {"bound to None",
         [](Rig& r) {
             r.input->LeftButton.controllerButton = XButton::None;
             r.input->Horizontal.controllerAxis = XAxis::None;
         },
         "has no name", 2},
        {"name missing from the layout", [](Rig& r) { r.h.engine().Input().Controllers().Clear(); },
         "Controller layout has no", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(Source::Controller);
        r.dev().PressButton(ControllerButton::B);
        r.dev().SetAxis(ControllerAxis::LeftX, 1.0f);
        r.Step();
        ASSERT_TRUE(r.input->LeftButton.Held());
        ASSERT_EQ(r.input->Horizontal.Value(), 1.0f);

        wr::CapturingLogSink log;
        c.spoil(r);
        // Five frames give repeated reports a chance to show: one per frame would make 10 lines in
        // the first case instead of 2.
        for (int i = 0; i < 5; ++i) {
            r.Step();
        }
        EXPECT_FALSE(r.input->LeftButton.Held()) << "an old press must not stick";
        EXPECT_FALSE(r.input->LeftButton.Down());
        EXPECT_EQ(r.input->Horizontal.Value(), 0.0f);
        EXPECT_FALSE(r.input->Horizontal.ReceivingInput());
        EXPECT_EQ(log.Count(LogLevel::Error, c.report), c.reports) << "one line per control";
        EXPECT_EQ(log.Count(LogLevel::Error), c.reports);
    }
}

// Down lasts from the press until the first later frame that ran a fixed step (just the press
// frame when every frame runs one); Held and Up likewise around the release.
TEST(InputManager, ButtonEdgesAreHeldOverUntilAFixedStepHasRun) {
    struct Frame {
        bool fixed, down, held, up;
    };
    // At the shortest frame, 1/240 s, the 12 frames between press and release span 0.05 s, more
    // than two fixed steps of 0.02 s, so the down edge is over before the release.
    const int pressAt = 5;
    const int releaseAt = 17;
    for (const double frameSeconds :
         {1.0 / 240.0, 1.0 / 120.0, 1.0 / 60.0, 1.0 / 50.0, 1.0 / 30.0, 1.0 / 10.0}) {
        SCOPED_TRACE("frame of " + std::to_string(frameSeconds) + " s");
        Rig r(Source::MouseAndKeyboard, frameSeconds);
        std::vector<Frame> frames;
        for (int f = 0; f < 40; ++f) {
            if (f == pressAt) {
                r.dev().PressKey(KeyCode::LeftArrow);
            }
            if (f == releaseAt) {
                r.dev().ReleaseKey(KeyCode::LeftArrow);
            }
            const bool fixed = r.Step();
            const auto& b = r.input->LeftButton;
            frames.push_back({fixed, b.Down(), b.Held(), b.Up()});
        }
        // The first frame after `edge` that ran a fixed step; `edge` itself counts for a flag
        // whose fresh reading is false there (Held on the release frame).
        const auto clearedAt = [&](int edge, bool edgeFrameCounts) {
            // Say fixed steps ran on frames 4, 9, 14 and 19. A press on 5 starts the search at 6
            // and gets 9, so Down is expected on 5 to 8. A release on 17 gets 19, so Held and Up
            // are expected through 18. If no step follows, the result is frames.size() and the
            // flag is expected to the end.
            int f = edgeFrameCounts ? edge : edge + 1;
            while (f < static_cast<int>(frames.size()) &&
                   !frames[static_cast<std::size_t>(f)].fixed) {
                ++f;
            }
            return f;
        };
        int downFrames = 0;
        for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const Frame& got = frames[static_cast<std::size_t>(f)];
            EXPECT_EQ(got.down, f >= pressAt && f < clearedAt(pressAt, false));
            // The release frame counts here: if it ran a fixed step, Held ends on it, otherwise
            // Held stays true beside Up until the next step.
            EXPECT_EQ(got.held, f >= pressAt && (f < releaseAt || f < clearedAt(releaseAt, true)));
            EXPECT_EQ(got.up, f >= releaseAt && f < clearedAt(releaseAt, false));
            downFrames += got.down ? 1 : 0;
        }
        // The 1/60 s case meets neither condition: a frame of 0.0167 s is a little shorter than
        // the 0.02 s step, so an edge may last one frame or two depending on where the step falls.
        if (frameSeconds >= 0.02) {
            EXPECT_EQ(downFrames, 1) << "below the fixed-step rate an edge lasts one frame";
        } else if (frameSeconds < 0.01) {
            EXPECT_GT(downFrames, 1) << "above it, an edge waits for the next fixed step";
        }
    }
}

// With time stopped no fixed step comes, so an edge that waited for one would stay set for the
// whole pause. Frames of 1/240 s are used because at normal speed edges there do last several
// frames, which makes the difference visible.
TEST(InputManager, AtTimeScaleZeroEdgesLastExactlyTheFramesTheyHappenOn) {
    Rig r(Source::MouseAndKeyboard, 1.0 / 240.0);
    r.h.time().timeScale = 0.0f;
    std::vector<int> down, held, up;
    for (int f = 0; f < 20; ++f) {
        if (f == 2) {
            r.dev().PressKey(KeyCode::RightArrow);
        }
        if (f == 6) {
            r.dev().ReleaseKey(KeyCode::RightArrow);
        }
        EXPECT_FALSE(r.Step()) << "no fixed step runs at time scale 0";
        const auto& b = r.input->RightButton;
        if (b.Down()) {
            down.push_back(f);
        }
        if (b.Held()) {
            held.push_back(f);
        }
        if (b.Up()) {
            up.push_back(f);
        }
    }
    EXPECT_EQ(down, (std::vector<int>{2}));
    EXPECT_EQ(held, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(up, (std::vector<int>{6}));

    // An edge held over when the pause begins ends with the first paused frame.
    Rig s(Source::MouseAndKeyboard, 1.0 / 240.0);
    s.dev().PressKey(KeyCode::RightArrow);
    // One frame of 0.0042 s is too short for a fixed step, so the down edge is still waiting when
    // the time scale drops to 0.
    s.Step();
    ASSERT_TRUE(s.input->RightButton.Down());
    s.h.time().timeScale = 0.0f;
    s.Step();
    EXPECT_FALSE(s.input->RightButton.Down());
    EXPECT_TRUE(s.input->RightButton.Held());
}

// Resetting has to work from two different states: the left button is held with its down edge
// over, the right one has just gone down. Both must end in the same single Up, visible before any
// further frame, and then ignore the devices until GainControl.
TEST(InputManager, ReleaseWithResetClosesThePressAndFreezesEverythingUntilGain) {
    Rig r;
    r.dev().PressKey(KeyCode::D);
    r.dev().PressKey(KeyCode::LeftArrow);
    for (int i = 0; i < 6; ++i) {
        r.Step();
    }
    ASSERT_TRUE(r.input->LeftButton.Held());
    ASSERT_FALSE(r.input->LeftButton.Down()) << "held for a while, its down edge is over";
    r.dev().PressKey(KeyCode::RightArrow);
    r.Step();
    ASSERT_TRUE(r.input->RightButton.Down());

    r.input->ReleaseControl(true);
    for (const auto* b : {&r.input->LeftButton, &r.input->RightButton}) {
        EXPECT_FALSE(b->Down());
        EXPECT_FALSE(b->Held());
        EXPECT_TRUE(b->Up()) << "one closing edge, at once";
    }
    EXPECT_EQ(r.input->Horizontal.Value(), 0.0f);
    EXPECT_FALSE(r.input->Horizontal.ReceivingInput());

    // The closing edge is cleared even though control is released; without that, Up would stay set
    // for the whole freeze.
    r.Step();
    EXPECT_FALSE(r.input->LeftButton.Up());
    EXPECT_FALSE(r.input->RightButton.Up());

    // Nothing the devices do reaches the controls now.
    r.dev().ReleaseKey(KeyCode::D);
    r.dev().PressKey(KeyCode::A);
    r.dev().ReleaseKey(KeyCode::LeftArrow);
    r.dev().ReleaseKey(KeyCode::RightArrow);
    r.Step();
    r.dev().PressKey(KeyCode::RightArrow);
    for (int i = 0; i < 3; ++i) {
        r.Step();
        EXPECT_EQ(r.input->Horizontal.Value(), 0.0f);
        EXPECT_FALSE(r.input->Horizontal.ReceivingInput());
        for (const auto* b : {&r.input->LeftButton, &r.input->RightButton}) {
            EXPECT_FALSE(b->Down() || b->Held() || b->Up());
        }
    }

    r.input->GainControl();
    EXPECT_EQ(r.input->Horizontal.Value(), 0.0f) << "gaining control changes no value";
    r.Step();
    EXPECT_EQ(r.input->Horizontal.Value(), -1.0f);
    EXPECT_TRUE(r.input->RightButton.Held());
}

// Without a reset the controls freeze as they stand, edges included. The devices are changed right
// after the release to show that none of it comes through until GainControl.
TEST(InputManager, ReleaseWithoutResetKeepsTheLastReading) {
    Rig r;
    r.dev().PressKey(KeyCode::D);
    r.dev().PressKey(KeyCode::LeftArrow);
    r.Step();
    ASSERT_TRUE(r.input->LeftButton.Down());

    r.input->ReleaseControl(false);
    r.dev().ReleaseKey(KeyCode::D);
    r.dev().PressKey(KeyCode::A);
    r.dev().ReleaseKey(KeyCode::LeftArrow);
    // Four frames span 0.067 s, in which fixed steps run and would normally end the down edge; it
    // staying true shows that the clearing is frozen too.
    for (int i = 0; i < 4; ++i) {
        r.Step();
        EXPECT_EQ(r.input->Horizontal.Value(), 1.0f);
        EXPECT_TRUE(r.input->Horizontal.ReceivingInput());
        EXPECT_TRUE(r.input->LeftButton.Down());
        EXPECT_TRUE(r.input->LeftButton.Held());
        EXPECT_FALSE(r.input->LeftButton.Up());
    }

    r.input->GainControl();
    r.Step();
    EXPECT_EQ(r.input->Horizontal.Value(), -1.0f);
    EXPECT_FALSE(r.input->LeftButton.Held());
}

// The three frames together last 0.0125 s, so no fixed step ends the down edge in between. Down
// being false after Enable therefore comes from Disable having dropped the edge, while Held
// returns because the key is still down.
TEST(InputManager, ADisabledControlReadsNeutralAndComesBackLive) {
    Rig r(Source::MouseAndKeyboard, 1.0 / 240.0);  // frames 1 to 4 run no fixed step
    r.dev().PressKey(KeyCode::D);
    r.dev().PressKey(KeyCode::LeftArrow);
    ASSERT_FALSE(r.Step());
    ASSERT_TRUE(r.input->LeftButton.Down());

    r.input->Horizontal.Disable();
    r.input->LeftButton.Disable();
    ASSERT_FALSE(r.Step());
    EXPECT_FALSE(r.input->Horizontal.Enabled());
    EXPECT_EQ(r.input->Horizontal.Value(), 0.0f);
    EXPECT_FALSE(r.input->LeftButton.Down() || r.input->LeftButton.Held() ||
                 r.input->LeftButton.Up());

    r.input->Horizontal.Enable();
    r.input->LeftButton.Enable();
    ASSERT_FALSE(r.Step());
    EXPECT_EQ(r.input->Horizontal.Value(), 1.0f);
    EXPECT_TRUE(r.input->LeftButton.Held());
    EXPECT_FALSE(r.input->LeftButton.Down()) << "the press from before is not reported again";
}

// The three sources are set to different horizontal values, 0 on the stick, 1 from D and -0.5 on
// the pad, so the reading tells which source was used. The key switches after the controls have
// been read, which is why each change shows up in the value one frame later than in inputType.
TEST(InputManager, TheZeroKeySwitchesTheSourceFromTheNextRead) {
    Rig r(Source::Controller);
    auto& pad = TouchPad::Place(r.h.scene(), {ButtonCode::LEFT_BTN, ButtonCode::RIGHT_BTN},
                                {AxisCode::Horizontal, AxisCode::Vertical});
    pad.horizontal = -0.5f;
    r.dev().SetAxis(ControllerAxis::LeftX, 0.0f);
    r.dev().PressKey(KeyCode::D);
    r.dev().PressKey(KeyCode::Alpha0);
    r.Step();
    EXPECT_EQ(r.input->inputType, Source::MouseAndKeyboard);
    EXPECT_EQ(r.input->Horizontal.Value(), 0.0f) << "this frame still read the controller";
    r.Step();
    EXPECT_EQ(r.input->inputType, Source::MouseAndKeyboard) << "a held 0 key switches once";
    EXPECT_EQ(r.input->Horizontal.Value(), 1.0f);

    r.dev().ReleaseKey(KeyCode::Alpha0);
    r.Step();
    r.dev().PressKey(KeyCode::Alpha0);
    r.Step();
    EXPECT_EQ(r.input->inputType, Source::MobileTouch);
    EXPECT_EQ(r.input->Horizontal.Value(), 1.0f);
    r.Step();
    EXPECT_EQ(r.input->Horizontal.Value(), -1.0f);

    r.dev().ReleaseKey(KeyCode::Alpha0);
    r.Step();
    r.dev().PressKey(KeyCode::Alpha0);
    r.Step();
    EXPECT_EQ(r.input->inputType, Source::MouseAndKeyboard);
}

// Each backend notes the kind of device used last; a following manager takes the source from
// it on a change of kind only, so a source the 0 key chose holds while the keyboard goes on.
TEST(InputManager, AFollowingManagerTakesTheSourceFromTheDeviceUsedLast) {
    Rig r(Source::MouseAndKeyboard);
    r.input->followDevice = true;
    // device is the kind the engine notes as last used and source is what the manager makes of it;
    // they part after the 0 key, where the device stays Keyboard and the source becomes
    // MobileTouch.
    struct Case {
        const char* used;
        std::function<void(wr::HeadlessBackend&)> act;
        wr::InputDevice device;
        Source source;
    };
    // The rows run in order on one Rig and release nothing, so each starts from what the earlier
    // ones left. The light stick push follows the finger for that reason: 0.3 is too small to
    // count as use, so the device must still be Touch. A mouse press counts as Touch as well.
    const Case cases[] = {
        {"a finger",
         [](auto& d) {
             d.TouchDown(0, {10.0f, 10.0f});
         },
         wr::InputDevice::Touch, Source::MobileTouch},
        {"a stick resting near the middle", [](auto& d) { d.SetAxis(ControllerAxis::LeftX, 0.3f); },
         wr::InputDevice::Touch, Source::MobileTouch},
        {"a key", [](auto& d) { d.PressKey(KeyCode::A); }, wr::InputDevice::Keyboard,
         Source::MouseAndKeyboard},
        {"a stick pushed", [](auto& d) { d.SetAxis(ControllerAxis::LeftX, -0.9f); },
         wr::InputDevice::Controller, Source::Controller},
        {"the mouse",
         [](auto& d) {
             d.MouseDown({5.0f, 5.0f});
         },
         wr::InputDevice::Touch, Source::MobileTouch},
        {"a pad button", [](auto& d) { d.PressButton(ControllerButton::A); },
         wr::InputDevice::Controller, Source::Controller},
        {"a key again", [](auto& d) { d.PressKey(KeyCode::S); }, wr::InputDevice::Keyboard,
         Source::MouseAndKeyboard},
        {"the 0 key", [](auto& d) { d.PressKey(KeyCode::Alpha0); }, wr::InputDevice::Keyboard,
         Source::MobileTouch},
        {"more keys", [](auto& d) { d.PressKey(KeyCode::D); }, wr::InputDevice::Keyboard,
         Source::MobileTouch},
        {"a pad button again", [](auto& d) { d.PressButton(ControllerButton::B); },
         wr::InputDevice::Controller, Source::Controller},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        c.act(r.dev());
        r.Step();
        r.Step();
        EXPECT_EQ(r.h.engine().Input().LastDevice(), c.device);
        EXPECT_EQ(r.input->inputType, c.source);
    }

    Rig fixed(Source::Controller);
    fixed.dev().PressKey(KeyCode::A);
    fixed.Step();
    EXPECT_EQ(fixed.input->inputType, Source::Controller) << "not following: the source stays";
}

// First with nothing registered, then with two pads, one for each button. The pads' flags must
// come through as they are set, such as Down without Held on the left and Held with Up on the
// right.
TEST(InputManager, UnderTouchTheButtonsReadTheRegistry) {
    Rig r(Source::MobileTouch);
    r.dev().PressKey(KeyCode::LeftArrow);  // the keyboard has no say under touch
    {
        wr::CapturingLogSink log;
        r.Step();
        // One frame asks for two axes and, for each of the two buttons, for down, held and up,
        // which gives the 2 and the 6.
        EXPECT_EQ(log.Count(LogLevel::Error, "TouchAxis could not found"), 2);
        EXPECT_EQ(log.Count(LogLevel::Error, "TouchCode could not found"), 6);
        EXPECT_FALSE(r.input->LeftButton.Held());
        EXPECT_EQ(r.input->Horizontal.Value(), 0.0f);
    }

    auto& left = TouchPad::Place(r.h.scene(), {ButtonCode::LEFT_BTN},
                                 {AxisCode::Horizontal, AxisCode::Vertical});
    auto& right = TouchPad::Place(r.h.scene(), {ButtonCode::RIGHT_BTN}, {});
    left.down = true;  // pressed, not yet dragged: not held
    right.held = true;
    right.up = true;
    r.Step();
    EXPECT_TRUE(r.input->LeftButton.Down());
    EXPECT_FALSE(r.input->LeftButton.Held());
    EXPECT_FALSE(r.input->LeftButton.Up());
    EXPECT_FALSE(r.input->RightButton.Down());
    EXPECT_TRUE(r.input->RightButton.Held());
    EXPECT_TRUE(r.input->RightButton.Up());
}

// Instance has to make a manager when the scene has none, keep that one across an unload and turn
// away a second. The defaults checked here are what other tests lean on when they press B without
// binding it.
TEST(InputManager, OneManagerSurvivesSceneChangesAndADuplicateRemovesItsObject) {
    wr::HeadlessEngine h;
    InputManager* made = InputManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().Name(), "InputManager");
    EXPECT_EQ(made->inputType, Source::MouseAndKeyboard);
    EXPECT_EQ(made->RightButton.controllerButton, XButton::A);
    EXPECT_EQ(made->LeftButton.controllerButton, XButton::B);
    EXPECT_EQ(made->RightButton.touchButton, ButtonCode::RIGHT_BTN);
    EXPECT_EQ(made->LeftButton.touchButton, ButtonCode::LEFT_BTN);

    h.scene().CreateObject("Input again").AddComponent<InputManager>();
    h.Step();
    EXPECT_EQ(h.scene().FindByName("Input again"), nullptr);

    h.scene().UnloadNonSurvivors();
    h.Step();
    EXPECT_EQ(InputManager::Instance(), made);
    h.backend().PressKey(KeyCode::RightArrow);
    h.Step();
    EXPECT_TRUE(made->RightButton.Down());
}
