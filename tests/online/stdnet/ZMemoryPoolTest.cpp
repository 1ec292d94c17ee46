#include "online/stdnet/MemoryPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace xqstdnet;

namespace {

constexpr uint32_t kMiB = 1u << 20;

struct PoolFixture {
    explicit PoolFixture(uint32_t bytes = kMiB) : storage(new uint64_t[bytes / 8]), size(bytes), pool(Base(), bytes) {}
    uint8_t* Base() { return reinterpret_cast<uint8_t*>(storage.get()); }
    uint8_t* End() { return Base() + size; }

    // Blocks tile the large area, no two free neighbours, every free block once on the free list.
    void CheckInvariants() {
        std::set<const ZMemoryPool::Block*> listed;
        for (auto* b = pool.GetFreeListHead(); b; b = reinterpret_cast<ZMemoryPool::FreeLinks*>(reinterpret_cast<uint8_t*>(b) + ZMemoryPool::kHeader)->nextFree) {
            ASSERT_TRUE(listed.insert(b).second) << "a block twice on the free list";
            ASSERT_EQ(b->free, 1);
        }
        const uint8_t* expected = pool.GetSmallAreaEnd();
        size_t freeBlocks = 0;
        const ZMemoryPool::Block* previous = nullptr;
        for (auto* b = pool.GetFirstBlock(); b; b = b->next) {
            ASSERT_EQ(reinterpret_cast<const uint8_t*>(b), expected) << "gap or overlap in the blocks";
            ASSERT_EQ(b->previous, previous);
            ASSERT_GE(b->size, ZMemoryPool::kMinBlock);
            if (b->free) {
                ++freeBlocks;
                ASSERT_TRUE(listed.count(b)) << "free block missing from the list";
                ASSERT_FALSE(previous && previous->free) << "two free neighbours";
            }
            expected += b->size;
            previous = b;
        }
        ASSERT_EQ(expected, End());
        ASSERT_EQ(freeBlocks, listed.size());
    }

    std::unique_ptr<uint64_t[]> storage;
    uint32_t size;
    ZMemoryPool pool;
};

} // namespace

TEST(ZMemoryPool, SmallRequestsTakeChunksFromAreasOfFourKilobytes) {
    PoolFixture f;
    uint8_t* first = static_cast<uint8_t*>(f.pool.Allocate(1));
    EXPECT_EQ(first, f.Base());
    EXPECT_EQ(f.pool.GetSmallAreaEnd(), f.Base() + 4096);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(f.pool.GetFirstBlock()), f.Base() + 4096);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(f.pool.Allocate(i % 2 ? 64 : 0), first + 64 * i);
    EXPECT_EQ(f.pool.GetSmallAreaEnd(), f.Base() + 4096);
    EXPECT_EQ(f.pool.Allocate(10), f.Base() + 4096);
    EXPECT_EQ(f.pool.GetSmallAreaEnd(), f.Base() + 8192);
    EXPECT_EQ(f.pool.GetUsedBytes(), 8192u);
    f.CheckInvariants();
}

TEST(ZMemoryPool, ALargeRequestIsCutFromTheTopOfTheFreeBlock) {
    PoolFixture f;
    const uint64_t block = ZMemoryPool::BlockSizeFor(65); // 72 rounded, plus the header
    EXPECT_EQ(block, 72u + ZMemoryPool::kHeader);
    uint8_t* payload = static_cast<uint8_t*>(f.pool.Allocate(65));
    EXPECT_EQ(payload, f.End() - 72);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(f.pool.GetFreeListHead()), f.Base());
    EXPECT_EQ(f.pool.GetFreeListHead()->size, kMiB - block);
    EXPECT_EQ(f.pool.GetUsedBytes(), block);
    f.CheckInvariants();
}

TEST(ZMemoryPool, NeighboursFreedInEitherOrderMergeIntoOneListedBlock) {
    for (bool lowerFirst : {true, false}) {
        PoolFixture f;
        void* high = f.pool.Allocate(1000);
        void* low = f.pool.Allocate(2000);
        void* guard = f.pool.Allocate(3000); // keeps the pair apart from the big free block
        f.pool.Free(lowerFirst ? low : high);
        f.pool.Free(lowerFirst ? high : low);
        f.CheckInvariants();
        const ZMemoryPool::Block* merged = f.pool.GetFirstBlock()->next->next;
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->free, 1);
        EXPECT_EQ(merged->size, ZMemoryPool::BlockSizeFor(1000) + ZMemoryPool::BlockSizeFor(2000));
        EXPECT_EQ(merged->next, nullptr);
        f.pool.Free(guard);
        f.CheckInvariants();
        EXPECT_EQ(f.pool.GetFirstBlock()->size, kMiB);
        EXPECT_EQ(f.pool.GetFreeBytes(), kMiB);
    }
}

