/*
 * Adds a single marker item that carries the group's opacity and box; the canvas fills in
 * afterwards how many of the following items belong to it.
 */
#include "platform/ui/DrawGroup.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderList.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace wr {

void DrawGroup::AppendItems(RenderList& list, const RenderContext& context, int layer,
                            int order) const {
    RenderItem item = BaseItem(context, layer, order);
    if (region != nullptr) {
        const float height = static_cast<float>(
            context.screen != nullptr ? context.screen->height : GetEngine().GetScreen().height);
        const Rect r = region->ScreenRect();
        // Layout has its origin at the bottom left, while the box is measured from the top: on a
        // 720 pixel high screen, a region with y 100 and height 50 starts at 720 - 150 = 570.
        item.box = {r.x, height - r.YMax(), r.width, r.height};
    }
    item.kind = RenderItem::Kind::Group;
    item.color = {1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f)};
    list.Add(item);
}

}  // namespace wr
