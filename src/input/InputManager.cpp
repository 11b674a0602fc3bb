/*
 * Turns keyboard, touch or controller state into two axes and two buttons that are refreshed once
 * per frame. OnUpdate calls GetInputs, which first settles the source from the device last used,
 * then lets each control read that source. Button edges are carried over frames without a fixed
 * step, so code running in fixed steps does not miss a short press; OnFixedUpdate sets the flag
 * that ends the carrying. A control can also be released, which stops its reads and either freezes
 * its values or resets them.
 */
#include "input/InputManager.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputState.h"

namespace {
using Buttons = InputManager::XboxControllerButtons;
using Axes = InputManager::XboxControllerAxes;

// Any non-zero source value counts as pressed; a dead zone, if any, is the source's business.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
// At a time scale this close to 0 no fixed steps run (nor at a negative one, which the frame
// loop treats as 0), so every frame counts as following one and no hold-over builds up.
constexpr float kZeroTimeScale = 8.0f * std::numeric_limits<float>::denorm_min();

// Gives an empty view for a member without an entry; both ReadController methods take that as a
// broken binding.
template <class E>
std::string_view NameOf(const std::map<int32_t, std::string_view>& names, E member) {
    const auto it = names.find(static_cast<int32_t>(member));
    return it != names.end() ? it->second : std::string_view();
}
}  // namespace

// The strings are the keys used to look a button up in the controller layout, so their spelling
// matters, spaces included: a name the layout lacks makes its button read as released.
const std::map<int32_t, std::string_view> InputManager::InputButton::k_ButtonsToName = {
    {static_cast<int32_t>(Buttons::A), "A"},
    {static_cast<int32_t>(Buttons::B), "B"},
    {static_cast<int32_t>(Buttons::X), "X"},
    {static_cast<int32_t>(Buttons::Y), "Y"},
    {static_cast<int32_t>(Buttons::Leftstick), "Leftstick"},
    {static_cast<int32_t>(Buttons::Rightstick), "Rightstick"},
    {static_cast<int32_t>(Buttons::View), "View"},
    {static_cast<int32_t>(Buttons::Menu), "Menu"},
    {static_cast<int32_t>(Buttons::LeftBumper), "Left Bumper"},
    {static_cast<int32_t>(Buttons::RightBumper), "Right Bumper"},
};

const std::map<int32_t, std::string_view> InputManager::InputAxis::k_AxisToName = {
    {static_cast<int32_t>(Axes::LeftstickHorizontal), "Leftstick Horizontal"},
    {static_cast<int32_t>(Axes::LeftstickVertical), "Leftstick Vertical"},
    {static_cast<int32_t>(Axes::DpadHorizontal), "Dpad Horizontal"},
    {static_cast<int32_t>(Axes::DpadVertical), "Dpad Vertical"},
    {static_cast<int32_t>(Axes::RightstickHorizontal), "Rightstick Horizontal"},
    {static_cast<int32_t>(Axes::RightstickVertical), "Rightstick Vertical"},
    {static_cast<int32_t>(Axes::LeftTrigger), "Left Trigger"},
    {static_cast<int32_t>(Axes::RightTrigger), "Right Trigger"},
};

// ---- InputButton -------------------------------------------------------------------------

InputManager::InputButton::InputButton(wr::KeyCode keyboardKey, XboxControllerButtons button,
                                       TouchInput::TouchButtonCode touchbutton)
    : key(keyboardKey), controllerButton(button), touchButton(touchbutton) {}

