#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"

namespace wr {

class Canvas;

// A UI object's layout rectangle inside its parent's (or, at the top, the whole screen):
// anchors are fractions of the parent, the pivot a fraction of the rectangle itself, the
// anchored position the pivot's offset from its anchor point and the size offset what is added
// to the anchors' span, both in canvas units.
//
// The rectangle is worked out again only when its own fields, its parent's rectangle (and so
// the screen) or the hierarchy above it change: the fields are public, so a read compares them
// and the parent's result with what the cached result was made from, and the nearest parent with
// a rectangle or a canvas is looked up again only after the scene's structure changed.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};

    // Screen pixels, origin bottom left.
    Rect ScreenRect() const;
    // The pivot in screen pixels: the object's place on a screen-space canvas.
    Vec2 ScreenPosition() const;
    // Moves the anchored position so that the pivot lands on the screen point.
    void SetScreenPosition(Vec2 screen);
    // Screen pixels per canvas unit.
    float Scale() const;
    // The size in canvas units.
    Vec2 Size() const;
    // The screen point relative to the pivot, in canvas units. Fails on a canvas that has no
    // size on this screen, or for a point that is no number.
    bool ScreenPointToLocalPointInRectangle(Vec2 screen, Vec2& local) const;
    // The canvas this rectangle lies on, or null.
    const Canvas* GetCanvas() const;

    // Stretches over the whole parent.
    void Stretch();

private:
    struct Frame {
        Rect rect;
        float scale = 1.0f;
        bool operator==(const Frame&) const = default;
    };
    struct Fields {
        Vec2 anchorMin;
        Vec2 anchorMax;
        Vec2 pivot;
        Vec2 anchoredPosition;
        Vec2 sizeDelta;
        bool operator==(const Fields&) const = default;
    };
    struct Cache {
        std::uint64_t structure = 0;  // SceneObject::StructureVersion() of the parent lookup
        const RectTransform* parentRect = nullptr;
        const Canvas* parentCanvas = nullptr;
        bool valid = false;
        Fields fields;
        Frame parent;
        Frame frame;
        Vec2 anchor;
    };
    Fields CurrentFields() const {
        return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    }
    Frame ParentFrame() const;
    const Frame& Compute(Vec2* anchorPoint) const;

    mutable Cache cache_;
};

}  // namespace wr
