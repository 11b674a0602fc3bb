#pragma once

#include "platform/input/PointerEvent.h"

namespace wr {

// Receives the frame's pointer events before any game hook runs (the UI canvas).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void HandlePointer(const PointerEvent& event) = 0;
    // Something above took the pointers (a full-screen video): drop every pointer held, with
    // no clicks, so that nothing under it acts on a press it never saw end.
    virtual void CancelPointers() {}
};

}  // namespace wr
