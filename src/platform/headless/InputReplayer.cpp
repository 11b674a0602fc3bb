/*
 * Turns recorded events back into calls on the headless backend, one frame at a time. A single
 * cursor, next_, moves forward through the recording and never back, so events must be sorted by
 * frame and frames asked for in rising order. Queue has to run before the engine polls for that
 * frame.
 */
#include "platform/headless/InputReplayer.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputState.h"

namespace wr {

void InputReplayer::Queue(std::int64_t frame, HeadlessBackend& backend) {
    using Kind = InputRecording::Event::Kind;
    const auto& events = recording_.events;
    // Events of skipped frames are dropped, not delivered late. A key release among them is lost
    // too.
    while (next_ < events.size() && events[next_].frame < frame) {
        ++next_;  // frames the caller skipped
    }
    // Marks the start of the range; next_ ends up as its end. With events at frames 3, 3 and 5,
    // asking for 3 gives [0, 2), for 4 the empty [2, 2), and for 5 [2, 3).
    frameBegin_ = next_;
    for (; next_ < events.size() && events[next_].frame == frame; ++next_) {
        const InputRecording::Event& e = events[next_];
        switch (e.kind) {
            case Kind::Key:
                if (e.down) {
                    backend.PressKey(static_cast<KeyCode>(e.code));
                } else {
                    backend.ReleaseKey(static_cast<KeyCode>(e.code));
                }
                break;
            case Kind::Button:
                if (e.down) {
                    backend.PressButton(static_cast<ControllerButton>(e.code));
                } else {
                    backend.ReleaseButton(static_cast<ControllerButton>(e.code));
                }
                break;
            case Kind::Axis:
                backend.SetAxis(static_cast<ControllerAxis>(e.code), e.value);
                break;
            case Kind::Controller:
                backend.ConnectController(e.down);
                break;
            case Kind::Pointer:
                // Mouse and fingers share one event kind and are told apart by the pointer id in
                // code; any other id is passed on as the finger number.
                if (e.code == InputState::kMousePointerId) {
                    if (e.pointer == PointerEvent::Kind::Down) {
                        backend.MouseDown(e.position);
                    } else if (e.pointer == PointerEvent::Kind::Up) {
                        backend.MouseUp(e.position);
                    } else {
                        backend.MouseMove(e.position);
                    }
                } else if (e.pointer == PointerEvent::Kind::Down) {
                    backend.TouchDown(e.code, e.position);
                } else if (e.pointer == PointerEvent::Kind::Up) {
                    backend.TouchUp(e.code, e.position);
                } else {
                    backend.TouchMove(e.code, e.position);
                }
                break;
            // Mouse movement recorded outside the pointer events goes in by the same call as a
            // pointer move.
            case Kind::Mouse:
                backend.MouseMove(e.position);
                break;
            case Kind::Screen:
                backend.SetScreenSize(e.code, static_cast<int>(e.value));
                break;
        }
    }
}

}  // namespace wr
