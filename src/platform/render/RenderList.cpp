#include "platform/render/RenderList.h"

#include <algorithm>
#include <tuple>

namespace wr {

void RenderList::Sort() {
    // The fill index makes every key unique, so an unstable sort gives a stable order, and
    // unlike std::stable_sort it takes no buffer from the heap. The drawables come in join order,
    // not draw order, so an insertion sort could go quadratic with thousands of sprites.
    auto key = [](const RenderItem& i) {
        return std::make_tuple(static_cast<int>(i.space), i.sortingLayer, i.order, i.sequence,
                               i.index);
    };
    std::sort(items_.begin(), items_.end(),
              [&key](const RenderItem& a, const RenderItem& b) { return key(a) < key(b); });
}

}  // namespace wr
