/*
 * Maps a pointer's horizontal place on the slider's rectangle to a value, and the value to the
 * width of the fill. Pointer input and direct calls both end in SetValue, which notifies listeners
 * only of real changes.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace wr {

void Slider::OnCreate() {
    UpdateFill();
}

void Slider::SetValue(float value) {
    // NaN would pass through the clamp and never equal the stored value, so it is replaced first.
    if (std::isnan(value)) {
        value = minValue;
    }
    // The bounds are ordered here because minValue may exceed maxValue, and std::clamp requires
    // low <= high.
    const float clamped =
        std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (clamped == value_) {
        // The fill is refreshed even for an equal value, since the range may have changed around
        // it.
        UpdateFill();
        return;
    }
    value_ = clamped;
    UpdateFill();
    onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    const float span = maxValue - minValue;
    // A reversed range works too: from 10 to 0, value 4 gives (4 - 10) / -10 = 0.6. An empty range
    // counts as 0 to avoid dividing by zero.
    return span != 0.0f ? std::clamp((value_ - minValue) / span, 0.0f, 1.0f) : 0.0f;
}

void Slider::UpdateFill() {
    if (fillRect != nullptr) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = NormalizedValue();
    }
}

void Slider::OnPointerDown(const PointerEventData& event) {
    FollowPointer(event);
}

void Slider::OnDrag(const PointerEventData& event) {
    FollowPointer(event);
}

void Slider::FollowPointer(const PointerEventData& event) {
    const auto* rect = Owner().GetComponent<RectTransform>();
    if (!interactable || rect == nullptr) {
        return;
    }
    const Rect r = rect->ScreenRect();
    if (r.width <= 0.0f) {
        return;
    }
    // A drag past either end sticks to that end. With the rectangle at x 100 and 200 wide, a
    // pointer at 150 gives 0.25, which is 2.5 in a range of 0 to 10.
    const float t = std::clamp((event.position.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

}  // namespace wr
