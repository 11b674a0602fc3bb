#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/input/ControllerInput.h"
#include "platform/input/ControllerMap.h"
#include "platform/input/InputDevice.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/Touch.h"

namespace wr {

// What the devices said this frame. Backends feed it while polling; the game reads it. Edges
// (down, up) last for the frame in which they happened, and every press since the last frame
// is kept even when its finger is up again before the frame: a quick tap is still a tap.
class InputState {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMousePointerId = -1;

    // A press time meaning "at this frame's poll", for devices that tell no time.
    static constexpr double kAtPoll = std::numeric_limits<double>::quiet_NaN();

    InputState();

    void BeginFrame();

    // The device's clock at this frame's poll, in seconds. The engine sets its own real clock;
    // a backend whose events carry time stamps sets the clock those stamps are on. Press times
    // are on the same clock.
    void SetPollTime(double seconds) { pollTime_ = seconds; }
    double PollTime() const { return pollTime_; }
    // How long before this frame's poll a press happened: 0 up to a third of a second (a press
    // older than the longest frame the engine counts was held up somewhere else).
    double PressAge(double pressTime) const;

    // `time` is when the device saw the change, on the poll clock; kAtPoll for now.
    void SetKey(KeyCode key, bool down, double time = kAtPoll);
    void SetButton(ControllerButton button, bool down, double time = kAtPoll);
    void SetAxis(ControllerAxis axis, float value);
    void SetControllerConnected(bool connected) { controllerConnected_ = connected; }
    // `time` as for keys: when the screen saw the finger, on the poll clock.
    void TouchDown(int fingerId, Vec2 position, double time = kAtPoll);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId, Vec2 position);
    void MouseDown(Vec2 position, double time = kAtPoll);
    void MouseMove(Vec2 position);
    void MouseUp(Vec2 position);
    // Drops everything held, e.g. when the window loses focus.
    void ReleaseAll();

    // The device the player used last; it stays across frames (and ReleaseAll) until another
    // is used. Backends set it as they poll; the host sets the first guess.
    void SetLastDevice(InputDevice device) { lastDevice_ = device; }
    InputDevice LastDevice() const { return lastDevice_; }

    bool GetKey(KeyCode key) const { return Bit(keysHeld_, key); }
    bool GetKeyDown(KeyCode key) const { return Bit(keysDown_, key); }
    bool GetKeyUp(KeyCode key) const { return Bit(keysUp_, key); }
    bool AnyKeyDown() const { return anyKeyDown_; }
    // When the key last went down, on the poll clock.
    double KeyDownTime(KeyCode key) const { return TimeOf(keysDownTime_, key); }

    bool GetButton(ControllerButton b) const { return Bit(buttonsHeld_, b); }
    bool GetButtonDown(ControllerButton b) const { return Bit(buttonsDown_, b); }
    bool GetButtonUp(ControllerButton b) const { return Bit(buttonsUp_, b); }
    double ButtonDownTime(ControllerButton b) const { return TimeOf(buttonsDownTime_, b); }
    float GetAxis(ControllerAxis axis) const {
        const auto i = static_cast<std::size_t>(axis);
        return i < axes_.size() ? axes_[i] : 0.0f;
    }
    bool ControllerConnected() const { return controllerConnected_; }

    // Controller buttons and axes by the names of the controller map, which starts as the
    // standard layout; a backend may map its devices differently. A name the map lacks reads
    // as released, or 0. Axis values are the device's own, unsmoothed.
    ControllerMap& Controllers() { return controllers_; }
    const ControllerMap& Controllers() const { return controllers_; }
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    double ButtonDownTime(std::string_view name) const;
    float GetAxis(std::string_view name) const;

    // Fingers on the screen; the mouse is not a touch.
    int TouchCount() const { return touchCount_; }
    // Fingers on the screen that the UI has not taken (a press on a button or a panel is the
    // UI's until it goes up): the play field counts these.
    int UnclaimedTouchCount() const;
    void ClaimPointer(int pointerId);
    void ReleasePointer(int pointerId);
    bool PointerClaimed(int pointerId) const;
    // A finger the UI has not taken went down since the last frame, whether or not it is still
    // on the screen: a tap shorter than a frame counts like a finger that stays.
    bool UnclaimedTouchPressed() const;
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }

    bool MouseHeld() const { return mouseHeld_; }
    Vec2 MousePosition() const { return mousePosition_; }
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }

private:
    template <class Array, class E>
    static bool Bit(const Array& a, E e) {
        const auto i = static_cast<std::size_t>(e);
        return i < a.size() && a[i] != 0;
    }
    template <class Array, class E>
    double TimeOf(const Array& a, E e) const {
        const auto i = static_cast<std::size_t>(e);
        return i < a.size() ? a[i] : pollTime_;
    }
    double At(double time) const { return std::isnan(time) ? pollTime_ : time; }
    void Pointer(PointerEvent::Kind kind, int id, Vec2 position, Vec2 delta, double time = kAtPoll);

    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    static constexpr std::size_t kButtons = static_cast<std::size_t>(ControllerButton::Count);
    static constexpr std::size_t kAxes = static_cast<std::size_t>(ControllerAxis::Count);

    std::array<std::uint8_t, kKeys> keysHeld_{};
    std::array<std::uint8_t, kKeys> keysDown_{};
    std::array<std::uint8_t, kKeys> keysUp_{};
    std::array<double, kKeys> keysDownTime_{};
    bool anyKeyDown_ = false;
    std::array<std::uint8_t, kButtons> buttonsHeld_{};
    std::array<std::uint8_t, kButtons> buttonsDown_{};
    std::array<std::uint8_t, kButtons> buttonsUp_{};
    std::array<double, kButtons> buttonsDownTime_{};
    double pollTime_ = 0.0;
    std::array<float, kAxes> axes_{};
    bool controllerConnected_ = false;
    InputDevice lastDevice_ = InputDevice::Keyboard;
    ControllerMap controllers_ = ControllerMap::Standard();
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    bool mouseHeld_ = false;
    Vec2 mousePosition_;
    std::vector<PointerEvent> pointerEvents_;
    // Pointer ids the UI holds; the mouse is one more pointer.
    std::array<int, kMaxTouches + 1> claimed_{};
    int claimedCount_ = 0;
    // The fingers that went down since the last frame, and whether the UI took each.
    struct Press {
        int fingerId = 0;
        bool claimed = false;
    };
    std::array<Press, kMaxTouches> presses_{};
    int pressCount_ = 0;
};

}  // namespace wr
