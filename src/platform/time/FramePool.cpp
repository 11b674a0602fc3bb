#include "platform/time/FramePool.h"

#include <new>

namespace wr {

namespace {
constexpr std::size_t kClassSizes[] = {128, 256, 512, 1024, 2048, 4096};
constexpr int kClassCount = static_cast<int>(sizeof(kClassSizes) / sizeof(kClassSizes[0]));

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* g_free[kClassCount] = {};
std::uint64_t g_heapAllocations = 0;

int ClassOf(std::size_t size) {
    for (int i = 0; i < kClassCount; ++i) {
        if (size <= kClassSizes[i]) {
            return i;
        }
    }
    return -1;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const int cls = ClassOf(size);
    if (cls < 0) {
        ++g_heapAllocations;
        return ::operator new(size);
    }
    if (FreeBlock* block = g_free[cls]) {
        g_free[cls] = block->next;
        return block;
    }
    ++g_heapAllocations;
    return ::operator new(kClassSizes[cls]);
}

void FramePool::Release(void* block, std::size_t size) noexcept {
    const int cls = ClassOf(size);
    if (cls < 0) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = g_free[cls];
    g_free[cls] = freed;
}

void FramePool::Reserve(int count) {
    for (int cls = 0; cls < kClassCount && kClassSizes[cls] <= 1024; ++cls) {
        int have = 0;
        for (FreeBlock* b = g_free[cls]; b != nullptr && have < count; b = b->next) {
            ++have;
        }
        for (; have < count; ++have) {
            ++g_heapAllocations;
            auto* block = static_cast<FreeBlock*>(::operator new(kClassSizes[cls]));
            block->next = g_free[cls];
            g_free[cls] = block;
        }
    }
}

std::uint64_t FramePool::HeapAllocations() {
    return g_heapAllocations;
}

}  // namespace wr
