#include "platform/render/RenderList.h"

#include <algorithm>
#include <tuple>

namespace wr {

void RenderList::Sort() {
    // Insertion sort: the list comes out of the scene nearly in order every frame, and unlike
    // std::stable_sort it needs no buffer from the heap.
    auto key = [](const RenderItem& i) {
        return std::make_tuple(static_cast<int>(i.space), i.sortingLayer, i.order, i.sequence);
    };
    for (std::size_t i = 1; i < items_.size(); ++i) {
        RenderItem item = items_[i];
        const auto k = key(item);
        std::size_t j = i;
        while (j > 0 && k < key(items_[j - 1])) {
            items_[j] = items_[j - 1];
            --j;
        }
        items_[j] = item;
    }
}

}  // namespace wr
