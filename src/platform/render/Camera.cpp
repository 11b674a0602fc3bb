/*
 * Converts points between world units, the camera's viewport and screen pixels. The viewport
 * conversions use the owner's position, orthographicSize and Aspect; the screen conversions add
 * the viewport rectangle on top. Screen size and position are read on each call, so results follow
 * a resize or a moved camera. Owner rotation plays no part.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace wr {

float Camera::Aspect() const {
    const Screen& screen = GetEngine().GetScreen();
    const float w = static_cast<float>(screen.width) * viewportRect_.width;
    const float h = static_cast<float>(screen.height) * viewportRect_.height;
    // An area without height gives 1 instead of dividing by zero.
    return h > 0.0f ? w / h : 1.0f;
}

Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const {
    const Vec2 centre = Owner().Position();
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * Aspect();
    // With a size of 5 and an aspect of 2, viewport (1, 1) lies 10 units right of and 5 above the
    // centre.
    return {centre.x + (viewport.x - 0.5f) * 2.0f * halfWidth,
            centre.y + (viewport.y - 0.5f) * 2.0f * halfHeight};
}

// The inverse of ViewportToWorldPoint; it needs a non-zero size and aspect to divide by.
Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    const Vec2 centre = Owner().Position();
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * Aspect();
    return {(world.x - centre.x) / (2.0f * halfWidth) + 0.5f,
            (world.y - centre.y) / (2.0f * halfHeight) + 0.5f};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Screen& s = GetEngine().GetScreen();
    const float px = viewportRect_.x * static_cast<float>(s.width);
    const float py = viewportRect_.y * static_cast<float>(s.height);
    const float pw = viewportRect_.width * static_cast<float>(s.width);
    const float ph = viewportRect_.height * static_cast<float>(s.height);
    // An area without pixels has no inverse mapping, so every screen point gives the camera's
    // centre.
    if (pw <= 0.0f || ph <= 0.0f) {
        return Owner().Position();
    }
    return ViewportToWorldPoint({(screen.x - px) / pw, (screen.y - py) / ph});
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    const Screen& s = GetEngine().GetScreen();
    const Vec2 v = WorldToViewportPoint(world);
    return {(viewportRect_.x + v.x * viewportRect_.width) * static_cast<float>(s.width),
            (viewportRect_.y + v.y * viewportRect_.height) * static_cast<float>(s.height)};
}

void Camera::TopLeftPixelMapping(Vec2& scale, Vec2& offset) const {
    // The mapping is affine: two points give it.
    const float screenHeight = static_cast<float>(GetEngine().GetScreen().height);
    const Vec2 origin = WorldToScreenPoint({0.0f, 0.0f});
    const Vec2 unit = WorldToScreenPoint({1.0f, 1.0f});
    // Only y is negated, since only that axis turns over. On a 1280x720 screen, with size 5, a
    // full viewport and the camera at the origin, scale is (72, -72) and offset (640, 360), so
    // world y 2 lands at pixel row 216.
    scale = {unit.x - origin.x, -(unit.y - origin.y)};
    offset = {origin.x, screenHeight - origin.y};
}

void Camera::OnEnable() {
    GetEngine().AddCamera(*this);
}

void Camera::OnDisable() {
    GetEngine().RemoveCamera(*this);
}

Rect Camera::WorldBounds() const {
    const Vec2 lo = ViewportToWorldPoint({0.0f, 0.0f});
    const Vec2 hi = ViewportToWorldPoint({1.0f, 1.0f});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace wr