// Returns false without touching the three flags when the binding cannot be resolved, so the
// caller must set them to false beforehand.
bool InputManager::InputButton::ReadController(const wr::InputState& devices, bool& freshDown,
                                               bool& freshHeld, bool& freshUp) {
    const std::string_view name = NameOf(k_ButtonsToName, controllerButton);
    if (name.empty() || !devices.Controllers().FindButton(name).has_value()) {
        // This runs again at each read, so the error is logged once and not per frame. A later
        // successful lookup clears the flag, and a binding that breaks again is then reported
        // again.
        if (!m_BindingReported) {
            m_BindingReported = true;
            wr::Log::Error(name.empty()
                               ? std::string("Controller button binding ") +
                                     std::to_string(static_cast<int32_t>(controllerButton)) +
                                     " has no name; the button reads as released"
                               : std::string("Controller layout has no button named ") +
                                     std::string(name) + "; the button reads as released");
        }
        return false;
    }
    m_BindingReported = false;
    freshDown = devices.GetButtonDown(name);
    freshHeld = devices.GetButton(name);
    freshUp = devices.GetButtonUp(name);
    return true;
}

// Reads the source into fresh values, counts a new press, then merges in what earlier frames
// without a fixed step left over. Disabled wins over released: the first clears everything, the
// second keeps the values as they stand.
void InputManager::InputButton::Get(const wr::InputState& devices, bool fixedStepHappened,
                                    InputType source) {
    if (!m_Enabled) {
        down = held = up = false;
        // A stale hold-over would otherwise come back as a phantom edge on re-enabling.
        m_AfterFixedStepDown = m_AfterFixedStepHeld = m_AfterFixedStepUp = false;
        return;
    }
    // After ReleaseControl the public state must stay as that routine set it, including the
    // closing edge it shows for a frame.
    if (!m_GettingInput) {
        return;
    }
    bool freshDown = false;
    bool freshHeld = false;
    bool freshUp = false;
    // The poll time stands in when a touch control has no stamp for its press, which it signals
    // with NaN.
    double freshTime = devices.PollTime();
    switch (source) {
        case InputType::MouseAndKeyboard:
            freshDown = devices.GetKeyDown(key);
            freshHeld = devices.GetKey(key);
            freshUp = devices.GetKeyUp(key);
            freshTime = devices.KeyDownTime(key);
            break;
        case InputType::MobileTouch:
            freshDown = TouchInput::GetButtonDown(touchButton);
            freshHeld = TouchInput::GetButton(touchButton);
            freshUp = TouchInput::GetButtonUp(touchButton);
            if (const double stamped = TouchInput::GetButtonDownTime(touchButton);
                !std::isnan(stamped)) {
                freshTime = stamped;
            }
            break;
        case InputType::Controller:
            // An unreadable binding reads as released rather than freezing an old press.
            if (ReadController(devices, freshDown, freshHeld, freshUp)) {
                freshTime = devices.ButtonDownTime(NameOf(k_ButtonsToName, controllerButton));
            }
            break;
        // An unknown source leaves the last state and the hold-over as they were, whereas the axis
        // reader falls to 0 in that case.
        default:
            return;
    }
    // A touch button's edge lasts a little real time and can span two frames; it is one press.
    if (freshDown && !lastFreshDown) {
        ++pressCount;
        downTime = freshTime;
    }
    // Remembers the raw edge, not the held-over one. Press, release and press again over three
    // frames without a fixed step keeps down true throughout, yet pressCount still rises by 2.
    lastFreshDown = freshDown;
    // Example: a key goes down in frame 1 and no fixed step runs before frames 1 and 2, so down is
    // true in both. A step then runs before frame 3 and sees it; frame 3 takes the fresh value,
    // false, and the edge ends.
    if (fixedStepHappened) {
        down = freshDown;
        held = freshHeld;
        up = freshUp;
    } else {
        down = freshDown || m_AfterFixedStepDown;
        held = freshHeld || m_AfterFixedStepHeld;
        up = freshUp || m_AfterFixedStepUp;
    }
    // The merged result is stored, not the fresh reading, so an edge survives any number of frames
    // without a fixed step.
    m_AfterFixedStepDown = down;
    m_AfterFixedStepHeld = held;
    m_AfterFixedStepUp = up;
}

