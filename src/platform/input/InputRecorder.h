#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/InputRecording.h"

namespace wr {

class InputState;
struct Screen;

// Turns what the devices delivered in a frame into recording events, read from the input state
// once the frame has run (its edges last until the next frame starts). Any backend can be
// recorded this way: the recorder sees only the input state and the screen, never the devices.
// Key and button edges, the pointer events in their order, axis values, the controller
// connection, the mouse position and the screen size are kept; within one frame only the order
// of the pointer events matters to the game, so that is all of the order that is kept.
class InputRecorder {
public:
    // The state a fresh engine starts from.
    explicit InputRecorder(int screenWidth = 1280, int screenHeight = 720);

    // Appends the events of `frame` to `out`; reuses its memory, so steady play allocates nothing
    // once `out` has grown to a frame's worth.
    void Capture(std::int64_t frame, const InputState& input, const Screen& screen,
                 std::vector<InputRecording::Event>& out);

private:
    static constexpr std::size_t kAxes = static_cast<std::size_t>(ControllerAxis::Count);

    std::array<float, kAxes> axes_{};
    bool controllerConnected_ = false;
    Vec2 mousePosition_;
    int screenWidth_;
    int screenHeight_;
};

}  // namespace wr
