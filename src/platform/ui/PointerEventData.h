#pragma once

#include "platform/core/Vec2.h"

namespace wr {

class Canvas;

// What a widget hears about a pointer: where it is now and where it went down, in screen
// pixels (origin bottom left), and the canvas it went down on, which screen-to-local
// conversions use.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    const Canvas* pressCanvas = nullptr;
    // When the pointer went down, as the device stamped it, on the input state's poll clock.
    double pressTime = 0.0;
};

}  // namespace wr
