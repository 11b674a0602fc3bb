#include "input/TouchButton.h"

#include "platform/time/Time.h"

void TouchButton::OnCreate() {
    if (!isRegistered) {
        RegisterTouchInput();
    }
    pointDown = false;
    pointUp = false;
    pointDownStayed = false;
}

void TouchButton::RegisterTouchInput() {
    TouchInput::RegisterTouchInput(buttonCode, this);
    isRegistered = true;
}

void TouchButton::OnPointerDown(const wr::PointerEventData& event) {
    if (pointDown) {
        return;
    }
    pointDown = true;
    pointDownElapseTime = 0.0f;
    pointerID = event.pointerId;
    // A tap is judged by when the screen saw it, not by the frame that heard of it.
    pointDownTime = event.pressTime;
}

void TouchButton::OnDrag(const wr::PointerEventData& event) {
    if (event.pointerId == pointerID) {
        pointDownStayed = true;
    }
}

void TouchButton::OnPointerUp(const wr::PointerEventData& event) {
    if (event.pointerId != pointerID) {
        return;
    }
    // A live down edge runs out on its own clock: a tap that is over before the next read
    // still shows its press.
    pointDownStayed = false;
    pointUp = true;
    pointUpElapsTime = 0.0f;
}

void TouchButton::OnUpdate() {
    const float dt = GetTime().unscaledDeltaTime;
    if (pointDown) {
        pointDownElapseTime += dt;
        if (pointDownElapseTime >= touchDuration) {
            pointDown = false;
        }
    }
    if (pointUp) {
        pointUpElapsTime += dt;
        if (pointUpElapsTime >= touchDuration) {
            pointUp = false;
            pointUpElapsTime = 0.0f;
        }
    }
}
