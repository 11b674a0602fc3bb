/*
 * Turns a label into at most two render items, a backdrop sprite and then the text, both starting
 * from the widget's BaseItem. The backdrop does not depend on the text, so an empty label can
 * still show one.
 */
#include "platform/text/TextLabel.h"

#include "platform/render/RenderList.h"
#include "platform/ui/RectTransform.h"

namespace wr {

void TextLabel::AppendItems(RenderList& list, const RenderContext& context, int layer,
                            int order) const {
    if (backdropColor.a > 0.0f) {
        RenderItem back = BaseItem(context, layer, order);
        back.kind = RenderItem::Kind::Sprite;
        back.sprite = backdropSprite;
        back.color = backdropColor;
        // Fading the label fades its backdrop too: 0.5 of a 0.8 backdrop gives 0.4.
        back.color.a *= color.a;
        list.Add(back);
    }
    if (text_.empty() || color.a <= 0.0f) {
        return;
    }
    RenderItem item = BaseItem(context, layer, order);
    item.kind = RenderItem::Kind::Text;
    item.text = text_;
    item.fontPixels = fontSize * (Layout() != nullptr ? Layout()->Scale() : 1.0f);
    item.align = alignment;
    item.verticalAlign = verticalAlignment;
    item.wrap = wrap;
    list.Add(item);
}

}  // namespace wr
