#include "platform/render/WorldText.h"

#include <cstddef>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderList.h"
#include "platform/render/Screen.h"

namespace wr {

namespace {

// Without the font's metrics a glyph is taken as this share of the line height wide: near
// the average of a sans-serif Latin face; Hangul runs wider, so such boxes err on the small side.
constexpr float kGlyphWidthPerHeight = 0.6f;

std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        // Continuation bytes (10xxxxxx) belong to the code point before them.
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1u : 0u;
    }
    return count;
}

}  // namespace

Vec2 WorldText::BoxSize() const {
    const float width =
        size.x > 0.0f ? size.x
                      : static_cast<float>(CodePoints(text_)) * fontHeight * kGlyphWidthPerHeight;
    const float height = size.y > 0.0f ? size.y : fontHeight;
    return {width, height};
}

void WorldText::AppendRenderItems(RenderList& list, const RenderContext& context) const {
    RenderItem item;
    item.kind = RenderItem::Kind::Text;
    item.space = space;
    item.objectName = Owner().Name();
    item.sortingLayer = sortingLayer;
    item.order = sortingOrder;
    item.sequence = static_cast<std::uint64_t>(CreationOrder());
    const Vec2 box = BoxSize();
    const Vec2 centre = Owner().Position();
    if (space == RenderItem::Space::World) {
        if (context.mainCamera == nullptr) {
            return;
        }
        item.box = context.WorldBoxToPixels(centre, box);
        // The camera maps heights linearly, so the box's ratio gives the font's pixels.
        item.fontPixels = box.y > 0.0f ? fontHeight * item.box.height / box.y : 0.0f;
    } else {
        const float screenHeight =
            context.screen != nullptr ? static_cast<float>(context.screen->height) : 0.0f;
        item.box = {centre.x - box.x * 0.5f, screenHeight - (centre.y + box.y * 0.5f), box.x,
                    box.y};
        item.fontPixels = fontHeight;
    }
    item.rotation = Owner().Rotation();
    item.color = color;
    item.text = text_;
    item.align = align;
    item.verticalAlign = verticalAlign;
    item.wrap = wrap;
    list.Add(item);
}

void WorldText::OnEnable() {
    GetEngine().AddDrawable(*this);
}

void WorldText::OnDisable() {
    GetEngine().RemoveDrawable(*this);
}

}  // namespace wr
