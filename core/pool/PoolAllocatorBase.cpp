#include "core/pool/PoolAllocatorBase.h"

#include "core/LockGuard.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

// One thread's free slots of one pool. Only the owning thread touches `slots` and `count`, except
// while the pool is compacted or its figures are read, when no thread uses the pool. The links and
// `pool` change under the registry lock.
struct cPoolAllocatorBase::cSlotCache {
    cPoolAllocatorBase* pool = nullptr; // null once the pool is gone
    cSlotCache* prevOfPool = nullptr;
    cSlotCache* nextOfPool = nullptr;
    int32_t count = 0;
    void* slots[kCacheCapacity];
};

namespace {

size_t RoundUp(size_t value, size_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

// The registry of pools and caches: which cache ids are free, and the links between pools and the
// caches made for them. Constant-initialised and never torn down, so pools built and destroyed by
// static initialisers and at exit find it in any order.
constinit std::mutex g_registryLock;
constinit uint32_t* g_freeIds = nullptr;
constinit uint32_t g_freeIdCount = 0;
constinit uint32_t g_freeIdCapacity = 0;
constinit uint32_t g_nextId = 0;

// The calling thread's table of caches, indexed by the pool's cache id. Plain thread-locals, so
// the common path reads them without a guard for lazy construction.
constinit thread_local cPoolAllocatorBase::cSlotCache** t_caches = nullptr;
constinit thread_local uint32_t t_cacheCount = 0;
// Set once the thread's caches went back at its end: whatever the thread still frees afterwards
// (destructors that run later) goes straight to the pool.
constinit thread_local bool t_cachesClosed = false;

// The depot shard of the calling thread, dealt in turn to threads as they first hand over or take
// a batch, so that up to kDepotShards threads each get one of their own.
constinit std::atomic<uint32_t> g_nextDepotShard{0};
constinit thread_local uint32_t t_depotShard = 0xFFFFFFFFu;

uint32_t DepotShardOfThread(uint32_t shards) {
    if (t_depotShard == 0xFFFFFFFFu) t_depotShard = g_nextDepotShard.fetch_add(1, std::memory_order_relaxed);
    return t_depotShard % shards;
}

uint32_t TakeCacheId() {
    std::lock_guard<std::mutex> guard(g_registryLock);
    if (g_freeIdCount != 0) return g_freeIds[--g_freeIdCount];
    return g_nextId++;
}

// Calls visit(slot) for every slot of a depot shard's batches, each batch a chain of slots linked
// through their first word; the caller holds the shard's lock.
template <class Shard, class Visit> void ForEachShardSlot(const Shard& shard, const Visit& visit) {
    for (uint32_t b = 0; b < shard.count; ++b)
        for (void* slot = shard.batches[b]; slot;) {
            void* next;
            std::memcpy(&next, slot, sizeof(next));
            visit(slot);
            slot = next;
        }
}

} // namespace

// Returns the thread's cached slots to their pools when the thread ends. Built on the first cache
// the thread makes.
class cThreadSlotCaches {
public:
    ~cThreadSlotCaches() {
        for (uint32_t id = 0; id < t_cacheCount; ++id)
            cPoolAllocatorBase::ReleaseThreadCache(t_caches[id]);
        std::free(t_caches);
        t_caches = nullptr;
        t_cacheCount = 0;
        t_cachesClosed = true;
    }
    void Touch() {}
};

namespace {
thread_local cThreadSlotCaches t_cacheOwner;
} // namespace

cPoolAllocatorBase::cPoolAllocatorBase(size_t objectSize, int32_t slotsPerBlock, size_t alignment)
    : objectSize(objectSize), slotsPerBlock(slotsPerBlock), alignment(alignment < 4 ? 4 : alignment) {
    indexOffset = RoundUp(objectSize, sizeof(int32_t));
    slotStride = RoundUp(indexOffset + sizeof(int32_t), this->alignment);
    stackOffset = slotStride * static_cast<size_t>(slotsPerBlock);
    countOffset = stackOffset + sizeof(uint16_t) * static_cast<size_t>(slotsPerBlock);
    blockBytes = RoundUp(countOffset + sizeof(uint16_t), this->alignment);
    blocks = static_cast<std::byte**>(std::malloc(sizeof(std::byte*) * kInitialBlockCapacity));
    if (!blocks) blockCapacity = 0;
    cacheId = TakeCacheId();
}

cPoolAllocatorBase::~cPoolAllocatorBase() {
    {
        // The caches' slots lie in the blocks freed below: the threads forget them, and the id
        // may serve a later pool (whose caches are told apart by their pool pointer).
        std::lock_guard<std::mutex> guard(g_registryLock);
        for (cSlotCache* cache = caches; cache;) {
            cSlotCache* next = cache->nextOfPool;
            cache->pool = nullptr;
            cache->count = 0;
            cache->prevOfPool = nullptr;
            cache->nextOfPool = nullptr;
            cache = next;
        }
        caches = nullptr;
        if (g_freeIdCount == g_freeIdCapacity) {
            const uint32_t capacity = 2 * g_freeIdCapacity + 16;
            auto* grown = static_cast<uint32_t*>(std::realloc(g_freeIds, sizeof(uint32_t) * capacity));
            if (grown) {
                g_freeIds = grown;
                g_freeIdCapacity = capacity;
            }
        }
        // Without room in the list the id is simply never handed out again.
        if (g_freeIdCount < g_freeIdCapacity) g_freeIds[g_freeIdCount++] = cacheId;
    }
    for (int32_t i = 0; i < blockCount; ++i)
        std::free(blocks[i]);
    std::free(blocks);
    for (cDepotShard& shard : depot)
        std::free(shard.batches);
}

void cPoolAllocatorBase::ReleaseThreadCache(cSlotCache* cache) {
    if (!cache) return;
    std::lock_guard<std::mutex> guard(g_registryLock);
    if (cPoolAllocatorBase* pool = cache->pool) {
        {
            cLockGuard poolGuard(pool->lock);
            pool->ReturnSlots(cache->slots, cache->count);
        }
        if (cache->prevOfPool)
            cache->prevOfPool->nextOfPool = cache->nextOfPool;
        else
            pool->caches = cache->nextOfPool;
        if (cache->nextOfPool) cache->nextOfPool->prevOfPool = cache->prevOfPool;
    }
    std::free(cache);
}

uint16_t* cPoolAllocatorBase::FreeStack(std::byte* block) const {
    return reinterpret_cast<uint16_t*>(block + stackOffset);
}

uint16_t& cPoolAllocatorBase::FreeCountOf(std::byte* block) const {
    return *reinterpret_cast<uint16_t*>(block + countOffset);
}

void cPoolAllocatorBase::StampBlockIndex(std::byte* block, int32_t index) {
    for (int32_t slot = 0; slot < slotsPerBlock; ++slot)
        std::memcpy(block + slotStride * static_cast<size_t>(slot) + indexOffset, &index, sizeof(index));
}

std::byte* cPoolAllocatorBase::NewBlock(int32_t index) {
    void* memory =
        alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, blockBytes) : std::malloc(blockBytes);
    auto* block = static_cast<std::byte*>(memory);
    if (!block) return nullptr;
    uint16_t* stack = FreeStack(block);
    // The top of the stack is taken first, so a fresh block hands out slots 0, 1, 2, ... in order.
    for (int32_t i = 0; i < slotsPerBlock; ++i)
        stack[i] = static_cast<uint16_t>(slotsPerBlock - 1 - i);
    FreeCountOf(block) = static_cast<uint16_t>(slotsPerBlock);
    StampBlockIndex(block, index);
    return block;
}

