#include "platform/ui/Button.h"

#include "platform/ui/Image.h"

namespace wr {

void Button::OnCreate() {
    ApplyLook();
}

void Button::OnEnable() {
    ApplyLook();
}

// A switched-off button looks disabled; its image stays and still takes the press.
void Button::OnDisable() {
    pressedBy_ = kNoPointer;
    if (targetGraphic != nullptr && !disabledSprite.empty()) {
        targetGraphic->sprite = disabledSprite;
    }
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) {
        pressedBy_ = kNoPointer;
    }
    ApplyLook();
}

void Button::ApplyLook() {
    if (targetGraphic == nullptr) {
        return;
    }
    const std::string* look = &normalSprite;
    if (!interactable_ || !Enabled()) {
        look = &disabledSprite;
    } else if (Pressed()) {
        look = &pressedSprite;
    }
    if (!look->empty()) {
        targetGraphic->sprite = *look;
    }
}

void Button::OnPointerDown(const PointerEventData& event) {
    if (!interactable_) {
        return;
    }
    pressedBy_ = event.pointerId;
    ApplyLook();
}

void Button::OnPointerUp(const PointerEventData& event) {
    if (pressedBy_ == event.pointerId) {
        pressedBy_ = kNoPointer;
        ApplyLook();
    }
}

void Button::OnPointerClick(const PointerEventData& /*event*/) {
    if (Reacts()) {
        onClick.Invoke();
    }
}

}  // namespace wr
