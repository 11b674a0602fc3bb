#pragma once

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"

namespace wr {

// An orthographic camera centred on its object. The viewport rectangle is the part of the
// screen it draws to, in viewport units (0..1); letterboxing narrows it.
class Camera : public Component {
public:
    // Half the visible height in world units.
    float orthographicSize = 5.0f;

    const Rect& ViewportRect() const { return viewportRect_; }
    void SetViewportRect(const Rect& rect) { viewportRect_ = rect; }

    // Width over height of the area this camera draws to, in pixels.
    float Aspect() const;
    // Viewport coordinates: 0 at the left/bottom edge of the camera's area, 1 at the right/top.
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;
    Vec2 WorldToViewportPoint(Vec2 world) const;
    // Screen pixels, origin bottom left.
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // The world rectangle the camera sees.
    Rect WorldBounds() const;
    // World to screen pixels with the origin at the top left and y growing downwards (as the
    // render list gives boxes) as pixel = world * scale + offset, worked out once so that the
    // render pass applies it to every item without asking the camera again.
    void TopLeftPixelMapping(Vec2& scale, Vec2& offset) const;

protected:
    // Enabled cameras are known to the engine, so the render pass finds the main one without
    // a search through the scene.
    void OnEnable() override;
    void OnDisable() override;

private:
    Rect viewportRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace wr
