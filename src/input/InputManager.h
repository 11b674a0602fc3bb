#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "input/TouchInput.h"
#include "platform/core/SingletonBase.h"
#include "platform/input/InputDevice.h"
#include "platform/input/KeyCode.h"
#include "platform/time/Routine.h"

namespace wr {
class InputState;
}  // namespace wr

// One small set of logical controls (two axes, two buttons) over the keyboard, a game
// controller or the on-screen touch controls, whichever `inputType` names. The rest of the
// game reads only these controls: the player and the tutorial steer by Horizontal.Value(),
// note mode judges taps by LeftButton.Down() and RightButton.Down().
//
// Axes are three-valued (-1, 0, +1) whatever the source, so a slight stick deflection steers
// as hard as a key. Button edges seen by a per-frame read are held over until a fixed step has
// run, so that a press is never lost between two fixed steps.
class InputManager : public SingletonBase<InputManager> {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true, .fixedUpdate = true}; }

    static constexpr const char* kObjectName = "InputManager";

    enum class InputType : int32_t {
        MouseAndKeyboard = 0,
        Controller = 1,
        MobileTouch = 2,
    };

    enum class XboxControllerButtons : int32_t {
        None = 0,
        A = 1,
        B = 2,
        X = 3,
        Y = 4,
        Leftstick = 5,
        Rightstick = 6,
        View = 7,
        Menu = 8,
        LeftBumper = 9,
        RightBumper = 10,
    };

    enum class XboxControllerAxes : int32_t {
        None = 0,
        LeftstickHorizontal = 1,
        LeftstickVertical = 2,
        DpadHorizontal = 3,
        DpadVertical = 4,
        RightstickHorizontal = 5,
        RightstickVertical = 6,
        LeftTrigger = 7,
        RightTrigger = 8,
    };

    // A logical button. The bindings are plain fields that the scene data may replace.
    class InputButton {
    public:
        // Controller button names by XboxControllerButtons value; None has no entry.
        static const std::map<int32_t, std::string_view> k_ButtonsToName;

        wr::KeyCode key = wr::KeyCode::None;
        XboxControllerButtons controllerButton = XboxControllerButtons::None;
        TouchInput::TouchButtonCode touchButton = TouchInput::TouchButtonCode::NONE;

        InputButton() = default;
        InputButton(wr::KeyCode keyboardKey, XboxControllerButtons button,
                    TouchInput::TouchButtonCode touchbutton);

        // Went down in this frame, or since the last fixed step.
        bool Down() const { return down; }
        bool Held() const { return held; }
        // Went up in this frame, or since the last fixed step.
        bool Up() const { return up; }
        // Counts the presses seen so far: a Down() held over into later frames keeps its
        // number, so a reader can judge each press once.
        std::uint32_t PressCount() const { return pressCount; }
        // When the device saw the press PressCount() counts, on the input state's poll clock
        // (InputState::PressAge tells how long before this frame that was).
        double DownTime() const { return downTime; }
        bool Enabled() const { return m_Enabled; }

        void Get(const wr::InputState& devices, bool fixedStepHappened, InputType source);
        void Enable() { m_Enabled = true; }
        void Disable() { m_Enabled = false; }
        void GainControl() { m_GettingInput = true; }
        // The caller starts the routine; its first step stops the button taking input.
        wr::Routine ReleaseControl(bool resetValues);

    private:
        bool down = false;
        bool held = false;
        bool up = false;
        std::uint32_t pressCount = 0;
        bool lastFreshDown = false;
        double downTime = 0.0;

    protected:
        bool m_Enabled = true;
        bool m_GettingInput = true;

    private:
        bool m_AfterFixedStepDown = false;
        bool m_AfterFixedStepHeld = false;
        bool m_AfterFixedStepUp = false;
        // A controller binding that cannot be read is reported once, not every frame.
        bool m_BindingReported = false;

        // False when the controller binding cannot be read (after reporting it).
        bool ReadController(const wr::InputState& devices, bool& freshDown, bool& freshHeld,
                            bool& freshUp);
    };

    // A logical axis. The bindings are plain fields that the scene data may replace.
    class InputAxis {
    public:
        // Controller axis names by XboxControllerAxes value; None has no entry.
        static const std::map<int32_t, std::string_view> k_AxisToName;

        wr::KeyCode positive = wr::KeyCode::None;
        wr::KeyCode negative = wr::KeyCode::None;
        XboxControllerAxes controllerAxis = XboxControllerAxes::None;
        TouchInput::TouchAxisCode touchAxisCode = TouchInput::TouchAxisCode::Horizontal;

        InputAxis() = default;
        InputAxis(wr::KeyCode positiveKey, wr::KeyCode negativeKey, XboxControllerAxes axis,
                  TouchInput::TouchAxisCode touchAxis);

        // Always -1, 0 or +1.
        float Value() const { return value; }
        // Some direction is pressed, both at once included.
        bool ReceivingInput() const { return receivingInput; }
        bool Enabled() const { return m_Enabled; }

        void Get(const wr::InputState& devices, InputType source);
        void Enable() { m_Enabled = true; }
        void Disable() { m_Enabled = false; }
        void GainControl() { m_GettingInput = true; }
        void ReleaseControl(bool resetValues);

    private:
        float value = 0.0f;
        bool receivingInput = false;

    protected:
        bool m_Enabled = true;
        bool m_GettingInput = true;

    private:
        bool m_BindingReported = false;

        float ReadController(const wr::InputState& devices);
    };

    // Scene-set: the source that feeds every control.
    InputType inputType = InputType::MouseAndKeyboard;
    // Scene-set: switch the source to the kind of device the player used last (a window or a
    // page that follows the player). The switch happens when that kind changes, so a source
    // chosen otherwise (the 0 key) holds until another kind of device is used.
    bool followDevice = false;

    static InputType SourceFor(wr::InputDevice device);

private:
    bool m_FixedStepHappened = false;
    wr::InputDevice m_FollowedDevice = wr::InputDevice::Keyboard;

public:
    InputAxis Horizontal{wr::KeyCode::D, wr::KeyCode::A, XboxControllerAxes::LeftstickHorizontal,
                         TouchInput::TouchAxisCode::Horizontal};
    InputAxis Vertical{wr::KeyCode::W, wr::KeyCode::S, XboxControllerAxes::LeftstickVertical,
                       TouchInput::TouchAxisCode::Vertical};
    InputButton RightButton{wr::KeyCode::RightArrow, XboxControllerButtons::A,
                            TouchInput::TouchButtonCode::RIGHT_BTN};
    InputButton LeftButton{wr::KeyCode::LeftArrow, XboxControllerButtons::B,
                           TouchInput::TouchButtonCode::LEFT_BTN};

    // Lets all four controls take input again; the next per-frame read refreshes them.
    void GainControl();
    // Stops all four controls taking input; with resetValues they also go neutral (a button
    // that was pressing reports one closing Up on the way).
    void ReleaseControl(bool resetValues);

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;

private:
    void GainControl(InputButton& inputButton);
    void GainControl(InputAxis& inputAxis);
    void ReleaseControl(InputButton& inputButton, bool resetValues);
    void ReleaseControl(InputAxis& inputAxis, bool resetValues);
    void GetInputs(bool fixedStepHappened);
    void FollowDevice(const wr::InputState& devices);
};
