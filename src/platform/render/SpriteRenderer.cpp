/*
 * Turns the component's fields and its owner's transform into one sprite item each time the render
 * list is filled. Enabling and disabling join and leave the engine's drawables, which decides
 * whether it is asked at all.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderList.h"

namespace wr {

void SpriteRenderer::AppendRenderItems(RenderList& list, const RenderContext& context) const {
    if (context.mainCamera == nullptr) {
        return;
    }
    RenderItem item;
    item.kind = RenderItem::Kind::Sprite;
    item.space = RenderItem::Space::World;
    item.objectName = Owner().Name();
    item.sortingLayer = sortingLayer;
    item.order = sortingOrder;
    item.sequence = static_cast<std::uint64_t>(CreationOrder());
    // The box takes the absolute size, so a negative size does not mirror the sprite; flipX and
    // flipY do that.
    item.box = context.WorldBoxToPixels(Owner().Position(), size);
    item.rotation = Owner().Rotation();
    item.color = color;
    item.flipX = flipX;
    item.flipY = flipY;
    // A view of the member string, not a copy: changing the string before the item is drawn would
    // invalidate it.
    item.sprite = sprite;
    item.reachesBands = reachesBands;
    list.Add(item);
}

void SpriteRenderer::OnEnable() {
    GetEngine().AddDrawable(*this);
}

void SpriteRenderer::OnDisable() {
    GetEngine().RemoveDrawable(*this);
}

}  // namespace wr
