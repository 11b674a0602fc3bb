/*
 * Turns an image into at most one sprite item, adding none when its colour is fully transparent.
 */
#include "platform/ui/Image.h"

#include "platform/render/RenderList.h"

namespace wr {

void Image::AppendItems(RenderList& list, const RenderContext& context, int layer,
                        int order) const {
    if (color.a <= 0.0f) {
        return;
    }
    RenderItem item = BaseItem(context, layer, order);
    item.kind = RenderItem::Kind::Sprite;
    item.sprite = sprite;
    list.Add(item);
}

}  // namespace wr