// Has to run as a routine, because the closing edge is shown until the next frame and only then
// cleared. Since reads stop first, Get does not overwrite that edge meanwhile.
wr::Routine InputManager::InputButton::ReleaseControl(bool resetValues) {
    m_GettingInput = false;
    // Without a reset the values freeze: a button held at this moment goes on reading as held
    // until control is gained again.
    if (!resetValues) {
        co_return;
    }
    // A release while the button is pressed (just now or for a while) reports one closing
    // edge, so a reader that saw it go down also sees it go up.
    if (down || held) {
        up = true;
    }
    down = false;
    held = false;
    // Otherwise the first read after regaining control could merge the old press back in.
    m_AfterFixedStepDown = m_AfterFixedStepHeld = m_AfterFixedStepUp = false;
    co_await wr::NextFrame{};
    up = false;
}

// ---- InputAxis ---------------------------------------------------------------------------

InputManager::InputAxis::InputAxis(wr::KeyCode positiveKey, wr::KeyCode negativeKey,
                                   XboxControllerAxes axis, TouchInput::TouchAxisCode touchAxis)
    : positive(positiveKey),
      negative(negativeKey),
      controllerAxis(axis),
      touchAxisCode(touchAxis) {}

// Returns 0 for a binding that cannot be resolved, which Get reads as neither direction held.
float InputManager::InputAxis::ReadController(const wr::InputState& devices) {
    const std::string_view name = NameOf(k_AxisToName, controllerAxis);
    if (name.empty() || !devices.Controllers().FindAxis(name).has_value()) {
        if (!m_BindingReported) {
            m_BindingReported = true;
            wr::Log::Error(name.empty() ? std::string("Controller axis binding ") +
                                              std::to_string(static_cast<int32_t>(controllerAxis)) +
                                              " has no name; the axis reads 0"
                                        : std::string("Controller layout has no axis named ") +
                                              std::string(name) + "; the axis reads 0");
        }
        return 0.0f;
    }
    m_BindingReported = false;
    return devices.GetAxis(name);
}

// Reduces every source to two directions held or not. No fixed-step flag is needed, as an axis is
// a level without edges to carry over.
void InputManager::InputAxis::Get(const wr::InputState& devices, InputType source) {
    if (!m_Enabled) {
        value = 0.0f;
        return;
    }
    if (!m_GettingInput) {
        return;
    }
    bool positiveHeld = false;
    bool negativeHeld = false;
    switch (source) {
        case InputType::MouseAndKeyboard:
            positiveHeld = devices.GetKey(positive);
            negativeHeld = devices.GetKey(negative);
            break;
        case InputType::MobileTouch: {
            const float v = TouchInput::GetAxis(touchAxisCode);
            positiveHeld = v > kEpsilon;
            negativeHeld = v < -kEpsilon;
            break;
        }
        case InputType::Controller: {
            const float v = ReadController(devices);
            positiveHeld = v > kEpsilon;
            negativeHeld = v < -kEpsilon;
            break;
        }
        default:
            break;
    }
    // The result is only -1, 0 or 1: a stick at 0.3 gives 1, one at -0.3 gives -1, and both keys
    // held cancel to 0.
    value = positiveHeld == negativeHeld ? 0.0f : (positiveHeld ? 1.0f : -1.0f);
    // Tells both keys held (value 0, true) from nothing held (value 0, false).
    receivingInput = positiveHeld || negativeHeld;
}

void InputManager::InputAxis::ReleaseControl(bool resetValues) {
    m_GettingInput = false;
    if (resetValues) {
        value = 0.0f;
        receivingInput = false;
    }
}

// ---- InputManager ------------------------------------------------------------------------

void InputManager::OnCreate() {
    // Returns before the object is marked to survive scene changes, so a duplicate is not kept
    // alive by that mark.
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
        return;
    }
    Owner().MarkSurviveSceneChange();
    // The host's first guess is in the scene-set source already; follow from there on.
    m_FollowedDevice = GetEngine().Input().LastDevice();
}

