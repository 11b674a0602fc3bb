#pragma once

#include "platform/input/PointerEvent.h"

namespace wr {

// Receives the frame's pointer events before any game hook runs (the UI canvas).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void HandlePointer(const PointerEvent& event) = 0;
};

}  // namespace wr
