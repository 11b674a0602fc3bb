#pragma once

#include <string>
#include <string_view>

#include "platform/render/RenderItem.h"
#include "platform/ui/Widget.h"

namespace wr {

// A UTF-8 text inside its layout rectangle: size in canvas units, colour, alignment, and
// wrapping at the rectangle's width (the backend breaks the lines; it knows the font). An
// optional backdrop is drawn under the text in the same rectangle, so a caption keeps its
// contrast over whatever the play field shows.
class TextLabel : public Widget {
public:
    float fontSize = 32.0f;
    RenderItem::Align alignment = RenderItem::Align::Center;
    RenderItem::Align verticalAlignment = RenderItem::Align::Center;
    bool wrap = true;
    std::string backdropSprite;
    Color backdropColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no backdrop

    const std::string& Text() const { return text_; }
    // Keeps the label's memory, so that a score shown again and again allocates nothing.
    void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }

    void AppendItems(RenderList& list, const RenderContext& context, int layer,
                     int order) const override;

private:
    std::string text_;
};

}  // namespace wr
