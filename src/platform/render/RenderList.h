#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/RenderItem.h"

namespace wr {

// Everything active that draws, in draw order: world before canvas, then sorting layer, order and
// creation. Rebuilt every frame into memory it keeps, so steady play allocates nothing.
class RenderList {
public:
    void Clear() { items_.clear(); }
    void Reserve(std::size_t count) { items_.reserve(count); }
    void Add(const RenderItem& item) {
        items_.push_back(item);
        items_.back().index = static_cast<std::uint32_t>(items_.size() - 1);
    }
    // Into draw order; items with equal keys keep the order they were added in.
    void Sort();

    const std::vector<RenderItem>& Items() const { return items_; }
    std::size_t Size() const { return items_.size(); }

private:
    std::vector<RenderItem> items_;
};

}  // namespace wr
