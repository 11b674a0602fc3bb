#pragma once

#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace wr {
class RectTransform;
}  // namespace wr

// Makes the two note-mode tap areas each half the screen wide: when it is created, and again
// after every change of the screen (a resize, a rotation, a new safe area), so that a phone
// turned mid-interlude still splits its taps in the middle. The areas sit on a canvas whose
// units are screen pixels and stretch over its height.
class NoteModeButtonSizeFitter : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    wr::RectTransform* left = nullptr;   // scene-set
    wr::RectTransform* right = nullptr;  // scene-set

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Fit();

    int measuredWidth = 0;
    int measuredHeight = 0;
    wr::Rect measuredSafeArea;
};
