#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace wr {

// A sprite stretched over its layout rectangle, tinted by its colour. With no sprite it draws a
// plain rectangle of its colour; with a colour alpha of 0 it draws nothing but can still be hit.
class Image : public Widget {
public:
    std::string sprite;

    Image() { raycastTarget = true; }

    void AppendItems(RenderList& list, const RenderContext& context, int layer,
                     int order) const override;
};

}  // namespace wr
