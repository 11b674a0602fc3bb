#pragma once

#include "platform/core/Rect.h"

namespace wr {

// The drawable surface in pixels, origin at the bottom left, and the part of it that no notch
// or rounded corner covers.
struct Screen {
    int width = 1280;
    int height = 720;
    Rect safeArea{0.0f, 0.0f, 1280.0f, 720.0f};

    // The whole surface in pixels, origin at the bottom left.
    constexpr Rect Bounds() const {
        return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    }
    float Aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

}  // namespace wr
