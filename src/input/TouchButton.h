#pragma once

#include <cstdint>

#include "input/ICustomTouchInput.h"
#include "input/TouchInput.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"

// An on-screen tap area. Its down and up edges stay live for a fixed 0.02 s of real time, so
// they survive a frame and expire at the same pace whatever the time scale. The up does not cut
// the down edge short, so a tap within one frame reads as a down and an up together.
class TouchButton : public wr::Component, public ICustomTouchInput, public wr::PointerTarget {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    TouchInput::TouchButtonCode buttonCode = TouchInput::TouchButtonCode::NONE;  // scene-set

    void RegisterTouchInput() override;
    bool GetButtonDown() const override { return pointDown; }
    bool GetButton() const override { return pointDownStayed; }
    bool GetButtonUp() const override { return pointUp; }
    double GetButtonDownTime() const override { return pointDownTime; }
    float GetAxis(TouchInput::TouchAxisCode /*touchAxisCode*/) const override { return 0.0f; }

    void OnPointerDown(const wr::PointerEventData& event) override;
    void OnDrag(const wr::PointerEventData& event) override;
    void OnPointerUp(const wr::PointerEventData& event) override;
    // Note-mode taps are play: the finger still counts for the play field.
    bool ClaimsPointer() const override { return false; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    int32_t pointerID = 0;
    bool pointDown = false;
    bool pointUp = false;
    bool pointDownStayed = false;
    double pointDownTime = wr::InputState::kAtPoll;
    float pointDownElapseTime = 0.0f;
    float pointUpElapsTime = 0.0f;
    static constexpr float touchDuration = 0.02f;
    bool isRegistered = false;
};
