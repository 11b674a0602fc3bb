#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"
#include "platform/render/Color.h"
#include "platform/render/Drawable.h"

namespace wr {

// Draws one sprite, by name, centred on its object. The backend resolves the name to art.
class SpriteRenderer : public Component, public Drawable {
public:
    std::string sprite;
    Vec2 size{1.0f, 1.0f};  // world units
    Color color;
    bool flipX = false;
    bool flipY = false;
    // Layers draw in rising order; within a layer, the order; then the older object first.
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Scenery (the sky, the ground) shows in the bands a screen of another shape leaves beside
    // the camera's picture; the rest of the world stays inside the picture.
    bool reachesBands = false;

    void AppendRenderItems(RenderList& list, const RenderContext& context) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace wr
