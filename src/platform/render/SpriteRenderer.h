#pragma once

#include <string>

#include "platform/render/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

namespace wr {

// Draws one sprite, by name, centred on its object. The backend resolves the name to art.
class SpriteRenderer : public Component {
public:
    std::string sprite;
    Vec2 size{1.0f, 1.0f};  // world units
    Color color;
    bool flipX = false;
    int sortingOrder = 0;
};

}  // namespace wr
