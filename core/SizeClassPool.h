#pragma once
// Header-less recycling of small blocks by exact size, shared by the memory manager and the script
// memory pool.
//
// Fresh blocks are bumped off one arena and never returned to it. A released block is kept in the
// free list of its size class. All classes share one circular array of slots: class s owns the run
// head[s]..top[s] and starts with an equal share of free slots in front of the next class. When a
// class grows into its neighbour's first slot, the neighbour's run moves up by one slot (its first
// block is carried to its new last slot), cascading through touching neighbours; so allocation
// never searches and a release moves at most one block per other class.
//
// Bounds the arena alone does not give: a fresh block that no longer fits comes from the C heap,
// and a release that finds every slot of the ring taken neither overwrites another block nor lands
// in a foreign class: a C heap block goes back to the heap, an arena block stays unrecycled.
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

    explicit cSizeClassPool(const cLayout& layout);
    // Gives C heap blocks still kept in the lists back to the heap; arena blocks go with the arena.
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
    int32_t FreeBlocks(int32_t size) const;
    int32_t FreeBlocksTotal() const { return freeTotal; }
    cRecursiveLock& Lock() { return lock; }

private:
    void Push(void* block, int32_t size);
    bool InArena(const void* block) const;

    cLayout layout;
    std::unique_ptr<std::byte[]> arena;
    int32_t arenaUsed = 0;
    std::unique_ptr<void*[]> ring;
    std::unique_ptr<int32_t[]> head;
    std::unique_ptr<int32_t[]> top;
    int32_t freeTotal = 0;
    cRecursiveLock lock;
};

// One flag for the whole process: once teardown has begun, small releases are dropped (their
// pool may already be gone).
void SetMemoryShuttingDown();
bool IsMemoryShuttingDown();
