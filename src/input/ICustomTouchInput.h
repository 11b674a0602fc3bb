#pragma once

#include "input/TouchInput.h"
#include "platform/core/Ref.h"
#include "platform/input/InputState.h"

// What every on-screen touch control offers the registry. A control registers itself once,
// when it is created; when it is destroyed it leaves the registry on its own.
class ICustomTouchInput {
public:
    virtual ~ICustomTouchInput();

    // Registers this control in TouchInput under its code or codes.
    virtual void RegisterTouchInput() = 0;
    // The control went down recently.
    virtual bool GetButtonDown() const = 0;
    // The control is being held.
    virtual bool GetButton() const = 0;
    // The control went up recently.
    virtual bool GetButtonUp() const = 0;
    // When the finger behind the last down went down, as the device stamped it, on the input
    // state's poll clock; InputState::kAtPoll for a control that cannot tell.
    virtual double GetButtonDownTime() const { return wr::InputState::kAtPoll; }
    // The control's value on the axis, -1 ... +1.
    virtual float GetAxis(TouchInput::TouchAxisCode touchAxisCode) const = 0;

protected:
    ICustomTouchInput() = default;
    ICustomTouchInput(const ICustomTouchInput&) = default;
    ICustomTouchInput& operator=(const ICustomTouchInput&) = default;

private:
    friend class TouchInput;
    // The registry that holds this control, to leave it on destruction.
    wr::Ref<TouchInput> registeredIn;
};
