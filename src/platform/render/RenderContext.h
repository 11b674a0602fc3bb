#pragma once

#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"

namespace wr {

class Camera;
struct Screen;

// What a drawable needs to place itself in screen pixels.
struct RenderContext {
    const Camera* mainCamera = nullptr;  // world items are skipped without one
    const Screen* screen = nullptr;
    // The main camera's mapping from world units to screen pixels with the origin at the top
    // left, worked out once per frame: pixel = world * scale + offset (scale.y < 0).
    Vec2 worldScale;
    Vec2 worldOffset;

    // A world box centred on `centre` as a box in screen pixels from the top left.
    Rect WorldBoxToPixels(Vec2 centre, Vec2 size) const {
        const float width = (size.x < 0.0f ? -size.x : size.x) * worldScale.x;
        const float height = (size.y < 0.0f ? -size.y : size.y) * -worldScale.y;
        const Vec2 middle{centre.x * worldScale.x + worldOffset.x,
                          centre.y * worldScale.y + worldOffset.y};
        return {middle.x - width * 0.5f, middle.y - height * 0.5f, width, height};
    }
};

}  // namespace wr
