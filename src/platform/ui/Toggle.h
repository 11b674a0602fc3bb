#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/ClickEvent.h"
#include "platform/ui/PointerTarget.h"

namespace wr {

class Image;

// An on/off switch. A click flips it; a change, by click or by SetIsOn, is reported to the
// value listeners with the new state. Toggles of one group are exclusive: switching one on
// switches the others off (they report first), and a click on the one that is on does nothing.
class Toggle : public Component, public PointerTarget {
public:
    Image* targetGraphic = nullptr;
    std::string onSprite;
    std::string offSprite;
    std::vector<Toggle*> group;
    bool interactable = true;
    Event<bool> onValueChanged;
    // Every click on a usable toggle, before it flips (also on the one of a group that is on).
    ClickEvent onClick;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool isOn);

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnCreate() override;

private:
    void ApplyLook();
    bool isOn_ = false;
};

}  // namespace wr
