#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Rect.h"
#include "platform/render/Color.h"

namespace wr {

// One thing a backend draws this frame. The views point into the components that drew them and
// stay valid until the next frame starts; a backend copies what it keeps.
struct RenderItem {
    // A group stands before the items of a subtree drawn as one (`groupItems` of them follow
    // it): its box is the group's rectangle and its colour's alpha multiplies theirs. A backend
    // may keep the picture of the items inside the box between frames and draw it in one go.
    enum class Kind : std::uint8_t { Sprite, Text, Group };
    // World items are drawn through the main camera; canvas items (the UI) come after all of them.
    enum class Space : std::uint8_t { World, Canvas };
    enum class Align : std::uint8_t { Left, Center, Right };

    Kind kind = Kind::Sprite;
    Space space = Space::World;
    std::string_view objectName;
    int sortingLayer = 0;
    int order = 0;
    std::uint64_t sequence = 0;  // creation order of the drawing object
    // Place on the list as it was filled: items of one drawable with equal keys keep the order
    // the drawable gave them. The list sets it.
    std::uint32_t index = 0;
    // Screen pixels, origin at the top left, y growing downwards; the box before rotation.
    Rect box;
    float rotation = 0.0f;  // degrees, counter-clockwise on screen, about the box's centre
    Color color;            // colour times alpha of the item
    bool flipX = false;
    bool flipY = false;
    std::string_view sprite;  // art name (sprites and images)
    std::string_view text;    // UTF-8 (text items)
    float fontPixels = 0.0f;  // text height in screen pixels
    Align align = Align::Left;
    Align verticalAlign = Align::Center;  // Left = top, Right = bottom
    bool wrap = false;
    // Scenery: a world item drawn past the main camera's picture into the bands beside or above
    // and below it, where everything else of the world is cut off.
    bool reachesBands = false;
    std::uint32_t groupItems = 0;  // groups only
};

}  // namespace wr
