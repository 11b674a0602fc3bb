/*
 * Edges, centre and hit tests, all derived from one corner and a size.
 */
#pragma once

#include "platform/core/Vec2.h"

namespace wr {

// An axis-aligned rectangle given by its lower-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside: a 2 by 2 rectangle at the origin contains (2, 2).
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
    }
    // Strict, so x spans 0..2 and 2..4 only touch: 2 < 2 fails.
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.XMax() && o.x < XMax() && y < o.YMax() && o.y < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace wr