void cPoolAllocatorBase::FindFirstFree(int32_t from) {
    firstFree = kNoFreeBlock;
    for (int32_t i = from; i < blockCount; ++i) {
        if (FreeCountOf(blocks[i]) != 0) {
            firstFree = static_cast<uint32_t>(i);
            return;
        }
    }
}

void* cPoolAllocatorBase::Alloc() {
    if (cacheId < t_cacheCount) {
        cSlotCache* cache = t_caches[cacheId];
        if (cache && cache->pool == this && cache->count != 0) return cache->slots[--cache->count];
    }
    return AllocSlow();
}

void cPoolAllocatorBase::Free(void* object) {
    if (!object) return;
    if (cacheId < t_cacheCount) {
        cSlotCache* cache = t_caches[cacheId];
        if (cache && cache->pool == this && cache->count != kCacheCapacity) {
            cache->slots[cache->count++] = object;
            return;
        }
    }
    FreeSlow(object);
}

cPoolAllocatorBase::cSlotCache* cPoolAllocatorBase::AdoptCache() {
    if (cacheId < t_cacheCount) {
        cSlotCache* cache = t_caches[cacheId];
        if (cache && cache->pool == this) return cache;
    }
    if (t_cachesClosed) return nullptr;
    if (cacheId >= t_cacheCount) {
        const uint32_t count = cacheId + 16;
        auto* grown = static_cast<cSlotCache**>(std::realloc(t_caches, sizeof(cSlotCache*) * count));
        if (!grown) return nullptr;
        for (uint32_t i = t_cacheCount; i < count; ++i)
            grown[i] = nullptr;
        t_caches = grown;
        t_cacheCount = count;
        t_cacheOwner.Touch();
    }
    cSlotCache*& entry = t_caches[cacheId];
    // A cache left behind by a destroyed pool that had this id is empty and unlinked: reuse it.
    if (!entry) {
        void* memory = std::malloc(sizeof(cSlotCache));
        if (!memory) return nullptr;
        entry = new (memory) cSlotCache;
    }
    std::lock_guard<std::mutex> guard(g_registryLock);
    entry->pool = this;
    entry->count = 0;
    entry->prevOfPool = nullptr;
    entry->nextOfPool = caches;
    if (caches) caches->prevOfPool = entry;
    caches = entry;
    return entry;
}

