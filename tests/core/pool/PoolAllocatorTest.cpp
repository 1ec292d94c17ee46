#include "core/pool/PoolAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using cPool56x8 = Vorn::cPoolAllocator<56, 8>;

uintptr_t Address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

struct cWide {
    alignas(32) float lanes[8];
};

class cPooledNode : public cPooledObject<cPooledNode, 4> {
public:
    explicit cPooledNode(int32_t value) : value(value) {}
    virtual ~cPooledNode() = default;
    int32_t value;
};

// Larger than its pooled base: comes from the C heap.
class cBiggerNode : public cPooledNode {
public:
    cBiggerNode() : cPooledNode(7) {}
    char extra[64] = {};
};

} // namespace

TEST(PoolAllocator, SlotsKeepTheClassAlignmentOn64Bit) {
    cPool56x8 pool;
    EXPECT_EQ(pool.SlotStride(), 64u); // 56 bytes, the 4-byte block index, rounded to 8
    Vorn::cPoolAllocator<12, 32, 4> packed;
    EXPECT_EQ(packed.SlotStride(), 16u);

    Vorn::cPoolAllocator<sizeof(cWide), 4, alignof(cWide)> wide;
    std::vector<void*> objects;
    for (int i = 0; i < 9; ++i) {
        objects.push_back(wide.Alloc());
        EXPECT_EQ(Address(objects.back()) % alignof(cWide), 0u);
    }
    for (void* object : objects)
        wide.Free(object);
}

TEST(PoolAllocator, FreshBlocksHandOutSlotsInOrderAndRefillTheLowestBlockFirst) {
    cPool56x8 pool;
    void* first = pool.Alloc();
    void* second = pool.Alloc();
    EXPECT_EQ(Address(second) - Address(first), pool.SlotStride());
    EXPECT_EQ(first, pool.Block(0));
    EXPECT_EQ(pool.BlockIndexOf(first), 0);

    std::vector<void*> objects{first, second};
    for (int i = 2; i < 9; ++i)
        objects.push_back(pool.Alloc());
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.BlockIndexOf(objects[8]), 1);
    EXPECT_EQ(pool.FirstFree(), 1u);

    pool.Free(objects[3]);
    EXPECT_EQ(pool.FirstFree(), 0u);
    EXPECT_EQ(pool.Alloc(), objects[3]);
    EXPECT_EQ(pool.FirstFree(), 1u);

    // Block 1 filled, block 2 begun; a slot freed in each of blocks 0 and 1 and every cached slot
    // handed back to its block (by the compaction, which deletes no block here). Filling block 0
    // again goes on in the very next block.
    for (int i = 9; i < 17; ++i)
        objects.push_back(pool.Alloc());
    ASSERT_EQ(pool.BlockIndexOf(objects[16]), 2);
    pool.Free(objects[9]);
    pool.Free(objects[2]);
    pool.Compact();
    ASSERT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(pool.FirstFree(), 0u);
    EXPECT_EQ(pool.Alloc(), objects[2]);
    EXPECT_EQ(pool.Alloc(), objects[9]);
    for (void* object : objects)
        pool.Free(object);
}

TEST(PoolAllocator, CompactDeletesEmptyBlocksAndRenumbersTheMovedOne) {
    cPool56x8 pool;
    std::vector<void*> objects;
    for (int i = 0; i < 17; ++i)
        objects.push_back(pool.Alloc());
    ASSERT_EQ(pool.BlockCount(), 3);
    const void* lastBlock = pool.Block(2);
    for (int i = 0; i < 8; ++i)
        pool.Free(objects[i]); // block 0 empty, block 1 full, block 2 holds one
    void* live = objects[16];
    int32_t* liveValue = static_cast<int32_t*>(live);
    *liveValue = 1234;

    pool.Compact();
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.Block(0), lastBlock); // moved into the hole
    EXPECT_EQ(pool.BlockIndexOf(live), 0);
    EXPECT_EQ(*liveValue, 1234); // objects never move
    EXPECT_EQ(pool.FirstFree(), 0u);

    pool.Free(live);
    EXPECT_EQ(pool.FreeCount(0), 8);
    for (int i = 8; i < 16; ++i)
        pool.Free(objects[i]);
    Vorn::CompactAllPools();
    EXPECT_EQ(pool.BlockCount(), 0);
    EXPECT_EQ(pool.FirstFree(), cPoolAllocatorBase::kNoFreeBlock);
    EXPECT_NE(pool.Alloc(), nullptr); // and it grows again
}