InputManager::InputType InputManager::SourceFor(wr::InputDevice device) {
    switch (device) {
        case wr::InputDevice::Controller:
            return InputType::Controller;
        case wr::InputDevice::Touch:
            return InputType::MobileTouch;
        case wr::InputDevice::Keyboard:
        // A device kind not listed here falls back to the keyboard.
        default:
            return InputType::MouseAndKeyboard;
    }
}

// Switches on a change of device kind only: a source chosen since (the 0 key) holds until the
// player picks up another kind of device.
void InputManager::FollowDevice(const wr::InputState& devices) {
    const wr::InputDevice used = devices.LastDevice();
    // While following is off the noted device is not updated, so after switching it on a change
    // made in between takes effect at the next read.
    if (!followDevice || used == m_FollowedDevice) {
        return;
    }
    // Noted even when the 0 key is down, so that the next frame does not take the same change of
    // device for a new one and undo the key's choice.
    m_FollowedDevice = used;
    // The 0 key is a keyboard press too, but it chooses the source itself (below).
    if (!devices.GetKeyDown(wr::KeyCode::Alpha0)) {
        // Skipping this for the 0 key matters after touch play: switching to the keyboard here
        // would let GetInputs flip the source straight back to MobileTouch, and the key would seem
        // dead.
        inputType = SourceFor(used);
    }
}

void InputManager::OnFixedUpdate() {
    // Several steps before one update just set the same flag again; OnUpdate needs to know only
    // whether there was one.
    m_FixedStepHappened = true;
}

void InputManager::OnUpdate() {
    const bool fixedStepHappened = m_FixedStepHappened || GetTime().timeScale <= kZeroTimeScale;
    GetInputs(fixedStepHappened);
    // Cleared after the reads, so the next update sees true only if another fixed step has run by
    // then.
    m_FixedStepHappened = false;
}

void InputManager::GetInputs(bool fixedStepHappened) {
    const wr::InputState& devices = GetEngine().Input();
    // Must precede the reads, so that the first press on a newly used device is read from that
    // device in the same frame.
    FollowDevice(devices);
    Horizontal.Get(devices, inputType);
    Vertical.Get(devices, inputType);
    LeftButton.Get(devices, fixedStepHappened, inputType);
    RightButton.Get(devices, fixedStepHappened, inputType);
    // The main row's 0 key (the keypad has none of ours) flips between keyboard and touch, for
    // trying the touch controls on a desktop; the new source answers from the next read.
    if (devices.GetKeyDown(wr::KeyCode::Alpha0)) {
        // From Controller the key leads to MouseAndKeyboard, since only MouseAndKeyboard maps to
        // MobileTouch.
        inputType = inputType == InputType::MouseAndKeyboard ? InputType::MobileTouch
                                                             : InputType::MouseAndKeyboard;
        wr::Log::Info(inputType == InputType::MobileTouch ? "Input source: MobileTouch"
                                                          : "Input source: MouseAndKeyboard");
    }
}

void InputManager::GainControl() {
    GainControl(Horizontal);
    GainControl(Vertical);
    GainControl(LeftButton);
    GainControl(RightButton);
}

// With resetValues the axes are 0 at once, while a pressed button still reports its closing edge
// until the next frame.
void InputManager::ReleaseControl(bool resetValues) {
    ReleaseControl(Horizontal, resetValues);
    ReleaseControl(Vertical, resetValues);
    ReleaseControl(LeftButton, resetValues);
    ReleaseControl(RightButton, resetValues);
}

void InputManager::GainControl(InputButton& inputButton) {
    inputButton.GainControl();
}

void InputManager::GainControl(InputAxis& inputAxis) {
    inputAxis.GainControl();
}

void InputManager::ReleaseControl(InputButton& inputButton, bool resetValues) {
    // The button's release waits for a frame, so it is handed to StartRoutine; a plain call would
    // drop the routine before it could clear the closing edge.
    StartRoutine(inputButton.ReleaseControl(resetValues));
}

void InputManager::ReleaseControl(InputAxis& inputAxis, bool resetValues) {
    inputAxis.ReleaseControl(resetValues);
}
