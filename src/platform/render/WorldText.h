#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"
#include "platform/render/Color.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderItem.h"

namespace wr {

// A text centred on a scene object, outside the UI's widgets. Game code sets and reads the
// text; the backend lays it out in the box the render list gives.
//
// A world label is measured in world units and seen through the main camera. A canvas label
// (the UI) is measured in screen pixels: its object's position is the centre of its box, origin
// at the bottom left like the screen's, and it draws above the whole world.
class WorldText : public Component, public Drawable {
public:
    RenderItem::Space space = RenderItem::Space::World;
    // Height of a line of text: world units for a world label, pixels for a canvas label.
    float fontHeight = 0.5f;
    // The box the text is laid out in. A width of 0 fits the text on one line; a height of 0
    // is one line high.
    Vec2 size{0.0f, 0.0f};
    Color color;
    RenderItem::Align align = RenderItem::Align::Center;
    RenderItem::Align verticalAlign = RenderItem::Align::Center;
    bool wrap = false;
    int sortingLayer = 0;
    int sortingOrder = 0;

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text); }

    // The box in the label's own units (see `size`).
    Vec2 BoxSize() const;
    void AppendRenderItems(RenderList& list, const RenderContext& context) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
};

}  // namespace wr
