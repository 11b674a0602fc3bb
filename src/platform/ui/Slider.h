#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerTarget.h"

namespace wr {

class RectTransform;

// A value between a minimum and a maximum, shown by a fill rectangle whose right anchor follows
// it. An interactable slider takes its value from where the pointer is along its own
// rectangle; the loading bar is not interactable.
class Slider : public Component, public PointerTarget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    RectTransform* fillRect = nullptr;
    bool interactable = true;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    // Clamped to the range; a changed value is reported.
    void SetValue(float value);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

protected:
    void OnCreate() override;

private:
    void FollowPointer(const PointerEventData& event);
    void UpdateFill();
    float value_ = 0.0f;
};

}  // namespace wr
