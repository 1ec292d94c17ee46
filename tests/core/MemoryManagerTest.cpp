#include "core/MemoryManager.h"
#include "core/ScriptMemoryPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <semaphore>
#include <set>
#include <thread>
#include <vector>

namespace {

bool InArena(cSizeClassPool& pool, const void* p) {
    auto* b = static_cast<const std::byte*>(p);
    return b >= pool.Arena() && b < pool.Arena() + pool.ArenaUsed() + 1;
}

class MemoryManagerTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_F(MemoryManagerTest, PooledLimitsOfBothPools) {
    struct Case {
        cSizeClassPool& pool;
        int32_t largestPooled;
    };
    for (Case c : {Case{GetMemoryManager()->Pool(), 149}, Case{GetScriptMemoryPool()->Pool(), 128}}) {
        void* pooled = c.pool.Alloc(c.largestPooled);
        void* heap = c.pool.Alloc(c.largestPooled + 1);
        EXPECT_TRUE(InArena(c.pool, pooled));
        EXPECT_FALSE(InArena(c.pool, heap));
        c.pool.Free(pooled, c.largestPooled);
        c.pool.Free(heap, c.largestPooled + 1); // leak-checked: must reach the C heap
        EXPECT_EQ(c.pool.FreeBlocks(c.largestPooled), 1);
    }
}

TEST_F(MemoryManagerTest, FreshBlocksArePackedOnEightByteBoundaries) {
    for (cSizeClassPool* pool : {&GetMemoryManager()->Pool(), &GetScriptMemoryPool()->Pool()}) {
        auto* a = static_cast<std::byte*>(pool->Alloc(3));
        auto* b = static_cast<std::byte*>(pool->Alloc(5));
        EXPECT_EQ(a - pool->Arena(), 0);
        EXPECT_EQ(b - pool->Arena(), 8);
        void* empty = pool->Alloc(0); // class 0 is empty: the arena's end, nothing consumed
        EXPECT_EQ(empty, pool->Arena() + 16);
        EXPECT_EQ(pool->ArenaUsed(), 16);
    }
}

TEST_F(MemoryManagerTest, ReleasedBlocksComeBackLastInFirstOut) {
    cMemoryManager* mm = GetMemoryManager();
    void* a = mm->Alloc(20);
    void* b = mm->Alloc(20);
    mm->Free(a, 20);
    mm->Free(b, 20);
    EXPECT_EQ(mm->Alloc(20), b);
    EXPECT_EQ(mm->Alloc(20), a);
    EXPECT_EQ(mm->Alloc(21), static_cast<void*>(static_cast<std::byte*>(b) + 24)); // a size of its own
}

TEST_F(MemoryManagerTest, FullClassPushesItsNeighbourWithoutLosingBlocks) {
    cSizeClassPool& pool = GetMemoryManager()->Pool();
    std::vector<void*> elevens;
    for (int i = 0; i < 3; ++i)
        elevens.push_back(pool.Alloc(11));
    for (void* p : elevens)
        pool.Free(p, 11);

    std::vector<void*> tens;
    for (int i = 0; i < cMemoryManager::kSlotsPerClass + 1; ++i)
        tens.push_back(pool.Alloc(10));
    for (void* p : tens)
        pool.Free(p, 10); // the last release runs into class 11's first slot
    EXPECT_EQ(pool.FreeBlocks(10), cMemoryManager::kSlotsPerClass + 1);
    EXPECT_EQ(pool.FreeBlocks(11), 3);

    std::vector<void*> back;
    for (int i = 0; i < 3; ++i)
        back.push_back(pool.Alloc(11));
    std::sort(back.begin(), back.end());
    std::sort(elevens.begin(), elevens.end());
    EXPECT_EQ(back, elevens);
    for (int i = 0; i < cMemoryManager::kSlotsPerClass + 1; ++i)
        EXPECT_EQ(pool.Alloc(10), tens[tens.size() - 1 - i]);
}

// Releases one at a time straight to the shared lists, so each is one push on the ring.
void PushEach(cSizeClassPool& pool, std::initializer_list<void*> blocks, int32_t size) {
    for (void* block : blocks) {
        pool.Free(block, size);
        pool.FlushThreadCache();
    }
}

std::vector<void*> AllocAll(cSizeClassPool& pool, int32_t size, int count) {
    std::vector<void*> out;
    for (int i = 0; i < count; ++i)
        out.push_back(pool.Alloc(size));
    return out;
}

// Five classes of two slots each (runs start at slots 0, 2, 4, 6, 8). Class 3 fills its two slots
// and a third block pushes the empty class 4 up. Class 1 then fills its slots, takes the empty class
// 2's two slots, squeezes it against class 3 and pushes once more: that push passes through the
// squeezed empty class and moves class 3 up one slot, its first block (x) to its new last slot, and
// the empty class 4 after it. Class 3 then hands out x first and y last; class 1 loses nothing.
TEST(SizeClassPool, PushThroughASqueezedEmptyClassMovesTheNextRunUpByOne) {
    cSizeClassPool pool({5, 2, 256});
    const std::vector<void*> threes = AllocAll(pool, 3, 3);
    const std::vector<void*> ones = AllocAll(pool, 1, 5);
    void* x = threes[0];
    void* y = threes[1];
    void* z = threes[2];
    PushEach(pool, {x, y, z}, 3);
    PushEach(pool, {ones[0], ones[1], ones[2], ones[3], ones[4]}, 1);
    EXPECT_EQ(pool.FreeBlocks(2), 0);
    EXPECT_EQ(pool.FreeBlocks(3), 3);
    EXPECT_EQ(AllocAll(pool, 3, 3), (std::vector<void*>{x, z, y}));
    EXPECT_EQ(AllocAll(pool, 1, 5), (std::vector<void*>{ones[4], ones[3], ones[2], ones[1], ones[0]}));
    // The empty class 2, moved up to slot 7, still takes a block of its own.
    void* two = pool.Alloc(2);
    PushEach(pool, {two}, 2);
    EXPECT_EQ(pool.Alloc(2), two);
    EXPECT_EQ(pool.FreeBlocksTotal(), 0);
}

// The last class wraps round to the first: two classes, class 1's run starting at the ring's middle
// slot. Class 1 fills its half, and one more push moves class 0 (a, b at slots 0 and 1) up one slot
// with a as its last block, so class 0 hands out a before b.
TEST(SizeClassPool, TheLastClassPushesTheFirstRoundTheRing) {
    constexpr int32_t kHalf = cSizeClassPool::kRingSlots / 2;
    cSizeClassPool pool({2, kHalf, 64});
    // Zero-byte blocks all share one address: class 0 is given one-byte blocks (a release joins
    // the class of the size it gives).
    void* a = pool.Alloc(1);
    void* b = pool.Alloc(1);
    PushEach(pool, {a, b}, 0);
    void* one = pool.Alloc(1);
    for (int32_t i = 0; i < kHalf + 1; ++i)
        pool.Free(one, 1);
    EXPECT_EQ(pool.FreeBlocks(0), 2);
    EXPECT_EQ(pool.FreeBlocks(1), kHalf + 1);
    EXPECT_EQ(pool.Alloc(0), a);
    EXPECT_EQ(pool.Alloc(0), b);
}

TEST_F(MemoryManagerTest, ShuttingDownDropsSmallReleasesOnly) {
    cMemoryManager* mm = GetMemoryManager();
    void* small = mm->Alloc(40);
    void* large = mm->Alloc(400);
    SetMemoryShuttingDown();
    mm->Free(small, 40);
    mm->Free(large, 400); // leak-checked: still reaches the C heap
    EXPECT_EQ(mm->Pool().FreeBlocks(40), 0);
}

TEST(SizeClassPool, ExhaustedArenaGoesOnInOverflowChunks) {
    cSizeClassPool pool({150, 3495, 16});
    void* a = pool.Alloc(8);
    void* b = pool.Alloc(8);
    EXPECT_EQ(pool.OverflowChunks(), 0);
    auto* c = static_cast<std::byte*>(pool.Alloc(8)); // no room left in the arena
    auto* d = static_cast<std::byte*>(pool.Alloc(3));
    EXPECT_TRUE(InArena(pool, a));
    EXPECT_TRUE(InArena(pool, b));
    EXPECT_FALSE(c >= pool.Arena() && c < pool.Arena() + 16);
    EXPECT_EQ(d - c, 8); // packed in the chunk as in the arena
    EXPECT_EQ(pool.OverflowChunks(), 1);
    EXPECT_EQ(pool.OverflowUsed(), 16);
    std::memset(c, 0xAB, 8);
    pool.Free(c, 8);
    EXPECT_EQ(pool.Alloc(8), c); // recycled like any block
    pool.Free(c, 8);             // and given back to the heap with its chunk (leak-checked)

    // A chunk that cannot hold the next block is left with its tail unused.
    const int32_t rest = cSizeClassPool::kOverflowChunkBytes - 16;
    std::vector<void*> fill;
    for (int32_t used = 0; used + 144 <= rest; used += 144)
        fill.push_back(pool.Alloc(144));
    EXPECT_EQ(pool.OverflowChunks(), 1);
    auto* next = static_cast<std::byte*>(pool.Alloc(144));
    EXPECT_EQ(pool.OverflowChunks(), 2);
    EXPECT_EQ(pool.OverflowUsed(), 16 + 144 * static_cast<int64_t>(fill.size() + 1));
    std::memset(next, 0xCD, 144); // the whole block is the chunk's (ASan)
}

TEST(SizeClassPool, FullRingNeitherOverwritesNorMisplacesBlocks) {
    cSizeClassPool pool({150, 3495, 8});
    void* zero = pool.Alloc(0);
    void* arenaBlock = pool.Alloc(5);
    void* chunkBlock = pool.Alloc(7);
    for (int32_t i = 0; i < cSizeClassPool::kRingSlots - 1; ++i)
        pool.Free(zero, 0);
    EXPECT_EQ(pool.FreeBlocksTotal(), cSizeClassPool::kRingSlots - 1);

    pool.Free(arenaBlock, 5); // both stay unrecycled, the pool's until it goes (leak-checked)
    pool.Free(chunkBlock, 7);
    EXPECT_EQ(pool.FreeBlocks(5), 0);
    EXPECT_EQ(pool.FreeBlocks(7), 0);
    EXPECT_EQ(pool.FreeBlocks(0), cSizeClassPool::kRingSlots - 1);
    EXPECT_EQ(pool.Alloc(0), zero);
}

// Releases dropped while the game tears down lose nothing for good: every block of a pooled size
// lies in the arena or in a chunk the pool keeps, so the pool's destructor gives them all back
// (leak-checked), wherever they were.
TEST(SizeClassPool, DroppedReleasesStayThePoolsUntilItGoes) {
    auto pool = std::make_unique<cSizeClassPool>(cSizeClassPool::cLayout{150, 3495, 64});
    std::vector<void*> blocks;
    for (int32_t i = 0; i < 40; ++i)
        blocks.push_back(pool->Alloc(40));
    ASSERT_EQ(pool->OverflowChunks(), 1);
    SetGameTearingDown(true);
    for (void* block : blocks)
        pool->Free(block, 40);
    EXPECT_EQ(pool->FreeBlocksTotal(), 0);
    pool.reset();
}

TEST(SizeClassPool, ANewGameRecyclesAgainButAGonePoolStaysGone) {
    cSizeClassPool pool({150, 3495, 1024});
    void* a = pool.Alloc(24);
    void* b = pool.Alloc(24);
    SetGameTearingDown(true);
    EXPECT_TRUE(IsMemoryShuttingDown());
    pool.Free(a, 24);
    EXPECT_EQ(pool.FreeBlocks(24), 0);
    SetGameTearingDown(false);
    EXPECT_FALSE(IsMemoryShuttingDown());
    pool.Free(b, 24);
    EXPECT_EQ(pool.FreeBlocks(24), 1);
    SetMemoryShuttingDown(); // as a pool's destructor does
    SetGameTearingDown(false);
    EXPECT_TRUE(IsMemoryShuttingDown());
}

TEST_F(MemoryManagerTest, LuaAllocationFunctionAlwaysMoves) {
    auto* old = static_cast<unsigned char*>(LuaScriptAlloc(nullptr, nullptr, 0, 100));
    for (int i = 0; i < 100; ++i)
        old[i] = static_cast<unsigned char>(i);
    auto* shrunk = static_cast<unsigned char*>(LuaScriptAlloc(nullptr, old, 100, 50));
    ASSERT_NE(shrunk, old);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(shrunk[i], i);
    EXPECT_EQ(GetScriptMemoryPool()->Pool().FreeBlocks(100), 1);

    void* grown = LuaScriptAlloc(nullptr, shrunk, 50, 4000); // into the C heap
    EXPECT_EQ(static_cast<unsigned char*>(grown)[49], 49);
    EXPECT_EQ(LuaScriptAlloc(nullptr, grown, 4000, 0), nullptr);
}

TEST_F(MemoryManagerTest, LuaAllocationFailureKeepsTheOldBlock) {
    void* old = LuaScriptAlloc(nullptr, nullptr, 0, 64);
    std::memset(old, 7, 64);
    // A request the heap cannot meet: the old block must stay valid and untouched.
    EXPECT_EQ(LuaScriptAlloc(nullptr, old, 64, size_t(1) << 62), nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(old)[63], 7);
    LuaScriptAlloc(nullptr, old, 64, 0);
}

TEST(MemoryManagerTeardown, BlocksReleasedAfterTheManagerIsGoneCreateNoNewManager) {
    void* small = GetMemoryManager()->Alloc(12);
    void* large = GetMemoryManager()->Alloc(1000);
    DestroySingletons();
    FreeManagedBlock(small, 12);
    FreeManagedBlock(large, 1000); // leak-checked: back to the C heap
    EXPECT_EQ(cMemoryManager::Instance(), nullptr);
}

// Each round every thread stamps fresh blocks of many sizes and hands them to its neighbour, which
// checks the stamps and frees them: a block handed out twice or lost between the threads' stacks
// and the shared lists shows as a broken stamp or a wrong count.
TEST_F(MemoryManagerTest, EightThreadsFreeEachOthersBlocks) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 150;
    constexpr int kBlocks = 300;
    cMemoryManager* mm = GetMemoryManager();
    struct cBlock {
        unsigned char* p;
        int32_t size;
        unsigned char stamp;
    };
    std::vector<std::vector<cBlock>> handed(kThreads, std::vector<cBlock>(kBlocks));
    std::vector<std::set<void*>> seen(kThreads);
    std::atomic<int> brokenStamps{0};
    std::barrier meeting(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                for (int i = 0; i < kBlocks; ++i) {
                    const int32_t size = 1 + (i * 7 + t + r) % 149;
                    const auto stamp = static_cast<unsigned char>(t * 31 + r * 7 + i);
                    auto* p = static_cast<unsigned char*>(mm->Alloc(size));
                    std::memset(p, stamp, static_cast<size_t>(size));
                    handed[t][i] = {p, size, stamp};
                    seen[t].insert(p);
                }
                meeting.arrive_and_wait();
                for (const cBlock& b : handed[(t + 1) % kThreads]) {
                    if (std::any_of(b.p, b.p + b.size, [&](unsigned char c) { return c != b.stamp; })) ++brokenStamps;
                    mm->Free(b.p, b.size);
                }
                meeting.arrive_and_wait();
            }
        });
    for (std::thread& thread : threads)
        thread.join(); // each thread's stacks go back to the shared lists as it ends

    EXPECT_EQ(brokenStamps.load(), 0);
    std::set<void*> distinct;
    for (const auto& s : seen)
        distinct.insert(s.begin(), s.end());
    EXPECT_EQ(mm->Pool().FreeBlocksTotal(), static_cast<int32_t>(distinct.size()));
    for (void* p : distinct)
        EXPECT_TRUE(InArena(mm->Pool(), p));
}

// Blocks a thread keeps for itself return to the shared lists when it ends; when the pool goes
// first, its destructor takes them back and the thread ends without touching it.
TEST(SizeClassPool, ThreadStacksGoBackWhenTheThreadEndsOrThePoolGoes) {
    auto pool = std::make_unique<cSizeClassPool>(cSizeClassPool::cLayout{150, 3495, 16});
    void* a = pool->Alloc(8);
    void* b = pool->Alloc(8);
    void* heap = pool->Alloc(8); // the arena is used up: a block of an overflow chunk
    std::thread([&] { pool->Free(a, 8); }).join();
    EXPECT_EQ(pool->FreeBlocks(8), 1);
    EXPECT_EQ(pool->Alloc(8), a);

    std::binary_semaphore freed(0), poolGone(0);
    std::thread keeper([&] {
        pool->Free(heap, 8);
        pool->Free(b, 8);
        freed.release();
        poolGone.acquire();
    });
    freed.acquire();
    pool.reset(); // leak-checked: the chunk of the block in the keeper's stack goes back to the heap
    poolGone.release();
    keeper.join(); // ASan: the ending thread must not touch the destroyed pool
}
