/*
 * Turns the button's state into colours and a sprite, and clicks into listener calls. ApplyLook
 * works the look out afresh from the interactable flag, the enabled state and the pressing
 * pointer, so callers update those before calling it.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Image.h"
#include "platform/ui/Widget.h"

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
    for (const Content& content : contents) {
        if (content.widget != nullptr) {
            content.widget->color = content.disabled;
        }
    }
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Dropping the press keeps the button from looking pressed if it becomes interactable again
    // while the finger is still down.
    if (!interactable) {
        pressedBy_ = kNoPointer;
    }
    ApplyLook();
}

void Button::ApplyLook() {
    const bool usable = interactable_ && Enabled();
    for (const Content& content : contents) {
        if (content.widget != nullptr) {
            content.widget->color = usable ? content.normal : content.disabled;
        }
    }
    if (targetGraphic == nullptr) {
        return;
    }
    const std::string* look = &normalSprite;
    if (!usable) {
        look = &disabledSprite;
    } else if (Pressed()) {
        look = &pressedSprite;
    }
    // An empty name leaves the sprite already shown in place.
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
    // The last pointer to press owns the look: after downs of 1 and 2, the up of 1 changes nothing
    // and the up of 2 ends the press.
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
