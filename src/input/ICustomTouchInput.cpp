#include "input/ICustomTouchInput.h"

ICustomTouchInput::~ICustomTouchInput() {
    // The registry keeps plain pointers; a control that is gone must not stay reachable.
    if (TouchInput* registry = registeredIn.Get()) {
        registry->Unregister(this);
    }
}
