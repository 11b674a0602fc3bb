#pragma once

namespace wr {

class RenderList;
struct RenderContext;

// A component that puts items on the render list. It joins the engine's list of drawables when
// enabled and leaves it when disabled, so the render pass walks only what can draw.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void AppendRenderItems(RenderList& list, const RenderContext& context) const = 0;
};

}  // namespace wr
