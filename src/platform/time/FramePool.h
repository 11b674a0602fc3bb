#pragma once

#include <cstddef>
#include <cstdint>

namespace wr {

// Size-classed free lists for coroutine frames. A routine's frame is taken from here and
// returned on its end, so that routines started in steady play reuse memory instead of
// reaching the global heap. Single-threaded, like the frame loop.
class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;

    // Puts `count` free blocks of every size up to 1 KiB in the pool, once; later calls only
    // top up to that count. Routines that run side by side in play (one delayed despawn per
    // falling object, say) then never meet an empty list.
    static void Reserve(int count);

    // Blocks taken from the heap so far (grows only when the pool has none of that size free).
    static std::uint64_t HeapAllocations();
};

}  // namespace wr
