#pragma once

namespace wr {

class Camera;
struct Screen;

// What a drawable needs to place itself in screen pixels.
struct RenderContext {
    const Camera* mainCamera = nullptr;  // world items are skipped without one
    const Screen* screen = nullptr;
};

}  // namespace wr
