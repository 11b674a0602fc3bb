#pragma once

#include "platform/core/Component.h"

namespace wr {
class RectTransform;
}  // namespace wr

// Makes the two note-mode tap areas each half the screen wide, once, when it is created. The
// areas sit on a canvas whose units are screen pixels and stretch over its height.
class NoteModeButtonSizeFitter : public wr::Component {
public:
    wr::RectTransform* left = nullptr;   // scene-set
    wr::RectTransform* right = nullptr;  // scene-set

protected:
    void OnCreate() override;
};
