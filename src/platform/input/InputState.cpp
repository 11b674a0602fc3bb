/*
 * Holds what is down now and what changed during the frame. BeginFrame clears the changes, the
 * device calls then add new ones, and the queries read both; held states, touches and pointer
 * claims last from frame to frame. Device calls that would not change a held state add no edge,
 * which keeps edges and held states in step. A claim takes a pointer out of the unclaimed touch
 * queries until it is released.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace wr {

InputState::InputState() {
    // Clearing the vector keeps its memory, so frames with up to 32 pointer events allocate
    // nothing.
    pointerEvents_.reserve(32);
}

// Must run before the frame's device calls, or it wipes the edges they have just set.
void InputState::BeginFrame() {
    keysDown_.fill(0);
    keysUp_.fill(0);
    buttonsDown_.fill(0);
    buttonsUp_.fill(0);
    anyKeyDown_ = false;
    pointerEvents_.clear();
    pressCount_ = 0;
}

// Gives the seconds from the press to the poll, at most a third of one. With the poll at 10.0, a
// press at 9.98 is 0.02 old, up to rounding, and one at 9.0 counts as 1/3.
double InputState::PressAge(double pressTime) const {
    const double age = pollTime_ - pressTime;
    // A NaN (no time) is no age; so is a stamp from after the poll, or from a wrapped clock.
    return age > 0.0 ? std::min(age, 1.0 / 3.0) : 0.0;
}

// Edges add up within a frame: a press and a release before the next BeginFrame leave both edges
// set and the key not held.
void InputState::SetKey(KeyCode key, bool down, double time) {
    const auto i = static_cast<std::size_t>(key);
    if (i == 0 || i >= kKeys || (keysHeld_[i] != 0) == down) {
        return;  // key repeat and unknown keys carry no edge
    }
    keysHeld_[i] = down ? 1 : 0;
    (down ? keysDown_ : keysUp_)[i] = 1;
    if (down) {
        keysDownTime_[i] = At(time);
    }
    // Stays set for the whole frame even if the key is let go in it. Controller buttons do not
    // count.
    anyKeyDown_ = anyKeyDown_ || down;
}

void InputState::SetButton(ControllerButton button, bool down, double time) {
    const auto i = static_cast<std::size_t>(button);
    if (i >= kButtons || (buttonsHeld_[i] != 0) == down) {
        return;
    }
    buttonsHeld_[i] = down ? 1 : 0;
    (down ? buttonsDown_ : buttonsUp_)[i] = 1;
    if (down) {
        buttonsDownTime_[i] = At(time);
    }
}

void InputState::SetAxis(ControllerAxis axis, float value) {
    const auto i = static_cast<std::size_t>(axis);
    if (i < kAxes) {
        axes_[i] = std::clamp(value, -1.0f, 1.0f);
    }
}

bool InputState::GetButton(std::string_view name) const {
    const auto button = controllers_.FindButton(name);
    return button.has_value() && GetButton(*button);
}

bool InputState::GetButtonDown(std::string_view name) const {
    const auto button = controllers_.FindButton(name);
    return button.has_value() && GetButtonDown(*button);
}

bool InputState::GetButtonUp(std::string_view name) const {
    const auto button = controllers_.FindButton(name);
    return button.has_value() && GetButtonUp(*button);
}

// An unknown name gives the poll time itself, which PressAge turns into an age of 0.
double InputState::ButtonDownTime(std::string_view name) const {
    const auto button = controllers_.FindButton(name);
    return button.has_value() ? ButtonDownTime(*button) : pollTime_;
}

float InputState::GetAxis(std::string_view name) const {
    const auto source = controllers_.FindAxis(name);
    if (!source.has_value()) {
        return 0.0f;
    }
    // Count marks an axis made of two buttons instead of a stick; with both held, the result is 0.
    if (source->axis != ControllerAxis::Count) {
        return GetAxis(source->axis);
    }
    return (GetButton(source->positive) ? 1.0f : 0.0f) -
           (GetButton(source->negative) ? 1.0f : 0.0f);
}

void InputState::Pointer(PointerEvent::Kind kind, int id, Vec2 position, Vec2 delta, double time) {
    pointerEvents_.push_back({kind, id, position, delta, At(time)});
}

// A finger already down is ignored, and so is one beyond kMaxTouches. The latter is not stored, so
// its later moves and release find no entry and make no events.
void InputState::TouchDown(int fingerId, Vec2 position, double time) {
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[static_cast<std::size_t>(i)].fingerId == fingerId) {
            return;
        }
    }
    if (touchCount_ >= kMaxTouches) {
        return;
    }
    touches_[static_cast<std::size_t>(touchCount_++)] = {fingerId, position};
    // Presses are kept apart from touches so that a tap which also ends in this frame is still
    // seen. Quick taps can free and refill touch slots, so this list needs its own limit.
    if (pressCount_ < kMaxTouches) {
        presses_[static_cast<std::size_t>(pressCount_++)] = {fingerId, PointerClaimed(fingerId)};
    }
    Pointer(PointerEvent::Kind::Down, fingerId, position, {}, time);
}

void InputState::TouchMove(int fingerId, Vec2 position) {
    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[static_cast<std::size_t>(i)];
        if (t.fingerId == fingerId) {
            const Vec2 delta = position - t.position;
            t.position = position;
            Pointer(PointerEvent::Kind::Drag, fingerId, position, delta);
            return;
        }
    }
}

void InputState::TouchUp(int fingerId, Vec2 position) {
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[static_cast<std::size_t>(i)].fingerId == fingerId) {
            // Fills the gap with the last touch, so the order of touches is not kept.
            touches_[static_cast<std::size_t>(i)] =
                touches_[static_cast<std::size_t>(touchCount_ - 1)];
            --touchCount_;
            Pointer(PointerEvent::Kind::Up, fingerId, position, {});
            return;
        }
    }
}

void InputState::MouseDown(Vec2 position, double time) {
    mousePosition_ = position;
    if (!mouseHeld_) {
        mouseHeld_ = true;
        Pointer(PointerEvent::Kind::Down, kMousePointerId, position, {}, time);
    }
}

void InputState::MouseMove(Vec2 position) {
    const Vec2 delta = position - mousePosition_;
    // Updated even with no button held, so that the next drag's delta starts from where the mouse
    // really was.
    mousePosition_ = position;
    if (mouseHeld_) {
        Pointer(PointerEvent::Kind::Drag, kMousePointerId, position, delta);
    }
}

void InputState::MouseUp(Vec2 position) {
    mousePosition_ = position;
    if (mouseHeld_) {
        mouseHeld_ = false;
        Pointer(PointerEvent::Kind::Up, kMousePointerId, position, {});
    }
}

int InputState::UnclaimedTouchCount() const {
    int count = 0;
    for (int i = 0; i < touchCount_; ++i) {
        if (!PointerClaimed(touches_[static_cast<std::size_t>(i)].fingerId)) {
            ++count;
        }
    }
    return count;
}

// Also marks presses already made this frame, so UnclaimedTouchPressed stops reporting them. That
// loop must come before the early return, which skips pointers already claimed and a full list.
void InputState::ClaimPointer(int pointerId) {
    for (int i = 0; i < pressCount_; ++i) {
        Press& press = presses_[static_cast<std::size_t>(i)];
        press.claimed = press.claimed || press.fingerId == pointerId;
    }
    if (PointerClaimed(pointerId) || claimedCount_ >= static_cast<int>(claimed_.size())) {
        return;
    }
    claimed_[static_cast<std::size_t>(claimedCount_++)] = pointerId;
}

bool InputState::UnclaimedTouchPressed() const {
    for (int i = 0; i < pressCount_; ++i) {
        if (!presses_[static_cast<std::size_t>(i)].claimed) {
            return true;
        }
    }
    return false;
}

// Leaves this frame's press marks alone: a press that was claimed stays claimed until BeginFrame.
void InputState::ReleasePointer(int pointerId) {
    for (int i = 0; i < claimedCount_; ++i) {
        if (claimed_[static_cast<std::size_t>(i)] == pointerId) {
            claimed_[static_cast<std::size_t>(i)] =
                claimed_[static_cast<std::size_t>(claimedCount_ - 1)];
            --claimedCount_;
            return;
        }
    }
}

bool InputState::PointerClaimed(int pointerId) const {
    for (int i = 0; i < claimedCount_; ++i) {
        if (claimed_[static_cast<std::size_t>(i)] == pointerId) {
            return true;
        }
    }
    return false;
}

// Goes through the normal setters, so whatever was held gets its up edge or Up event as if the
// player had let go. Each TouchUp removes the last touch, which ends the loop. Axes have no edges
// and are just zeroed; claims stay.
void InputState::ReleaseAll() {
    for (std::size_t i = 1; i < kKeys; ++i) {
        SetKey(static_cast<KeyCode>(i), false);
    }
    for (std::size_t i = 0; i < kButtons; ++i) {
        SetButton(static_cast<ControllerButton>(i), false);
    }
    axes_.fill(0.0f);
    while (touchCount_ > 0) {
        const Touch t = touches_[static_cast<std::size_t>(touchCount_ - 1)];
        TouchUp(t.fingerId, t.position);
    }
    MouseUp(mousePosition_);
}

}  // namespace wr