TEST(PoolAllocator, BlockTableGrowsToTwiceItsCapacityPlusTwo) {
    Vorn::cPoolAllocator<8, 1> pool;
    std::vector<void*> objects;
    EXPECT_EQ(pool.BlockCapacity(), 32);
    for (int i = 0; i < 33; ++i)
        objects.push_back(pool.Alloc());
    EXPECT_EQ(pool.BlockCapacity(), 66);
    for (int i = 33; i < 67; ++i)
        objects.push_back(pool.Alloc());
    EXPECT_EQ(pool.BlockCapacity(), 134);
    EXPECT_EQ(pool.BlockCount(), 67);
    for (void* object : objects)
        pool.Free(object);
}

TEST(PoolAllocator, PoolsJoinAndLeaveTheGlobalList) {
    auto listed = [](const Vorn::allocator_list_elem* pool) {
        for (auto* p = Vorn::allocator_list_elem::Head(); p; p = p->Next())
            if (p == pool) return true;
        return false;
    };
    auto outer = std::make_unique<cPool56x8>();
    auto inner = std::make_unique<cPool56x8>();
    EXPECT_EQ(Vorn::allocator_list_elem::Head(), inner.get());
    EXPECT_TRUE(listed(outer.get()));
    const Vorn::allocator_list_elem* outerAddress = outer.get();
    outer.reset();
    EXPECT_FALSE(listed(outerAddress));
    EXPECT_TRUE(listed(inner.get()));
}

TEST(PoolAllocator, PooledClassesTakeTheirObjectsFromTheirPool) {
    std::vector<cPooledNode*> nodes;
    for (int32_t i = 0; i < 6; ++i)
        nodes.push_back(new cPooledNode(i));
    cPoolAllocatorBase& pool = cPooledNode::Pool();
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(static_cast<void*>(nodes[0]), pool.Block(0));

    cPooledNode* bigger = new cBiggerNode();
    EXPECT_EQ(pool.FreeCount(1), 2); // the larger class did not take a slot
    delete bigger;
    for (cPooledNode* node : nodes)
        delete node;
    EXPECT_EQ(pool.FreeCount(0), 4);
    pool.Compact();
    EXPECT_EQ(pool.BlockCount(), 0);
}

TEST(PoolAllocator, ThreadsAllocateAndFreeConcurrently) {
    Vorn::cPoolAllocator<24, 16> pool;
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&pool, t] {
            std::vector<uint64_t*> mine;
            for (int round = 0; round < kRounds; ++round) {
                auto* object = static_cast<uint64_t*>(pool.Alloc());
                *object = static_cast<uint64_t>(t) << 32 | static_cast<uint64_t>(round);
                mine.push_back(object);
                if (round % 3 == 2) {
                    EXPECT_EQ(*mine.front() >> 32, static_cast<uint64_t>(t));
                    pool.Free(mine.front());
                    mine.erase(mine.begin());
                }
            }
            for (uint64_t* object : mine)
                pool.Free(object);
        });
    for (auto& thread : threads)
        thread.join();
    for (int32_t b = 0; b < pool.BlockCount(); ++b)
        EXPECT_EQ(pool.FreeCount(b), 16);
}

// Each thread hands the objects it took to the next thread, which frees them, so nearly every
// release lands in another thread's cache. Between the rounds, while every thread waits, the
// pool's figures must account for exactly the objects still alive, and every live object must
// still carry the tag its owner wrote (a slot handed out twice would be overwritten).
TEST(PoolAllocator, EightThreadsFreeingEachOthersObjectsKeepTheCountOfLiveSlots) {
    constexpr int kThreads = 8;
    constexpr int kPerRound = 300; // more than a thread's cache holds, so batches move both ways
    constexpr int kRounds = 6;
    constexpr int32_t kSlots = 16;
    Vorn::cPoolAllocator<40, kSlots> pool;
    std::vector<std::vector<uint64_t*>> mailbox(kThreads);
    std::atomic<int64_t> live{0};
    std::atomic<int> failures{0};

    auto check = [&]() noexcept {
        std::set<const void*> distinct;
        for (const auto& box : mailbox)
            for (const uint64_t* object : box)
                distinct.insert(object);
        int64_t held = 0;
        for (int32_t b = 0; b < pool.BlockCount(); ++b)
            held += kSlots - pool.FreeCount(b);
        if (held != live.load() || static_cast<int64_t>(distinct.size()) != live.load()) failures.fetch_add(1);
        // The figures count a cached slot as free: below FirstFree every block is full.
        for (uint32_t b = 0; b < pool.FirstFree() && b < static_cast<uint32_t>(pool.BlockCount()); ++b)
            if (pool.FreeCount(static_cast<int32_t>(b)) != 0) failures.fetch_add(1);
    };
    std::barrier roundStep(kThreads, check);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<uint64_t*>& next = mailbox[(t + 1) % kThreads];
                std::vector<uint64_t*> mine;
                for (int i = 0; i < kPerRound; ++i) {
                    auto* object = static_cast<uint64_t*>(pool.Alloc());
                    *object = static_cast<uint64_t>(t) << 32 | static_cast<uint64_t>(round * kPerRound + i);
                    mine.push_back(object);
                    live.fetch_add(1);
                }
                // Half of this round's objects are freed at once by their owner.
                for (int i = 0; i < kPerRound / 2; ++i) {
                    pool.Free(mine.back());
                    mine.pop_back();
                    live.fetch_sub(1);
                }
                next = std::move(mine);
                roundStep.arrive_and_wait();
                // Now mailbox[t] holds the previous thread's objects.
                const int from = (t + kThreads - 1) % kThreads;
                for (uint64_t* object : mailbox[t]) {
                    if (*object >> 32 != static_cast<uint64_t>(from)) failures.fetch_add(1);
                    pool.Free(object);
                    live.fetch_sub(1);
                }
                mailbox[t].clear();
                roundStep.arrive_and_wait();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(live.load(), 0);
    ASSERT_GT(pool.BlockCount(), 0);
    for (int32_t b = 0; b < pool.BlockCount(); ++b)
        EXPECT_EQ(pool.FreeCount(b), kSlots); // the threads' caches went back when they ended
    pool.Compact();
    EXPECT_EQ(pool.BlockCount(), 0);
}

