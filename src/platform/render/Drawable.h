#pragma once

#include <cstddef>

namespace wr {

class Engine;
class RenderList;
struct RenderContext;

// A component that puts items on the render list. It joins the engine's list of drawables when
// enabled (Engine::AddDrawable from OnEnable) and leaves it when disabled (RemoveDrawable from
// OnDisable), so the render pass walks only what can draw.
class Drawable {
public:
    Drawable() = default;
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;
    virtual ~Drawable() = default;
    virtual void AppendRenderItems(RenderList& list, const RenderContext& context) const = 0;

    bool InRenderPass() const { return slot_ != kNoSlot; }

private:
    friend class Engine;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t slot_ = kNoSlot;  // place in the engine's list while joined
};

}  // namespace wr