TEST(ZMemoryPool, ReallocationKeepsOrMovesTheContents) {
    PoolFixture f;
    // A large block never shrinks, and one that already fits stays where it is even when its
    // neighbours are in use.
    void* above = f.pool.Allocate(300);
    void* large = f.pool.Allocate(500);
    void* below = f.pool.Allocate(300);
    EXPECT_EQ(f.pool.Reallocate(large, 100), large);
    EXPECT_EQ(f.pool.Reallocate(large, 500), large);
    f.pool.Free(above);
    f.pool.Free(below);
    // A chunk stays a chunk up to 64 bytes; beyond, its 64 bytes move into a large block.
    auto* chunk = static_cast<uint8_t*>(f.pool.Allocate(10));
    for (int i = 0; i < 64; ++i) chunk[i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(f.pool.Reallocate(chunk, 64), chunk);
    auto* grown = static_cast<uint8_t*>(f.pool.Reallocate(chunk, 65));
    ASSERT_NE(grown, nullptr);
    EXPECT_GE(grown, f.pool.GetSmallAreaEnd());
    for (int i = 0; i < 64; ++i) ASSERT_EQ(grown[i], i + 1);
    EXPECT_EQ(f.pool.Allocate(1), chunk) << "the chunk went back to the small free list";
    f.CheckInvariants();
}

TEST(ZMemoryPool, GrowingIntoAFreeNeighbourKeepsTheAddress) {
    PoolFixture f;
    auto* a = static_cast<uint8_t*>(f.pool.Allocate(200)); // top
    auto* b = static_cast<uint8_t*>(f.pool.Allocate(200)); // below a
    void* guard = f.pool.Allocate(200);
    std::memset(b, 0x5A, 200);
    f.pool.Free(a);
    // The next block (a's) is free: b grows into it in place, leaving the rest of a free.
    EXPECT_EQ(f.pool.Reallocate(b, 260), b);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(b[i], 0x5A);
    f.CheckInvariants();
    // Into the previous free block: the payload moves down with its contents.
    f.pool.Free(guard);
    auto* moved = static_cast<uint8_t*>(f.pool.Reallocate(b, 4000));
    ASSERT_NE(moved, nullptr);
    EXPECT_LT(moved, b);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(moved[i], 0x5A);
    f.CheckInvariants();
}

TEST(ZMemoryPool, ExhaustionReturnsNullAndChangesNothing) {
    PoolFixture f(64 * 1024);
    void* kept = f.pool.Allocate(20000);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(f.pool.Allocate(1000), nullptr); // below kept: it cannot grow downwards
    const uint32_t used = f.pool.GetUsedBytes();
    const uint32_t free = f.pool.GetFreeBytes();
    EXPECT_EQ(f.pool.Allocate(60000), nullptr);
    EXPECT_EQ(f.pool.Allocate(0xFFFFFFF9u), nullptr) << "a size near 4 GiB must not wrap to a small block";
    EXPECT_EQ(f.pool.Reallocate(kept, 60000), nullptr);
    EXPECT_EQ(f.pool.GetUsedBytes(), used);
    EXPECT_EQ(f.pool.GetFreeBytes(), free);
    f.CheckInvariants();
}

TEST(ZMemoryPool, ARandomSequenceKeepsTheBlocksTiled) {
    PoolFixture f(256 * 1024);
    std::mt19937 random(7);
    std::vector<std::pair<uint8_t*, uint32_t>> live;
    for (int step = 0; step < 4000; ++step) {
        const int action = static_cast<int>(random() % 3);
        if (action == 0 || live.empty()) {
            const uint32_t size = random() % 2 ? random() % 64 + 1 : random() % 3000 + 65;
            auto* block = static_cast<uint8_t*>(f.pool.Allocate(size));
            if (block) {
                std::memset(block, static_cast<int>(size & 0xFF), size);
                live.emplace_back(block, size);
            }
        } else {
            const size_t index = random() % live.size();
            auto [block, size] = live[index];
            for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(block[i], static_cast<uint8_t>(size & 0xFF));
            if (action == 1) {
                f.pool.Free(block);
                live.erase(live.begin() + static_cast<long>(index));
            } else {
                const uint32_t grown = size + random() % 2000;
                auto* moved = static_cast<uint8_t*>(f.pool.Reallocate(block, grown));
                if (moved) {
                    for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(moved[i], static_cast<uint8_t>(size & 0xFF));
                    std::memset(moved, static_cast<int>(grown & 0xFF), grown);
                    live[index] = {moved, grown};
                }
            }
        }
        f.CheckInvariants();
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(ZMemoryPool, TheSmallAreaGrowsOnlyWhileTheFirstBlockKeepsASmallestBlock) {
    // Room for two small areas and exactly one smallest block: the second growth would leave the
    // first block at its smallest size, so it is refused and the 65th chunk request gets null.
    PoolFixture f(2 * ZMemoryPool::kSmallGrowth + ZMemoryPool::kMinBlock);
    for (int i = 0; i < 64; ++i) ASSERT_NE(f.pool.Allocate(8), nullptr);
    EXPECT_EQ(f.pool.GetFirstBlock()->size, ZMemoryPool::kSmallGrowth + ZMemoryPool::kMinBlock);
    EXPECT_EQ(f.pool.Allocate(8), nullptr);
    EXPECT_EQ(f.pool.GetSmallAreaEnd(), f.Base() + ZMemoryPool::kSmallGrowth);
    f.CheckInvariants();
}
