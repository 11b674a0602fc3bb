#pragma once

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"

namespace wr {

class Canvas;

// A UI object's layout rectangle inside its parent's (or, at the top, the whole screen):
// anchors are fractions of the parent, the pivot a fraction of the rectangle itself, the
// anchored position the pivot's offset from its anchor point and the size offset what is added
// to the anchors' span, both in canvas units.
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
    };
    Frame ParentFrame() const;
    Frame Compute(Vec2* anchorPoint) const;
};

}  // namespace wr