void* cPoolAllocatorBase::AllocSlow() {
    cSlotCache* cache = AdoptCache();
    // Without memory for a cache the pool still serves, one slot at a time under its lock.
    if (!cache) return AllocShared();
    if (cache->count != 0) return cache->slots[--cache->count];
    if (PopBatch(cache->slots)) {
        cache->count = kCacheBatch;
        return cache->slots[--cache->count];
    }
    {
        cLockGuard guard(lock);
        cache->count = TakeSlots(cache->slots, kCacheBatch);
    }
    if (cache->count == 0) return nullptr;
    return cache->slots[--cache->count];
}

void cPoolAllocatorBase::FreeSlow(void* object) {
    cSlotCache* cache = AdoptCache();
    if (!cache) {
        FreeShared(object);
        return;
    }
    if (cache->count == kCacheCapacity) {
        // The oldest half goes back; the recently freed, likely still in this core's cache, stays.
        if (!PushBatch(cache->slots)) {
            cLockGuard guard(lock);
            ReturnSlots(cache->slots, kCacheBatch);
        }
        std::memmove(cache->slots, cache->slots + kCacheBatch, sizeof(void*) * (kCacheCapacity - kCacheBatch));
        cache->count -= kCacheBatch;
    }
    cache->slots[cache->count++] = object;
}

int32_t cPoolAllocatorBase::TakeSlots(void** out, int32_t count) {
    int32_t taken = 0;
    while (taken < count) {
        if (firstFree == kNoFreeBlock) {
            // One new block at most, and only when nothing else is free: the pool grows exactly
            // as if each allocation had come to it alone.
            if (taken != 0) break;
            // A failed allocation leaves the pool as it was and answers null.
            if (blockCount == blockCapacity) {
                const int32_t capacity = 2 * blockCapacity + 2;
                auto* grown = static_cast<std::byte**>(std::realloc(blocks, sizeof(std::byte*) * capacity));
                if (!grown) return 0;
                blocks = grown;
                blockCapacity = capacity;
            }
            std::byte* block = NewBlock(blockCount);
            if (!block) return 0;
            blocks[blockCount] = block;
            firstFree = static_cast<uint32_t>(blockCount);
            ++blockCount;
        }
        std::byte* block = blocks[firstFree];
        uint16_t& freeCount = FreeCountOf(block);
        const uint16_t* stack = FreeStack(block);
        while (freeCount != 0 && taken < count) {
            --freeCount;
            out[taken++] = block + slotStride * stack[freeCount];
        }
        if (freeCount == 0) FindFirstFree(static_cast<int32_t>(firstFree) + 1);
    }
    // Handed out from the end of the array: the first slot taken goes first.
    for (int32_t i = 0, j = taken - 1; i < j; ++i, --j) {
        void* swap = out[i];
        out[i] = out[j];
        out[j] = swap;
    }
    return taken;
}

void cPoolAllocatorBase::ReturnSlots(void* const* slots, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        ReturnSlot(slots[i]);
}

bool cPoolAllocatorBase::PushBatch(void* const* slots) {
    if (objectSize < sizeof(void*)) return false;
    // The links are written before the lock is taken: the slots are free and only ours.
    for (int32_t i = 0; i < kCacheBatch; ++i) {
        void* const next = i + 1 < kCacheBatch ? slots[i + 1] : nullptr;
        std::memcpy(slots[i], &next, sizeof(next));
    }
    cDepotShard& shard = depot[DepotShardOfThread(kDepotShards)];
    std::lock_guard<std::mutex> guard(shard.lock);
    if (shard.count.load(std::memory_order_relaxed) == shard.capacity) {
        const uint32_t capacity = 2 * shard.capacity + 16;
        auto* grown = static_cast<void**>(std::realloc(shard.batches, sizeof(void*) * capacity));
        if (!grown) return false;
        shard.batches = grown;
        shard.capacity = capacity;
    }
    const uint32_t count = shard.count.load(std::memory_order_relaxed);
    shard.batches[count] = slots[0];
    shard.count.store(count + 1, std::memory_order_relaxed);
    return true;
}

