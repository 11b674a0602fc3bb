#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/render/Color.h"
#include "platform/render/RenderItem.h"

namespace wr {

class Canvas;
class RectTransform;
class RenderList;
struct RenderContext;

// Something of the UI that draws or can be hit: an image or a text label. It sits on an object
// with a RectTransform below a Canvas, and joins that canvas while it is enabled.
class Widget : public Component {
public:
    Color color;
    // Whether pointers stop at this widget (invisible hit areas have a colour alpha of 0).
    bool raycastTarget = false;

    RectTransform* Layout() const { return rect_; }
    Canvas* GetCanvas() const { return canvas_; }
    // Screen pixels, origin bottom left; empty without a layout rectangle.
    Rect ScreenRect() const;
    bool HitTest(Vec2 screen) const;

    // Puts this widget's items on the list; `order` is its place in the canvas.
    virtual void AppendItems(RenderList& list, const RenderContext& context, int layer,
                             int order) const = 0;

protected:
    // Set by a widget that stands for its subtree (DrawGroup): its canvas counts the items that
    // follow it into its group.
    bool groups_ = false;

    // A render item of this widget in canvas space, its box in the list's top-left pixels.
    RenderItem BaseItem(const RenderContext& context, int layer, int order) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    RectTransform* rect_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::int64_t hierarchyIndex_ = 0;
};

}  // namespace wr
