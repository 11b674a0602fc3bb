#pragma once

#include "platform/ui/PointerEventData.h"

namespace wr {

// A component that reacts to pointers on the widget it sits on (or on a widget below it in the
// hierarchy). The event system gives a pointer to the target under its press for as long as
// it stays down, so a finger that went down on a button stays that button's.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    // Up over the same target that took the press.
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    // Whether a pointer this target takes is kept from the play field. On-screen game
    // controls (the stick, the tap areas) are part of the play field and say no.
    virtual bool ClaimsPointer() const { return true; }

protected:
    PointerTarget() = default;
    PointerTarget(const PointerTarget&) = default;
    PointerTarget& operator=(const PointerTarget&) = default;
};

}  // namespace wr
