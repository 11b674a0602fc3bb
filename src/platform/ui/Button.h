#pragma once

#include <string>
#include <vector>

#include "platform/render/Color.h"

#include "platform/core/Component.h"
#include "platform/ui/ClickEvent.h"
#include "platform/ui/PointerTarget.h"

namespace wr {

class Image;
class Widget;

// A pressable area: a click (down and up on it) runs the click listeners while the button is
// interactable and enabled. Its target image shows the normal, pressed or disabled look; a
// disabled button is still hit, so a press on it does not fall through to what lies below.
class Button : public Component, public PointerTarget {
public:
    Image* targetGraphic = nullptr;
    std::string normalSprite;
    std::string pressedSprite;
    std::string disabledSprite;
    ClickEvent onClick;
    // What the face carries (caption, icon): drawn in its own colour, and greyed while the
    // button cannot be used.
    struct Content {
        Widget* widget = nullptr;
        Color normal;
        Color disabled;
    };
    std::vector<Content> contents;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable and enabled: a click would run the listeners.
    bool Reacts() const { return interactable_ && IsActiveAndEnabled(); }
    bool Pressed() const { return pressedBy_ != kNoPointer; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

    // Shows the look of the current state.
    void ApplyLook();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1000;
    bool interactable_ = true;
    int pressedBy_ = kNoPointer;
};

}  // namespace wr
