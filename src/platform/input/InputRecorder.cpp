/*
 * Compares the input state and the screen with what the last call saw and appends an event for
 * each difference. Keys and buttons come from the state's own edges and pointer events are copied
 * as they stand, so a frame that is not captured before InputState::BeginFrame loses them. Axes,
 * the controller connection, the mouse position and the screen size are compared with members kept
 * between calls, so a change missed in one frame still shows in the next capture.
 */
#include "platform/input/InputRecorder.h"

#include "platform/input/InputState.h"
#include "platform/render/Screen.h"

namespace wr {

InputRecorder::InputRecorder(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

namespace {

using RecordedEvent = InputRecording::Event;

// A press and a release in the same frame leave both edges set; the held state tells which
// came first.
template <class Code>
void Edges(std::int64_t frame, RecordedEvent::Kind kind, Code code, bool held, bool down, bool up,
           std::vector<RecordedEvent>& out) {
    RecordedEvent e;
    e.frame = frame;
    e.kind = kind;
    e.code = static_cast<int>(code);
    // A key tapped within the frame ends with held false and gives down 1, then 0; one let go and
    // pressed again ends with held true and gives 0, then 1. The last event thus matches the held
    // state.
    if (down && up) {
        e.down = !held;
        out.push_back(e);
        e.down = held;
        out.push_back(e);
    } else if (down || up) {
        e.down = down;
        out.push_back(e);
    }
}

}  // namespace

void InputRecorder::Capture(std::int64_t frame, const InputState& input, const Screen& screen,
                            std::vector<RecordedEvent>& out) {
    // Starts at 1 because InputState::SetKey ignores code 0, so it can have no edge.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        Edges(frame, RecordedEvent::Kind::Key, key, input.GetKey(key), input.GetKeyDown(key),
              input.GetKeyUp(key), out);
    }
    for (int b = 0; b < static_cast<int>(ControllerButton::Count); ++b) {
        const auto button = static_cast<ControllerButton>(b);
        Edges(frame, RecordedEvent::Kind::Button, button, input.GetButton(button),
              input.GetButtonDown(button), input.GetButtonUp(button), out);
    }
    for (std::size_t a = 0; a < kAxes; ++a) {
        const float value = input.GetAxis(static_cast<ControllerAxis>(a));
        // A stick held at 0.5 for ten frames gives one event, and one at rest from the start gives
        // none.
        if (value != axes_[a]) {
            axes_[a] = value;
            RecordedEvent e;
            e.frame = frame;
            e.kind = RecordedEvent::Kind::Axis;
            e.code = static_cast<int>(a);
            e.value = value;
            out.push_back(e);
        }
    }
    if (input.ControllerConnected() != controllerConnected_) {
        controllerConnected_ = input.ControllerConnected();
        RecordedEvent e;
        e.frame = frame;
        e.kind = RecordedEvent::Kind::Controller;
        e.down = controllerConnected_;
        out.push_back(e);
    }
    // Every mouse press, release and drag moves the mouse to where it happened; a position the
    // events do not explain came from a plain move.
    Vec2 mouse = mousePosition_;
    for (const PointerEvent& p : input.PointerEvents()) {
        RecordedEvent e;
        e.frame = frame;
        e.kind = RecordedEvent::Kind::Pointer;
        e.code = p.pointerId;
        e.pointer = p.kind;
        e.position = p.position;
        out.push_back(e);
        if (p.pointerId == InputState::kMousePointerId) {
            mouse = p.position;
        }
    }
    // Comes after the pointer events, so the last position written for the frame is the final one.
    // A release at (20, 20) followed by a move to (30, 30) gives the pointer event and then this
    // one.
    if (input.MousePosition() != mouse) {
        RecordedEvent e;
        e.frame = frame;
        e.kind = RecordedEvent::Kind::Mouse;
        e.position = input.MousePosition();
        out.push_back(e);
    }
    mousePosition_ = input.MousePosition();
    if (screen.width != screenWidth_ || screen.height != screenHeight_) {
        screenWidth_ = screen.width;
        screenHeight_ = screen.height;
        RecordedEvent e;
        e.frame = frame;
        e.kind = RecordedEvent::Kind::Screen;
        e.code = screen.width;
        e.value = static_cast<float>(screen.height);
        out.push_back(e);
    }
}

}  // namespace wr
