/*
 * Recycles memory blocks through one linked free list per size class, going to the heap only when
 * a list is empty or the size exceeds 4096 bytes. The lists are plain globals without locks, and
 * blocks kept in them are not given back to the heap.
 */
#include "platform/time/FramePool.h"

#include <new>

namespace wr {

namespace {
constexpr std::size_t kClassSizes[] = {128, 256, 512, 1024, 2048, 4096};
constexpr int kFrameClassCount = static_cast<int>(sizeof(kClassSizes) / sizeof(kClassSizes[0]));

// The link lives in the free block's own first bytes, so a list needs no extra memory.
struct FrameBlock {
    FrameBlock* next;
};

FrameBlock* g_free[kFrameClassCount] = {};
std::uint64_t g_heapAllocations = 0;

int FrameClassOf(std::size_t size) {
    for (int i = 0; i < kFrameClassCount; ++i) {
        if (size <= kClassSizes[i]) {
            return i;
        }
    }
    return -1;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const int cls = FrameClassOf(size);
    if (cls < 0) {
        ++g_heapAllocations;
        return ::operator new(size);
    }
    if (FrameBlock* block = g_free[cls]) {
        g_free[cls] = block->next;
        return block;
    }
    ++g_heapAllocations;
    // Takes the full class size, not the requested one: a block first taken for 300 bytes has 512
    // and can later serve 500.
    return ::operator new(kClassSizes[cls]);
}

void FramePool::Release(void* block, std::size_t size) noexcept {
    // The class is worked out again from the size, so it must be the size given to Allocate.
    const int cls = FrameClassOf(size);
    if (cls < 0) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FrameBlock*>(block);
    freed->next = g_free[cls];
    g_free[cls] = freed;
}

void FramePool::Reserve(int count) {
    for (int cls = 0; cls < kFrameClassCount && kClassSizes[cls] <= 1024; ++cls) {
        int have = 0;
        for (FrameBlock* b = g_free[cls]; b != nullptr && have < count; b = b->next) {
            ++have;
        }
        for (; have < count; ++have) {
            ++g_heapAllocations;
            auto* block = static_cast<FrameBlock*>(::operator new(kClassSizes[cls]));
            block->next = g_free[cls];
            g_free[cls] = block;
        }
    }
}

std::uint64_t FramePool::HeapAllocations() {
    return g_heapAllocations;
}

}  // namespace wr
