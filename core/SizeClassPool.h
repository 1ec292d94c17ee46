#pragma once
// Header-less recycling of small blocks by exact size, shared by the memory manager and the script
// memory pool.
//
// Fresh blocks are bumped off one arena and never returned to it. A released block is kept in the
// free list of its size class. All classes share one circular array of slots: class s owns the run
// head[s]..top[s] and starts with an equal share of free slots in front of the next class. When a
// class grows into its neighbour's first slot, the neighbour's run moves up by one slot (its first
// block is carried to its new last slot), cascading through touching neighbours; so allocation
// never searches and a release moves at most one block per other class. The free slots after each
// class are counted, and two bit sets mark the classes with such slots and those holding blocks:
// a push finds the end of its cascade and the runs it must move a word of bits at a time, and
// classes it only passes over (empty ones squeezed together once a class has grown far past its
// share) cost an increment of their two indices, not a step of the cascade each.
//
// The shared lists sit behind one lock. So that threads do not meet on it for every block, each
// thread keeps a small stack of free blocks per class in front of them: a release pushes on it and
// an allocation pops from it, and only an empty or full stack goes to the shared lists, for a
// batch of blocks at a time. Blocks move between the stacks and the lists oldest first, so one
// thread alone still gets its blocks back last in, first out. A thread's stacks go back to the
// lists when the thread ends and when the calling thread asks for the counts; the pool's
// destructor takes back what every thread still holds. Any thread may release a block that
// another thread allocated.
//
// Bounds the arena alone does not give: a fresh block that no longer fits comes from an overflow
// chunk, which the pool takes from the C heap and keeps until it is destroyed; and a release that
// finds every slot of the ring taken neither overwrites another block nor lands in a foreign class:
// the block stays unrecycled. So every block of a pooled size belongs to the pool for the pool's
// whole life, wherever it is (handed out, in a thread's stack, in the lists, or dropped while the
// process shuts down): the pool's own records reach it, and its destructor gives it back.
#include "core/CyclicBitSet.h"
#include "core/RecursiveLock.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class cSizeClassPool {
public:
    struct cLayout {
        int32_t classCount;    // pooled sizes are 0 .. classCount-1 bytes
        int32_t slotsPerClass; // first slot of class s is s * slotsPerClass
        int32_t arenaBytes;
    };
    static constexpr int32_t kRingSlots = 0x80000;
    static constexpr int32_t kRingMask = kRingSlots - 1;
    // Fresh blocks are rounded up to this, so every block suits pointers and doubles on 64-bit.
    static constexpr int32_t kArenaAlignment = 8;
    // Free blocks a thread keeps per class, and how many move to or from the shared lists at once.
    static constexpr int32_t kCachedBlocks = 32;
    static constexpr int32_t kBatchBlocks = kCachedBlocks / 2;
    // The size of one overflow chunk: fresh blocks once the arena is used up.
    static constexpr int32_t kOverflowChunkBytes = 1 << 20;

    explicit cSizeClassPool(const cLayout& layout);
    // The arena and the overflow chunks go back to the heap with every block in them, wherever the
    // block was; the threads' stacks are emptied. No thread may use the pool meanwhile.
    ~cSizeClassPool();
    cSizeClassPool(const cSizeClassPool&) = delete;
    cSizeClassPool& operator=(const cSizeClassPool&) = delete;

    // Blocks of pooled sizes have exactly that size; larger ones come from the C heap.
    void* Alloc(int32_t size);
    // size must be the size that was requested; releases of pooled sizes are dropped while the
    // process shuts down.
    void Free(void* block, int32_t size);

    bool IsPooledSize(int32_t size) const { return size >= 0 && size < layout.classCount; }
    int32_t ArenaUsed() const { return arenaUsed; }
    const std::byte* Arena() const { return arena.get(); }
    // Bytes handed out from overflow chunks, and how many chunks the pool holds.
    int64_t OverflowUsed();
    int32_t OverflowChunks();
    // The free blocks in the shared lists, after the calling thread has handed its own back
    // (blocks other threads keep are not counted).
    int32_t FreeBlocks(int32_t size);
    int32_t FreeBlocksTotal();
    // Hands the calling thread's free blocks back to the shared lists.
    void FlushThreadCache();
    cRecursiveLock& Lock() { return lock; }

    struct cThreadCache;

private:
    friend struct cSizeClassThreadCaches;

    // The calling thread's stacks for this pool, made on first use; null once the thread's stacks
    // are gone (releases from its last destructors go straight to the shared lists).
    cThreadCache* ThreadCache();
    cThreadCache* FindThreadCache();
    // Allocation and release through the shared lists; the caller holds the lock.
    void* AllocLocked(int32_t size);
    void* FreshLocked(int32_t size);
    void FreeLocked(void* block, int32_t size);
    // An empty stack takes up to a batch from the shared lists; returns the block to hand out.
    void* Refill(cThreadCache& cache, int32_t size);
    // The oldest count blocks of a stack go to the shared lists.
    void Drain(cThreadCache& cache, int32_t size, int32_t count);
    void DrainAll(cThreadCache& cache);
    int32_t RingBlocks(int32_t size) const { return (top[size] + 1 - head[size]) & kRingMask; }
    void Push(void* block, int32_t size);
    // Classes first .. last (no wrap) move up one slot.
    void MoveUp(int32_t first, int32_t last);
    // A fresh block of taken bytes from the newest overflow chunk, or from a new one; null when the
    // heap has no room for a new chunk. The caller holds the lock.
    void* FreshOverflowLocked(int32_t taken);

    cLayout layout;
    // Tells this pool's stacks from those of a pool that lived at the same address before.
    uint64_t id;
    std::unique_ptr<std::byte[]> arena;
    int32_t arenaUsed = 0;
    std::unique_ptr<void*[]> ring;
    std::unique_ptr<int32_t[]> head;
    std::unique_ptr<int32_t[]> top;
    // Free slots between the end of class s's run and the first slot of the next class.
    std::unique_ptr<int32_t[]> gap;
    cCyclicBitSet withGap;
    cCyclicBitSet filled;
    int32_t freeTotal = 0;
    // The overflow chunks, newest first, each linking the one before it.
    struct cOverflowChunk;
    cOverflowChunk* chunks = nullptr;
    int32_t chunkCount = 0;
    int32_t chunkUsed = 0;
    int64_t overflowUsed = 0;
    cRecursiveLock lock;
    // Every thread's stacks for this pool, linked under one process-wide lock.
    cThreadCache* caches = nullptr;
};

// One flag for the whole process: once teardown has begun, small releases are dropped (their
// pool may already be gone). A pool's destructor sets it for good.
void SetMemoryShuttingDown();
bool IsMemoryShuttingDown();
// The game object's teardown begins the process's teardown, with the singletons still to go after
// it, so from its first step on small releases are dropped as well. A game object made after it
// (tests and fuzz targets make one per case) ends that: its releases are recycled again, else
// every block it ever released would be lost to the pool. Pools that are gone stay gone.
void SetGameTearingDown(bool tearingDown);
