/*
 * Routes clicks and code through one SetIsOn, so state, sprite, group and listeners change
 * together.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Image.h"

namespace wr {

void Toggle::OnCreate() {
    ApplyLook();
}

void Toggle::SetIsOn(bool isOn) {
    if (isOn_ == isOn) {
        return;
    }
    // Stored before the group and the listeners run, so a nested call with the same state returns
    // at once.
    isOn_ = isOn;
    ApplyLook();
    // The nested calls pass false and skip this branch, so the switching goes one level deep.
    if (isOn) {
        for (Toggle* other : group) {
            if (other != nullptr && other != this) {
                other->SetIsOn(false);
            }
        }
    }
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
    if (!interactable || !IsActiveAndEnabled()) {
        return;
    }
    onClick.Invoke();
    if (isOn_ && !group.empty()) {
        return;
    }
    SetIsOn(!isOn_);
}

void Toggle::ApplyLook() {
    if (targetGraphic != nullptr) {
        const std::string& look = isOn_ ? onSprite : offSprite;
        if (!look.empty()) {
            targetGraphic->sprite = look;
        }
    }
}

}  // namespace wr