// A pool's figures and its compaction see the free slots that sit in a thread's cache.
TEST(PoolAllocator, CompactReturnsTheCachedSlotsOfAThreadStillRunning) {
    cPool56x8 pool;
    std::vector<void*> objects;
    for (int i = 0; i < 24; ++i)
        objects.push_back(pool.Alloc());
    ASSERT_EQ(pool.BlockCount(), 3);
    std::mutex gate;
    std::condition_variable wake;
    int stage = 0;
    std::thread other([&] {
        for (int i = 8; i < 16; ++i)
            pool.Free(objects[i]); // block 1 lands in this thread's cache
        std::unique_lock<std::mutex> hold(gate);
        stage = 1;
        wake.notify_all();
        wake.wait(hold, [&] { return stage == 2; });
        pool.Free(pool.Alloc()); // its cache was emptied under it: it refills from the blocks
    });
    {
        std::unique_lock<std::mutex> hold(gate);
        wake.wait(hold, [&] { return stage == 1; });
    }
    EXPECT_EQ(pool.FirstFree(), 1u);
    EXPECT_EQ(pool.FreeCount(1), 8);
    pool.Compact();
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.BlockIndexOf(objects[16]), 1); // the last block moved into the hole
    EXPECT_EQ(pool.FirstFree(), cPoolAllocatorBase::kNoFreeBlock);
    {
        std::lock_guard<std::mutex> hold(gate);
        stage = 2;
    }
    wake.notify_all();
    other.join();
    EXPECT_EQ(pool.BlockCount(), 3);
    for (size_t i = 0; i < objects.size(); ++i)
        if (i < 8 || i >= 16) pool.Free(objects[i]);
}

// A thread's full cache hands its oldest batch to the pool's depot, and another thread's empty
// cache takes the newest batch from there before touching a block. Freeing 200 objects in order:
// frees 1-64 leave at the 129th free, 65-128 at the 193rd, 129-200 stay cached; the other thread
// then gets back free 128 first, down to free 65, and no block is made.
TEST(PoolAllocator, AFullCachesBatchGoesToTheDepotAndAnotherThreadTakesItBack) {
    cPool56x8 pool;
    std::vector<void*> objects;
    for (int i = 0; i < 200; ++i)
        objects.push_back(pool.Alloc());
    const int32_t blocks = pool.BlockCount();
    for (void* object : objects)
        pool.Free(object);
    int32_t freeSlots = 0;
    for (int32_t b = 0; b < blocks; ++b)
        freeSlots += pool.FreeCount(b);
    EXPECT_EQ(freeSlots, blocks * 8); // cached and depot slots count as free
    EXPECT_EQ(pool.FirstFree(), 0u);

    std::vector<void*> taken;
    std::thread other([&] {
        for (int i = 0; i < 64; ++i)
            taken.push_back(pool.Alloc());
        for (void* object : taken)
            pool.Free(object);
    });
    other.join();
    ASSERT_EQ(taken.size(), 64u);
    for (size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], objects[127 - i]) << i;
    EXPECT_EQ(pool.BlockCount(), blocks);

    // Compact empties the depot too: its slots lay in the blocks it deletes.
    pool.Compact();
    EXPECT_EQ(pool.BlockCount(), 0);
    std::thread fresh([&] { pool.Free(pool.Alloc()); });
    fresh.join();
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.FreeCount(0), 8);
}

