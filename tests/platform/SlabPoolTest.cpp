#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SlabPool.h"
#include "platform/headless/HeadlessEngine.h"

using wr::SlabPool;

namespace {

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Bigger than the base, so that a block given back under the base's size would land in the
// wrong list.
struct Wide : wr::Component {
    std::array<char, 300> payload{};
};

}  // namespace

// The point of the slabs: what is made one after another lies one after another, so a walk
// in creation order reads memory in order. A size no class of the game has, so that no block
// freed by an earlier test comes back first; from the heap, a block's header would sit between.
TEST(SlabPool, BlocksOfOneSizeMadeInARowLieInARow) {
    constexpr std::size_t kSize = 496;
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; ++i) {
        blocks.push_back(SlabPool::Allocate(kSize, 16));
    }
    int neighbours = 0;
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        neighbours += Address(blocks[i]) == Address(blocks[i - 1]) + kSize ? 1 : 0;
    }
    // Only where one slab ends and the next begins (a slab holds over a hundred of these).
    EXPECT_GE(neighbours, 990);
    for (void* b : blocks) {
        SlabPool::Release(b, kSize, 16);
    }
}

TEST(SlabPool, EveryBlockIsAlignedAndNoneOverlapsAnother) {
    struct Case {
        std::size_t size;
        std::size_t alignment;
    };
    // Small, odd, a cache line, an aligned object's size, and two the heap serves (too big,
    // aligned too far).
    const std::vector<Case> cases = {{1, 16},   {8, 8},    {24, 16},  {40, 16},
                                     {64, 64},  {96, 32},  {192, 64}, {512, 16},
                                     {513, 16}, {600, 64}, {128, 128}};
    struct Held {
        unsigned char* block;
        std::size_t size;
        std::size_t alignment;
        unsigned char mark;
    };
    std::vector<Held> held;
    unsigned char mark = 1;
    for (const Case& c : cases) {
        for (int i = 0; i < 40; ++i, ++mark) {
            auto* block = static_cast<unsigned char*>(SlabPool::Allocate(c.size, c.alignment));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(Address(block) % c.alignment, 0u) << c.size << " aligned to " << c.alignment;
            std::memset(block, mark, c.size);
            held.push_back({block, c.size, c.alignment, mark});
        }
    }
    for (const Held& h : held) {
        for (std::size_t i = 0; i < h.size; ++i) {
            ASSERT_EQ(h.block[i], h.mark) << "a block of " << h.size << " was written over";
        }
    }
    for (const Held& h : held) {
        SlabPool::Release(h.block, h.size, h.alignment);
    }
}

TEST(SlabPool, AFreedBlockIsHandedOutAgainBeforeTheSlabsGrow) {
    constexpr std::size_t kSize = 200;
    void* first = SlabPool::Allocate(kSize, 16);
    SlabPool::Release(first, kSize, 16);
    SlabPool::ReleaseHeldBack();
    EXPECT_EQ(SlabPool::Allocate(kSize, 16), first);

    const std::uint64_t slabs = SlabPool::Slabs();
    std::vector<void*> batch(500);
    for (int round = 0; round < 50; ++round) {
        for (void*& b : batch) {
            b = SlabPool::Allocate(kSize, 16);
        }
        for (void* b : batch) {
            SlabPool::Release(b, kSize, 16);
        }
        SlabPool::ReleaseHeldBack();
    }
    // The first round may take slabs for the batch; the other 49 reuse them.
    const std::uint64_t afterFirstRounds = SlabPool::Slabs();
    for (int round = 0; round < 50; ++round) {
        for (void*& b : batch) {
            b = SlabPool::Allocate(kSize, 16);
        }
        for (void* b : batch) {
            SlabPool::Release(b, kSize, 16);
        }
        SlabPool::ReleaseHeldBack();
    }
    EXPECT_EQ(SlabPool::Slabs(), afterFirstRounds);
    EXPECT_LE(afterFirstRounds - slabs, 2u);
    SlabPool::Release(first, kSize, 16);
}

// A component is freed through its base and an object through its aligned delete: each block
// must go back to the list of the size it was made with, where the next one of its kind finds
// it. Given back under a wrong size it would be handed out later to something that does not fit.
TEST(SlabPool, DestroyedComponentsAndObjectsGiveTheirOwnBlocksBack) {
    wr::HeadlessEngine h;
    wr::SceneObject& object = h.scene().CreateObject("wide");
    const Wide* before = &object.AddComponent<Wide>();
    const wr::SceneObject* objectBefore = &object;
    h.scene().Destroy(object);
    h.scene().FlushDestroyed();
    SlabPool::ReleaseHeldBack();

    wr::SceneObject& again = h.scene().CreateObject("wide again");
    EXPECT_EQ(&again, objectBefore);
    EXPECT_EQ(&again.AddComponent<Wide>(), before);
}

// Under the sanitizer a stale pointer into a freed block must be reported however many blocks of
// its size are made after it, up to the number held back, and a block held back long enough must
// still come back: a pool that handed it out at once would let the read hit a live object.
TEST(SlabPoolDeathTest, AFreedBlockStaysPoisonedWhileOthersOfItsSizeAreMade) {
    if (SlabPool::kHeldBack == 0) {
        GTEST_SKIP() << "blocks are held back only under AddressSanitizer";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::size_t kSize = 240;
    auto* stale = static_cast<volatile char*>(SlabPool::Allocate(kSize, 16));
    const void* const staleAt = const_cast<char*>(stale);
    SlabPool::Release(const_cast<char*>(stale), kSize, 16);
    for (std::size_t i = 0; i + 1 < SlabPool::kHeldBack; ++i) {
        void* b = SlabPool::Allocate(kSize, 16);
        ASSERT_NE(b, staleAt) << "handed out again after " << i << " others";
        SlabPool::Release(b, kSize, 16);
    }
    EXPECT_DEATH(stale[kSize / 2] = 1, "use-after-poison");
    // Once enough others are freed after it, the block is handed out again.
    bool back = false;
    for (int i = 0; i < 4 && !back; ++i) {
        void* b = SlabPool::Allocate(kSize, 16);
        back = b == staleAt;
        SlabPool::Release(b, kSize, 16);
    }
    EXPECT_TRUE(back);
    SlabPool::ReleaseHeldBack();
}
