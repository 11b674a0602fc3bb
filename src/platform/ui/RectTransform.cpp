/*
 * Computes a layout rectangle in screen pixels from anchors and offsets, and converts screen
 * points back to canvas units. Compute asks the parent for its frame, which recurses up to a
 * canvas or the screen, and reuses the cached result if that frame and the own fields are
 * unchanged. The scale found at the top is handed down the chain as it is.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace wr {

RectTransform::Frame RectTransform::ParentFrame() const {
    const std::uint64_t structure = SceneObject::StructureVersion();
    // The cached parent pointers are trusted only for the structure version they were found under;
    // any other version repeats the search before they are used.
    if (cache_.structure != structure) {
        cache_.structure = structure;
        cache_.parentRect = nullptr;
        cache_.parentCanvas = nullptr;
        for (SceneObject* p = Owner().Parent(); p != nullptr; p = p->Parent()) {
            // On an object that has both, the rectangle wins over the canvas.
            if (const auto* rect = p->GetComponent<RectTransform>()) {
                cache_.parentRect = rect;
                break;
            }
            if (const auto* canvas = p->GetComponent<Canvas>()) {
                cache_.parentCanvas = canvas;
                break;
            }
        }
    }
    if (cache_.parentRect != nullptr) {
        // The parent is asked on every read, not just after a structure change, so a changed field
        // far up the chain still reaches this rectangle.
        return cache_.parentRect->Compute(nullptr);
    }
    if (cache_.parentCanvas != nullptr) {
        return {cache_.parentCanvas->ScreenRect(), cache_.parentCanvas->ScaleFactor()};
    }
    return {GetEngine().GetScreen().Bounds(), 1.0f};
}

const RectTransform::Frame& RectTransform::Compute(Vec2* anchorPoint) const {
    const Frame parent = ParentFrame();
    const Fields fields = CurrentFields();
    if (cache_.valid && cache_.parent == parent && cache_.fields == fields) {
        if (anchorPoint != nullptr) {
            *anchorPoint = cache_.anchor;
        }
        return cache_.frame;
    }
    const Vec2 parentSize{parent.rect.width, parent.rect.height};
    const Vec2 span = anchorMax - anchorMin;
    // The anchors' share of the parent is already in pixels; only the size offset needs scaling.
    // Anchors 0 to 1 in a 1024 wide parent with offset -100 at scale 0.8 give 1024 - 80 = 944.
    const Vec2 size{span.x * parentSize.x + sizeDelta.x * parent.scale,
                    span.y * parentSize.y + sizeDelta.y * parent.scale};
    // The anchor point lies at the pivot's fraction of the anchor span: anchors 0.25 and 0.75 with
    // pivot 0.5 in a parent 1000 wide at x 0 give (0.25 + 0.25) * 1000 = 500.
    const Vec2 anchor{parent.rect.x + (anchorMin.x + span.x * pivot.x) * parentSize.x,
                      parent.rect.y + (anchorMin.y + span.y * pivot.y) * parentSize.y};
    if (anchorPoint != nullptr) {
        *anchorPoint = anchor;
    }
    const Vec2 pivotAt = anchor + anchoredPosition * parent.scale;
    // Stepping back from the pivot by its share of the size gives the lower left corner.
    cache_.frame = {{pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y},
                    parent.scale};
    cache_.anchor = anchor;
    cache_.parent = parent;
    cache_.fields = fields;
    cache_.valid = true;
    return cache_.frame;
}

Rect RectTransform::ScreenRect() const {
    return Compute(nullptr).rect;
}

Vec2 RectTransform::ScreenPosition() const {
    const Rect r = ScreenRect();
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

void RectTransform::SetScreenPosition(Vec2 screen) {
    Vec2 anchor;
    const Frame& frame = Compute(&anchor);
    if (frame.scale > 0.0f) {
        // This inverts the placement in Compute: with the anchor at 500 and scale 0.8, screen x
        // 580 gives (580 - 500) / 0.8 = 100. The cache needs no reset, as the next read sees the
        // changed field.
        anchoredPosition = (screen - anchor) / frame.scale;
    }
}

float RectTransform::Scale() const {
    return ParentFrame().scale;
}

Vec2 RectTransform::Size() const {
    const Frame frame = Compute(nullptr);
    if (frame.scale <= 0.0f) {
        return {};
    }
    return Vec2{frame.rect.width, frame.rect.height} / frame.scale;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(Vec2 screen, Vec2& local) const {
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        return false;
    }
    const Frame frame = Compute(nullptr);
    // Written as a negated comparison so that a NaN scale is refused as well; local is left
    // untouched on failure.
    if (!(frame.scale > 0.0f) || !std::isfinite(frame.scale)) {
        return false;
    }
    const Vec2 pivotAt{frame.rect.x + frame.rect.width * pivot.x,
                       frame.rect.y + frame.rect.height * pivot.y};
    local = (screen - pivotAt) / frame.scale;
    return true;
}

const Canvas* RectTransform::GetCanvas() const {
    // This search includes the object itself, whereas ParentFrame starts at its parent.
    for (SceneObject* p = &Owner(); p != nullptr; p = p->Parent()) {
        if (const auto* canvas = p->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    // With the anchors at the parent's corners, a zero size offset makes both rectangles equal.
    sizeDelta = {};
}

}  // namespace wr
