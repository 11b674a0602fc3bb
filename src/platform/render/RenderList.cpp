#include "platform/render/RenderList.h"

#include <algorithm>
#include <utility>

namespace wr {

namespace {

// A signed value as an unsigned one of the same order.
std::uint64_t Biased(int value) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value) + 0x80000000LL);
}

}  // namespace

void RenderList::Reserve(std::size_t count) {
    items_.reserve(count);
    sorted_.reserve(count);
    keys_.reserve(count);
}

void RenderList::Sort() {
    // Every key is unique (the fill index is in it), so an unstable sort gives a stable order,
    // and unlike std::stable_sort it takes no buffer from the heap.
    keys_.clear();
    for (const RenderItem& item : items_) {
        keys_.push_back({(static_cast<std::uint64_t>(item.space) << 32) | Biased(item.sortingLayer),
                         (Biased(item.order) << 32) | (item.sequence & 0xFFFFFFFFu), item.index});
    }
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        if (a.spaceAndLayer != b.spaceAndLayer) {
            return a.spaceAndLayer < b.spaceAndLayer;
        }
        if (a.orderAndSequence != b.orderAndSequence) {
            return a.orderAndSequence < b.orderAndSequence;
        }
        return a.index < b.index;
    });
    sorted_.clear();
    for (const Key& key : keys_) {
        sorted_.push_back(items_[key.index]);
    }
    items_.swap(sorted_);
}

}  // namespace wr