// Objects smaller than a pointer leave no room for the depot's links (the block index follows the
// object at once): their batches go straight back to the blocks, whose indices stay intact.
TEST(PoolAllocator, ObjectsTooSmallForALinkDrainToTheBlocks) {
    Vorn::cPoolAllocator<4, 16, 4> pool;
    ASSERT_EQ(pool.SlotStride(), 8u);
    std::vector<void*> objects;
    for (int i = 0; i < 200; ++i)
        objects.push_back(pool.Alloc());
    for (void* object : objects)
        pool.Free(object);
    for (void* object : objects)
        EXPECT_LT(pool.BlockIndexOf(object), pool.BlockCount());
    std::thread other([&] {
        std::vector<void*> taken;
        for (int i = 0; i < 64; ++i)
            taken.push_back(pool.Alloc());
        for (void* object : taken)
            pool.Free(object);
    });
    other.join();
    int32_t freeSlots = 0;
    for (int32_t b = 0; b < pool.BlockCount(); ++b)
        freeSlots += pool.FreeCount(b);
    EXPECT_EQ(freeSlots, pool.BlockCount() * 16);
    pool.Compact();
    EXPECT_EQ(pool.BlockCount(), 0);
}

// Each thread hands its batches to a depot shard of its own and takes back from it first, so that
// two threads that each free what they took never pass slots between their cores; only an empty
// shard takes another's newest batch. Both threads free 200 objects (their 1st-64th and 65th-128th
// frees go to the depot), B last; then A's 73rd allocation, the first past its 72 cached slots,
// still gets its own 128th free back, its 137th its own 64th, and its 137th past that B's 128th.
TEST(PoolAllocator, AThreadTakesBackItsOwnDepotBatchesBeforeAnothersNewerOnes) {
    cPool56x8 pool;
    std::vector<void*> a(200);
    std::vector<void*> b(200);
    std::vector<void*> taken;
    std::barrier step(2);
    // The threads take turns: A allocates, B allocates, A frees, B frees, A allocates again.
    std::thread threadA([&] {
        for (void*& object : a)
            object = pool.Alloc();
        step.arrive_and_wait();
        step.arrive_and_wait();
        for (void* object : a)
            pool.Free(object);
        step.arrive_and_wait();
        step.arrive_and_wait();
        for (int i = 0; i < 72 + 64 + 64 + 1; ++i)
            taken.push_back(pool.Alloc());
        for (void* object : taken)
            pool.Free(object);
    });
    std::thread threadB([&] {
        step.arrive_and_wait();
        for (void*& object : b)
            object = pool.Alloc();
        step.arrive_and_wait();
        step.arrive_and_wait();
        for (void* object : b)
            pool.Free(object);
        step.arrive_and_wait();
    });
    threadA.join();
    threadB.join();
    ASSERT_EQ(taken.size(), 201u);
    EXPECT_EQ(taken[71], a[128]); // the last of A's cache
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(taken[72 + i], a[127 - i]) << i; // A's own batches, newest first
    EXPECT_EQ(taken[200], b[127]);                 // then B's newest
    const int32_t blocks = pool.BlockCount();
    EXPECT_EQ(blocks, 50); // 400 objects, 8 to a block: nothing beyond need
    for (int32_t block = 0; block < blocks; ++block)
        EXPECT_EQ(pool.FreeCount(block), 8);
}

// A thread's cached slots go back to their blocks when it ends, and the lowest block they free is
// the one the next refill serves: three full blocks, the middle one's objects freed on a thread
// that then ends, and the next allocation takes the middle block's last-freed slot, not a new block.
TEST(PoolAllocator, AnEndingThreadsSlotsReturnToTheirBlockAndServeTheNextRefill) {
    cPool56x8 pool;
    std::vector<void*> objects;
    std::thread owner([&] {
        for (int i = 0; i < 24; ++i)
            objects.push_back(pool.Alloc());
    });
    owner.join();
    ASSERT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(pool.FirstFree(), cPoolAllocatorBase::kNoFreeBlock);
    std::thread releaser([&] {
        for (int i = 8; i < 16; ++i)
            pool.Free(objects[i]);
    });
    releaser.join();
    EXPECT_EQ(pool.FirstFree(), 1u);
    EXPECT_EQ(pool.FreeCount(1), 8);
    void* again = nullptr;
    std::thread taker([&] {
        again = pool.Alloc();
        pool.Free(again);
    });
    taker.join();
    EXPECT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(again, objects[15]);
    for (size_t i = 0; i < objects.size(); ++i)
        if (i < 8 || i >= 16) pool.Free(objects[i]);
}
