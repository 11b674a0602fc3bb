#pragma once

#include "platform/ui/Widget.h"

namespace wr {

class RectTransform;

// The widgets of an object and its children drawn as one: `alpha` fades them together (no
// overlap shows through), and a backend that can keeps the picture of those inside `region`
// (its own rectangle when unset) and draws it in one go while nothing in it changes. Widgets
// of the group outside the region are drawn one by one; they must come before the ones inside.
class DrawGroup : public Widget {
public:
    DrawGroup() { groups_ = true; }

    float alpha = 1.0f;
    RectTransform* region = nullptr;

    void AppendItems(RenderList& list, const RenderContext& context, int layer,
                     int order) const override;
};

}  // namespace wr
