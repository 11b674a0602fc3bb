#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define WR_SLABS_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WR_SLABS_POISON 1
#endif
#endif

namespace wr {

// Size-classed slabs for scene objects and components. Blocks of one size are handed out from
// large slabs one after another, so the objects and components a scene makes in a row lie in a
// row in memory, in creation order, which is the order the per-frame hooks and the physics walk
// them; freed blocks go back to their size's free list and are handed out again first.
// Made on the global heap, every object and component would land wherever the heap had a hole
// (the scene's growing tables leave many), and a walk over 100,000 of them would miss the cache
// on each. Slabs are never given back. Single-threaded, like the frame loop.
//
// Under AddressSanitizer a freed block is poisoned and held back until many others have been
// freed, as the sanitizer's own heap does: handed out again at once, a block still read through
// a stale pointer would hold a live object of its size, and the read would go unreported.
class SlabPool {
public:
    // Blocks larger than this, or aligned to more than a cache line, come from the heap.
    static constexpr std::size_t kLargestBlock = 512;
    static constexpr std::size_t kLargestAlignment = 64;

    static void* Allocate(std::size_t size, std::size_t alignment);
    // Takes the size and alignment the block was allocated with.
    static void Release(void* block, std::size_t size, std::size_t alignment) noexcept;

    // Slabs taken from the heap so far.
    static std::uint64_t Slabs();

    // Freed blocks held back before reuse: none but under AddressSanitizer.
#ifdef WR_SLABS_POISON
    static constexpr std::size_t kHeldBack = 4096;
#else
    static constexpr std::size_t kHeldBack = 0;
#endif
    // Gives every held-back block to its free list, for a check of reuse itself.
    static void ReleaseHeldBack() noexcept;
};

}  // namespace wr
