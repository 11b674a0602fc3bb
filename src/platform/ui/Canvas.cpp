/*
 * Keeps the joined widgets in hierarchy order and walks that order forwards to build render items
 * and backwards to find what a point hits. A join only marks the list stale; the next read numbers
 * the tree below the canvas and sorts by those numbers. While enabled, the canvas is registered
 * with the engine for drawing and, if the scene has an event system, with that for pointers.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widget.h"

namespace wr {

namespace {
// Room for every widget of the game's screens, so that showing a panel in play does not reach
// the heap.
constexpr std::size_t kReservedWidgets = 512;

}  // namespace

void Canvas::Number(const SceneObject& object, std::int64_t& next) {
    // A group comes before every other widget of its object: they are in it.
    for (const bool groups : {true, false}) {
        for (const auto& component : object.Components()) {
            if (auto* widget = dynamic_cast<Widget*>(component.get());
                widget != nullptr && widget->groups_ == groups) {
                widget->hierarchyIndex_ = next++;
            }
        }
    }
    for (const SceneObject* child : object.Children()) {
        Number(*child, next);
    }
}

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    const Screen& screen = GetEngine().GetScreen();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // The tighter axis decides: a 1280x720 reference on a 1024x768 screen gives min(0.8, 1.07) =
    // 0.8.
    return std::min(static_cast<float>(screen.width) / referenceResolution.x,
                    static_cast<float>(screen.height) / referenceResolution.y);
}

Rect Canvas::ScreenRect() const {
    return GetEngine().GetScreen().Bounds();
}

void Canvas::OnCreate() {
    widgets_.reserve(kReservedWidgets);
}

void Canvas::OnEnable() {
    GetEngine().AddDrawable(*this);
    eventSystem_ = GetScene().FindComponent<EventSystem>();
    if (eventSystem_ != nullptr) {
        eventSystem_->AddCanvas(*this);
    }
}

void Canvas::OnDisable() {
    GetEngine().RemoveDrawable(*this);
    if (eventSystem_ != nullptr) {
        eventSystem_->RemoveCanvas(*this);
        eventSystem_ = nullptr;
    }
}

void Canvas::OnDestroy() {
    OnDisable();
    // Joined widgets point back at this canvas; clearing that keeps them from reaching it once it
    // is gone.
    for (Widget* widget : widgets_) {
        widget->canvas_ = nullptr;
    }
    widgets_.clear();
}

void Canvas::Join(Widget& widget) {
    if (std::find(widgets_.begin(), widgets_.end(), &widget) == widgets_.end()) {
        widgets_.push_back(&widget);
        dirty_ = true;
    }
}

void Canvas::Leave(Widget& widget) {
    const auto it = std::find(widgets_.begin(), widgets_.end(), &widget);
    if (it != widgets_.end()) {
        // Erasing keeps the order of the remaining widgets, so the list need not be marked stale.
        widgets_.erase(it);
    }
    if (eventSystem_ != nullptr) {
        // A pointer pressed on this widget must not keep a capture that refers to it after it has
        // left.
        eventSystem_->Forget(widget);
    }
}

const std::vector<Widget*>& Canvas::Widgets() const {
    SortWidgets();
    return widgets_;
}

void Canvas::SortWidgets() const {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    std::int64_t next = 0;
    // Widgets that have not joined are numbered too; only the relative order of the joined ones
    // matters to the sort.
    Number(Owner(), next);
    std::sort(widgets_.begin(), widgets_.end(), [](const Widget* a, const Widget* b) {
        return a->hierarchyIndex_ < b->hierarchyIndex_;
    });
}

Widget* Canvas::Raycast(Vec2 screen) const {
    SortWidgets();
    // The last widget in the list is drawn on top, so the walk from the end meets the topmost hit
    // first.
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
        Widget* widget = *it;
        if (widget->raycastTarget && widget->IsActiveAndEnabled() && widget->HitTest(screen)) {
            return widget;
        }
    }
    return nullptr;
}

void Canvas::AppendRenderItems(RenderList& list, const RenderContext& context) const {
    SortWidgets();
    // The groups open at this point of the walk (nested ones inside out), each with its marker.
    struct Open {
        const SceneObject* owner;
        std::size_t marker;
    };
    constexpr int kDepth = 4;
    Open open[kDepth] = {};
    int depth = 0;
    const auto close = [&] {
        --depth;
        const std::size_t marker = open[depth].marker;
        // The marker itself is not counted: with the marker at index 3 and 8 items in the list,
        // the group holds 8 - 3 - 1 = 4.
        list.At(marker).groupItems = static_cast<std::uint32_t>(list.Size() - marker - 1);
    };
    const auto within = [](const SceneObject* object, const SceneObject* group) {
        for (; object != nullptr; object = object->Parent()) {
            if (object == group) {
                return true;
            }
        }
        return false;
    };
    int order = 0;
    for (const Widget* widget : widgets_) {
        if (!widget->IsActiveAndEnabled()) {
            continue;
        }
        // Depth-first order keeps a group's widgets in one run, so the first widget outside the
        // owner's subtree ends the group. Several nested groups can end at the same widget, hence
        // the loop.
        while (depth > 0 && !within(&widget->Owner(), open[depth - 1].owner)) {
            close();
        }
        const std::size_t before = list.Size();
        widget->AppendItems(list, context, sortOrder, order++);
        // A group opens only if it added exactly one item, its marker, because the count is
        // written to that item later. With four groups already open a further one is not opened,
        // and its items count towards those around it.
        if (widget->groups_ && depth < kDepth && list.Size() == before + 1) {
            open[depth++] = {&widget->Owner(), before};
        }
    }
    while (depth > 0) {
        close();
    }
}

}  // namespace wr
