/*
 * Binds a widget to its layout rectangle and canvas while it is enabled, and derives hit tests and
 * render items from that rectangle.
 */
#include "platform/ui/Widget.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace wr {

void Widget::OnEnable() {
    rect_ = Owner().GetComponent<RectTransform>();
    canvas_ = nullptr;
    // Starts at the widget's own object and stops at the first canvas found, so the nearest one
    // wins.
    for (SceneObject* p = &Owner(); p != nullptr && canvas_ == nullptr; p = p->Parent()) {
        canvas_ = p->GetComponent<Canvas>();
    }
    if (canvas_ != nullptr) {
        canvas_->Join(*this);
    }
}

void Widget::OnDisable() {
    if (canvas_ != nullptr) {
        canvas_->Leave(*this);
    }
}

Rect Widget::ScreenRect() const {
    // Without a layout rectangle this is a default Rect, and HitTest is false.
    return rect_ != nullptr ? rect_->ScreenRect() : Rect{};
}

RenderItem Widget::BaseItem(const RenderContext& context, int layer, int order) const {
    const float height = static_cast<float>(
        context.screen != nullptr ? context.screen->height : GetEngine().GetScreen().height);
    const Rect r = ScreenRect();
    RenderItem item;
    item.space = RenderItem::Space::Canvas;
    item.objectName = Owner().Name();
    item.sortingLayer = layer;
    item.order = order;
    item.sequence = static_cast<std::uint64_t>(hierarchyIndex_);
    // Flips y from bottom-left to top-left: on a screen 1080 high, a rectangle from y 100 to 150
    // gets a box y of 930.
    item.box = {r.x, height - r.YMax(), r.width, r.height};
    item.color = color;
    return item;
}

bool Widget::HitTest(Vec2 screen) const {
    return rect_ != nullptr && rect_->ScreenRect().Contains(screen);
}

}  // namespace wr