bool cPoolAllocatorBase::PopBatch(void** out) {
    void* slot = nullptr;
    const uint32_t own = DepotShardOfThread(kDepotShards);
    for (uint32_t i = 0; i < kDepotShards && !slot; ++i) {
        cDepotShard& shard = depot[(own + i) % kDepotShards];
        // Another thread's empty shard is passed over without taking its line for writing; a batch
        // it gains meanwhile is simply found by the next refill.
        if (i != 0 && shard.count.load(std::memory_order_relaxed) == 0) continue;
        std::lock_guard<std::mutex> guard(shard.lock);
        const uint32_t count = shard.count.load(std::memory_order_relaxed);
        if (count == 0) continue;
        slot = shard.batches[count - 1];
        shard.count.store(count - 1, std::memory_order_relaxed);
    }
    if (!slot) return false;
    for (int32_t i = 0; i < kCacheBatch; ++i) {
        out[i] = slot;
        std::memcpy(&slot, slot, sizeof(slot));
    }
    return true;
}

template <class Visit> void cPoolAllocatorBase::ForEachDepotSlot(const Visit& visit) const {
    for (const cDepotShard& shard : depot) {
        std::lock_guard<std::mutex> guard(shard.lock);
        ForEachShardSlot(shard, visit);
    }
}

void* cPoolAllocatorBase::AllocShared() {
    cLockGuard guard(lock);
    void* slot = nullptr;
    return TakeSlots(&slot, 1) == 1 ? slot : nullptr;
}

void cPoolAllocatorBase::FreeShared(void* object) {
    cLockGuard guard(lock);
    ReturnSlot(object);
}

void cPoolAllocatorBase::ReturnSlot(void* object) {
    const int32_t index = BlockIndexOf(object);
    std::byte* block = blocks[index];
    const auto slot = static_cast<uint16_t>((static_cast<std::byte*>(object) - block) / slotStride);
    uint16_t& freeCount = FreeCountOf(block);
    FreeStack(block)[freeCount] = slot;
    ++freeCount;
    if (static_cast<uint32_t>(index) < firstFree) firstFree = static_cast<uint32_t>(index);
}

void cPoolAllocatorBase::ReturnAllCachedSlots() {
    for (cSlotCache* cache = caches; cache; cache = cache->nextOfPool) {
        ReturnSlots(cache->slots, cache->count);
        cache->count = 0;
    }
    for (cDepotShard& shard : depot) {
        std::lock_guard<std::mutex> guard(shard.lock);
        ForEachShardSlot(shard, [this](void* slot) { ReturnSlot(slot); });
        shard.count.store(0, std::memory_order_relaxed);
    }
}

void cPoolAllocatorBase::Compact() {
    // The game compacts while no other thread uses pooled objects; the locks only keep a stray
    // allocation from seeing a half-moved block table.
    std::lock_guard<std::mutex> registryGuard(g_registryLock);
    cLockGuard guard(lock);
    ReturnAllCachedSlots();
    for (int32_t i = 0; i < blockCount;) {
        if (FreeCountOf(blocks[i]) != slotsPerBlock) {
            ++i;
            continue;
        }
        std::free(blocks[i]);
        --blockCount;
        if (i < blockCount) {
            blocks[i] = blocks[blockCount];
            StampBlockIndex(blocks[i], i);
        }
    }
    FindFirstFree(0);
}

int32_t cPoolAllocatorBase::FreeCount(int32_t block) const {
    std::lock_guard<std::mutex> registryGuard(g_registryLock);
    int32_t count = FreeCountOf(blocks[block]);
    for (const cSlotCache* cache = caches; cache; cache = cache->nextOfPool)
        for (int32_t i = 0; i < cache->count; ++i)
            if (BlockIndexOf(cache->slots[i]) == block) ++count;
    ForEachDepotSlot([&](const void* slot) { count += BlockIndexOf(slot) == block ? 1 : 0; });
    return count;
}

uint32_t cPoolAllocatorBase::FirstFree() const {
    std::lock_guard<std::mutex> registryGuard(g_registryLock);
    uint32_t lowest = firstFree;
    for (const cSlotCache* cache = caches; cache; cache = cache->nextOfPool)
        for (int32_t i = 0; i < cache->count; ++i)
            lowest = std::min(lowest, static_cast<uint32_t>(BlockIndexOf(cache->slots[i])));
    ForEachDepotSlot([&](const void* slot) { lowest = std::min(lowest, static_cast<uint32_t>(BlockIndexOf(slot))); });
    return lowest;
}

int32_t cPoolAllocatorBase::BlockIndexOf(const void* object) const {
    int32_t index;
    std::memcpy(&index, static_cast<const std::byte*>(object) + indexOffset, sizeof(index));
    return index;
}
