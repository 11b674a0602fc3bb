#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/render/RenderItem.h"

namespace wr {

// Everything active that draws, in draw order: world before canvas, then sorting layer, order and
// creation. Rebuilt every frame into memory it keeps, so steady play allocates nothing.
class RenderList {
public:
    void Clear() { items_.clear(); }
    void Reserve(std::size_t count);
    void Add(const RenderItem& item) {
        items_.push_back(item);
        items_.back().index = static_cast<std::uint32_t>(items_.size() - 1);
    }
    // Into draw order; items with equal keys keep the order they were added in.
    void Sort();

    const std::vector<RenderItem>& Items() const { return items_; }
    // An item already added, to be completed (a group's count once its items are in).
    RenderItem& At(std::size_t index) { return items_[index]; }

    // The part of the screen the main camera draws to, in screen pixels from the top left: world
    // items are clipped to it (but for the scenery that reaches into the bands around it), so
    // nothing of the play field shows outside the field. Empty means the whole screen.
    const Rect& WorldView() const { return worldView_; }
    void SetWorldView(const Rect& view) { worldView_ = view; }
    std::size_t Size() const { return items_.size(); }

private:
    // The draw order packed into integers: sorting these and moving each item once is several
    // times faster than sorting the items themselves with thousands on the list.
    struct Key {
        std::uint64_t spaceAndLayer;
        std::uint64_t orderAndSequence;  // the sequence's low 32 bits: ids do not get that high
        std::uint32_t index;
    };

    std::vector<RenderItem> items_;
    Rect worldView_;
    std::vector<RenderItem> sorted_;
    std::vector<Key> keys_;
};

}  // namespace wr
