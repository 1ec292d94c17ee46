#pragma once
// A pool of equal-sized object slots for one class. Each thread keeps a small cache of free slots
// per pool, so the common allocation and release touch only the calling thread's memory and take
// no lock. A full cache hands its oldest batch of free slots to the pool's depot, a stack of whole
// batches, and an empty cache takes a batch from there: handing a batch over costs a pointer under
// a lock held for a few instructions, so threads that free what other threads allocate never queue
// behind each other. The depot is split into shards, each on its own cache line with its own lock:
// a thread hands its batches to the shard it was given on its first visit and takes back from that
// shard first, so threads that each free what they took keep their batches, and the memory of their
// slots, to themselves; only an empty shard looks in the others, in a fixed order. Only an empty depot sends a refill to the pool's blocks, in one batch under
// the pool's lock; only a depot that cannot grow (or a pool whose objects are too small to hold a
// link) sends a drain there. A slot freed on another thread than the one that took it simply joins
// that thread's cache.
//
// The figures the pool reports (FirstFree, FreeCount) count a cached slot, and a slot in the
// depot, as free, so they read as if every release had gone straight to its block. Compact first
// returns every thread's cached slots and the depot's. Both run while no other thread allocates
// from or releases to the pool: they read and empty the other threads' caches. A thread's caches go
// back to their pools' blocks when the thread ends.
//
// Slots live in blocks of N. Each slot holds the object followed by the index of its block, so a
// release finds the block without a search; each block keeps a stack of its free slot indices and
// their count. A refill from the blocks always serves the lowest block that has a free slot
// (firstFree; every block below it is full), which packs live objects into the first blocks so
// that Compact can give the later, empty ones back; slots that pass through the depot are reused
// wherever they lie, and a new block is made only when neither the depot nor any block has a free
// slot. Compact never moves an object: it moves a block pointer into the hole and rewrites the
// block index stored in that block's slots.
//
// Block layout: N slots of `slotStride` bytes (object at 0, int32 block index at `indexOffset`),
// then N uint16 free-stack entries, then the uint16 free count. Slots are aligned for the class.
// A batch in the depot is a chain of its slots linked through their first pointer-sized bytes.
#include "core/RecursiveLock.h"
#include "core/pool/AllocatorListElem.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

class cPoolAllocatorBase : public Vorn::allocator_list_elem {
public:
    static constexpr uint32_t kNoFreeBlock = 0xFFFFFFFFu;
    static constexpr int32_t kInitialBlockCapacity = 32;

    // objectSize bytes per object, slotsPerBlock (1..65535) objects per block, slots aligned to
    // alignment (a power of two).
    cPoolAllocatorBase(size_t objectSize, int32_t slotsPerBlock, size_t alignment);
    ~cPoolAllocatorBase() override;

    // A free slot for one object; null only when the C heap cannot provide a new block.
    void* Alloc();
    // Returns an object's slot; null is ignored. The object must have come from this pool.
    void Free(void* object);
    // Returns every thread's cached slots, then deletes every block whose slots are all free.
    void Compact() override;

    size_t ObjectSize() const { return objectSize; }
    size_t SlotStride() const { return slotStride; }
    int32_t SlotsPerBlock() const { return slotsPerBlock; }
    size_t BlockBytes() const { return blockBytes; }
    int32_t BlockCount() const { return blockCount; }
    int32_t BlockCapacity() const { return blockCapacity; }
    // The lowest block with a free slot, cached slots included; kNoFreeBlock when there is none.
    uint32_t FirstFree() const;
    // Free slots of a block, cached slots included.
    int32_t FreeCount(int32_t block) const;
    // The index of the block an object lives in, as stored behind the object.
    int32_t BlockIndexOf(const void* object) const;
    const void* Block(int32_t block) const { return blocks[block]; }

    // The most free slots one thread keeps for this pool, and how many move in one batch.
    static constexpr int32_t kCacheCapacity = 128;
    static constexpr int32_t kCacheBatch = 64;

    struct cSlotCache;

private:
    void* AllocSlow();
    void FreeSlow(void* object);
    cSlotCache* AdoptCache();
    // Under the lock: moves up to count free slots into `out`, the first to hand out last; creates
    // a block only when no block has a free slot. Returns the number moved, 0 when the heap failed.
    int32_t TakeSlots(void** out, int32_t count);
    // Under the lock: returns slots to their blocks, the last of the array first.
    void ReturnSlots(void* const* slots, int32_t count);
    // Hands a full batch (kCacheBatch slots, oldest first) to the depot; false when the pool's
    // objects are too small to link or the depot cannot grow.
    bool PushBatch(void* const* slots);
    // Takes the newest batch of the calling thread's shard into out, or else the newest of the first
    // other shard that has one; false when the depot is empty.
    bool PopBatch(void** out);
    // Calls visit(slot) for every slot in the depot, under its shards' locks.
    template <class Visit> void ForEachDepotSlot(const Visit& visit) const;
    void* AllocShared();
    void FreeShared(void* object);
    // Under the lock: pushes one slot back on its block's free stack.
    void ReturnSlot(void* object);
    // At the end of a thread: returns one of its caches to its pool, unlinks and frees it.
    static void ReleaseThreadCache(cSlotCache* cache);
    friend class cThreadSlotCaches;
    // Under both the registry and the pool lock: empties every thread's cache of this pool.
    void ReturnAllCachedSlots();
    std::byte* NewBlock(int32_t index);
    void StampBlockIndex(std::byte* block, int32_t index);
    uint16_t* FreeStack(std::byte* block) const;
    uint16_t& FreeCountOf(std::byte* block) const;
    void FindFirstFree(int32_t from);

    cRecursiveLock lock;
    std::byte** blocks = nullptr;
    int32_t blockCount = 0;
    int32_t blockCapacity = kInitialBlockCapacity;
    uint32_t firstFree = kNoFreeBlock;
    // The pool's place in every thread's cache table, and the caches that threads made for it.
    uint32_t cacheId = 0;
    cSlotCache* caches = nullptr;
    // The depot: per shard, the first slot of each batch, newest last. A shard fills its own cache
    // line, so threads on different shards never pass a line between their cores.
    static constexpr uint32_t kDepotShards = 16;
    struct alignas(64) cDepotShard {
        mutable std::mutex lock;
        void** batches = nullptr;
        // Written under the lock; read without it only to pass over an empty shard cheaply.
        std::atomic<uint32_t> count{0};
        uint32_t capacity = 0;
    };
    cDepotShard depot[kDepotShards];

    size_t objectSize;
    int32_t slotsPerBlock;
    size_t alignment;
    size_t indexOffset;
    size_t slotStride;
    size_t stackOffset;
    size_t countOffset;
    size_t blockBytes;
};
