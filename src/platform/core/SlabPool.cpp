#include "platform/core/SlabPool.h"

#include <new>

#ifdef WR_SLABS_POISON
#include <sanitizer/asan_interface.h>
#define WR_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define WR_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define WR_POISON(block, size) ((void)(block), (void)(size))
#define WR_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace wr {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClassCount = SlabPool::kLargestBlock / kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Heads every slab, so that the slabs stay reachable (a leak check sees them as kept, not lost).
struct alignas(SlabPool::kLargestAlignment) SlabHeader {
    SlabHeader* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the rest of the newest slab
    char* end = nullptr;
};

SizeClass g_classes[kClassCount];
SlabHeader* g_slabs = nullptr;
std::uint64_t g_slabCount = 0;

// The blocks held back, oldest first from `g_heldFrom`; poisoned throughout.
struct Held {
    FreeBlock* block;
    std::size_t cls;
};
constexpr std::size_t kRing = SlabPool::kHeldBack > 0 ? SlabPool::kHeldBack : 1;
Held g_held[kRing];
std::size_t g_heldFrom = 0;
std::size_t g_heldCount = 0;

void ToFreeList(FreeBlock* block, std::size_t cls) {
    block->next = g_classes[cls].free;
    g_classes[cls].free = block;
}

// The free list's link is written while the block is open, and the block is poisoned again
// after: only Allocate opens it for good.
void ReleaseOldestHeld() {
    const Held oldest = g_held[g_heldFrom];
    g_heldFrom = (g_heldFrom + 1) % kRing;
    --g_heldCount;
    WR_UNPOISON(oldest.block, sizeof(FreeBlock));
    ToFreeList(oldest.block, oldest.cls);
    WR_POISON(oldest.block, (oldest.cls + 1) * kGrain);
}

bool Pooled(std::size_t size, std::size_t alignment) {
    return size > 0 && size <= SlabPool::kLargestBlock && alignment <= SlabPool::kLargestAlignment;
}

// Blocks of a class sit at whole multiples of its size from a cache-line-aligned start; a type's
// size is a multiple of its alignment, so every block of its class is aligned for it.
std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

void* HeapAllocate(std::size_t size, std::size_t alignment) {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        return ::operator new (size, std::align_val_t{alignment});
    }
    return ::operator new(size);
}

}  // namespace

void* SlabPool::Allocate(std::size_t size, std::size_t alignment) {
    if (!Pooled(size, alignment)) {
        return HeapAllocate(size, alignment);
    }
    const std::size_t cls = ClassOf(size);
    const std::size_t blockBytes = (cls + 1) * kGrain;
    SizeClass& c = g_classes[cls];
    if (FreeBlock* block = c.free) {
        WR_UNPOISON(block, blockBytes);
        c.free = block->next;
        return block;
    }
    if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < blockBytes) {
        auto* slab = static_cast<SlabHeader*>(
            ::operator new (kSlabBytes, std::align_val_t{kLargestAlignment}));
        slab->next = g_slabs;
        g_slabs = slab;
        ++g_slabCount;
        c.next = reinterpret_cast<char*>(slab) + sizeof(SlabHeader);
        c.end = reinterpret_cast<char*>(slab) + kSlabBytes;
        WR_POISON(c.next, static_cast<std::size_t>(c.end - c.next));
    }
    void* block = c.next;
    c.next += blockBytes;
    WR_UNPOISON(block, blockBytes);
    return block;
}

void SlabPool::Release(void* block, std::size_t size, std::size_t alignment) noexcept {
    if (block == nullptr) {
        return;
    }
    if (!Pooled(size, alignment)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete (block, std::align_val_t{alignment});
        } else {
            ::operator delete(block);
        }
        return;
    }
    const std::size_t cls = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    if (kHeldBack == 0) {
        ToFreeList(freed, cls);
        return;
    }
    if (g_heldCount == kHeldBack) {
        ReleaseOldestHeld();
    }
    WR_POISON(freed, (cls + 1) * kGrain);
    g_held[(g_heldFrom + g_heldCount) % kRing] = {freed, cls};
    ++g_heldCount;
}

void SlabPool::ReleaseHeldBack() noexcept {
    while (g_heldCount > 0) {
        ReleaseOldestHeld();
    }
}

std::uint64_t SlabPool::Slabs() {
    return g_slabCount;
}

}  // namespace wr
