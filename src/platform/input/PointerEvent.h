#pragma once

#include "platform/core/Vec2.h"

namespace wr {

// A press, release or drag of a finger or the mouse, in screen pixels (origin bottom left).
struct PointerEvent {
    enum class Kind { Down, Up, Drag };
    Kind kind = Kind::Down;
    int pointerId = 0;  // touches by finger id; the mouse is -1
    Vec2 position;
    Vec2 delta;
    // When the device saw it, on the input state's poll clock.
    double time = 0.0;
};

}  // namespace wr
