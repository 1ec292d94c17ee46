#include "core/SizeClassPool.h"

#include "core/LockGuard.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {
std::atomic<bool> g_shuttingDown{false};
std::atomic<bool> g_gameTearingDown{false};
std::atomic<uint64_t> g_nextPoolId{1};
// Guards the links between pools and the threads' stacks: a thread that ends and a pool that is
// destroyed may meet on them.
std::mutex g_cacheLinks;
} // namespace

void SetMemoryShuttingDown() {
    g_shuttingDown.store(true, std::memory_order_relaxed);
}
void SetGameTearingDown(bool tearingDown) {
    g_gameTearingDown.store(tearingDown, std::memory_order_relaxed);
}
bool IsMemoryShuttingDown() {
    return g_shuttingDown.load(std::memory_order_relaxed) || g_gameTearingDown.load(std::memory_order_relaxed);
}

struct cSizeClassPool::cThreadCache {
    cThreadCache(cSizeClassPool* pool, int32_t classCount)
        : pool(pool), poolId(pool->id), counts(new int32_t[static_cast<size_t>(classCount)]()),
          blocks(new void*[static_cast<size_t>(classCount) * kCachedBlocks]) {}
    void** Stack(int32_t size) { return blocks.get() + static_cast<size_t>(size) * kCachedBlocks; }

    // Null once the pool is gone.
    cSizeClassPool* pool;
    uint64_t poolId;
    cThreadCache* previous = nullptr;
    cThreadCache* next = nullptr;
    std::unique_ptr<int32_t[]> counts;
    std::unique_ptr<void*[]> blocks;
};

namespace {
// The two pools a thread used last, looked at before anything else: trivially destructible, so
// reading them costs no check whether the thread's objects still live.
struct cRecentCache {
    uint64_t poolId;
    cSizeClassPool::cThreadCache* cache;
};
thread_local cRecentCache t_recent[2] = {};
thread_local bool t_cachesEnded = false;
} // namespace

// The stacks a thread made, one per pool it used; they go back to their pools when it ends.
struct cSizeClassThreadCaches {
    ~cSizeClassThreadCaches() {
        t_cachesEnded = true;
        t_recent[0] = t_recent[1] = {};
        std::lock_guard<std::mutex> links(g_cacheLinks);
        for (auto& cache : owned)
            if (cSizeClassPool* pool = cache->pool) {
                pool->DrainAll(*cache);
                if (cache->previous)
                    cache->previous->next = cache->next;
                else
                    pool->caches = cache->next;
                if (cache->next) cache->next->previous = cache->previous;
            }
    }
    std::vector<std::unique_ptr<cSizeClassPool::cThreadCache>> owned;
};

namespace {
thread_local cSizeClassThreadCaches t_caches;
}

// A chunk's header; its blocks follow it.
struct cSizeClassPool::cOverflowChunk {
    cOverflowChunk* previous;
    std::byte* Bytes() { return reinterpret_cast<std::byte*>(this + 1); }
};

cSizeClassPool::cSizeClassPool(const cLayout& layout)
    : layout(layout), id(g_nextPoolId.fetch_add(1, std::memory_order_relaxed)),
      arena(new std::byte[static_cast<size_t>(layout.arenaBytes)]), ring(new void*[kRingSlots]),
      head(new int32_t[static_cast<size_t>(layout.classCount)]),
      top(new int32_t[static_cast<size_t>(layout.classCount)]),
      gap(new int32_t[static_cast<size_t>(layout.classCount)]), withGap(layout.classCount),
      filled(layout.classCount) {
    for (int32_t s = 0; s < layout.classCount; ++s) {
        head[s] = s * layout.slotsPerClass;
        top[s] = (head[s] - 1) & kRingMask;
    }
    // The last class's free slots run round to the first class's run.
    for (int32_t s = 0; s < layout.classCount; ++s) {
        const int32_t next = s + 1 < layout.classCount ? head[s + 1] : kRingSlots;
        gap[s] = next - head[s];
        withGap.Set(s, gap[s] > 0);
    }
}

cSizeClassPool::~cSizeClassPool() {
    {
        std::lock_guard<std::mutex> links(g_cacheLinks);
        for (cThreadCache* cache = caches; cache; cache = cache->next) {
            for (int32_t s = 0; s < layout.classCount; ++s)
                cache->counts[s] = 0;
            cache->pool = nullptr;
        }
        caches = nullptr;
    }
    while (cOverflowChunk* chunk = chunks) {
        chunks = chunk->previous;
        std::free(chunk);
    }
}

int64_t cSizeClassPool::OverflowUsed() {
    cLockGuard guard(lock);
    return overflowUsed;
}

int32_t cSizeClassPool::OverflowChunks() {
    cLockGuard guard(lock);
    return chunkCount;
}

inline cSizeClassPool::cThreadCache* cSizeClassPool::ThreadCache() {
    if (t_recent[0].poolId == id) return t_recent[0].cache;
    return FindThreadCache();
}

cSizeClassPool::cThreadCache* cSizeClassPool::FindThreadCache() {
    if (t_cachesEnded) return nullptr;
    cThreadCache* found = t_recent[1].poolId == id ? t_recent[1].cache : nullptr;
    if (!found) {
        std::vector<std::unique_ptr<cThreadCache>>& owned = t_caches.owned;
        for (auto& cache : owned)
            if (cache->poolId == id) found = cache.get();
        if (!found) {
            std::lock_guard<std::mutex> links(g_cacheLinks);
            // Stacks of pools that are gone hold nothing: drop them. Their ids never come back, so
            // t_recent may keep pointing at them harmlessly.
            owned.erase(std::remove_if(owned.begin(), owned.end(), [](const auto& c) { return !c->pool; }),
                        owned.end());
            auto cache = std::make_unique<cThreadCache>(this, layout.classCount);
            cache->next = caches;
            if (caches) caches->previous = cache.get();
            caches = cache.get();
            found = cache.get();
            owned.push_back(std::move(cache));
        }
    }
    t_recent[1] = t_recent[0];
    t_recent[0] = {id, found};
    return found;
}

int32_t cSizeClassPool::FreeBlocks(int32_t size) {
    if (!IsPooledSize(size)) return 0;
    FlushThreadCache();
    cLockGuard guard(lock);
    return RingBlocks(size);
}

int32_t cSizeClassPool::FreeBlocksTotal() {
    FlushThreadCache();
    cLockGuard guard(lock);
    return freeTotal;
}

void cSizeClassPool::FlushThreadCache() {
    if (cThreadCache* cache = ThreadCache()) DrainAll(*cache);
}

void* cSizeClassPool::Alloc(int32_t size) {
    if (size < 0) return nullptr;
    if (size >= layout.classCount) return std::malloc(static_cast<size_t>(size));
    cThreadCache* cache = ThreadCache();
    if (!cache) {
        cLockGuard guard(lock);
        return AllocLocked(size);
    }
    int32_t& count = cache->counts[size];
    if (count > 0) return cache->Stack(size)[--count];
    return Refill(*cache, size);
}

void cSizeClassPool::Free(void* block, int32_t size) {
    if (size >= layout.classCount) {
        std::free(block);
        return;
    }
    if (size < 0 || IsMemoryShuttingDown()) return;
    cThreadCache* cache = ThreadCache();
    if (!cache) {
        cLockGuard guard(lock);
        FreeLocked(block, size);
        return;
    }
    int32_t& count = cache->counts[size];
    if (count == kCachedBlocks) Drain(*cache, size, kBatchBlocks);
    cache->Stack(size)[count++] = block;
}

void* cSizeClassPool::Refill(cThreadCache& cache, int32_t size) {
    cLockGuard guard(lock);
    const int32_t taken = std::min(RingBlocks(size), kBatchBlocks);
    if (taken == 0) return FreshLocked(size);
    // The most recently released block is handed out; the next ones go on the stack so that the
    // next most recent is on top.
    void* first = AllocLocked(size);
    void** stack = cache.Stack(size);
    for (int32_t i = taken - 2; i >= 0; --i)
        stack[i] = AllocLocked(size);
    cache.counts[size] = taken - 1;
    return first;
}

void cSizeClassPool::Drain(cThreadCache& cache, int32_t size, int32_t count) {
    void** stack = cache.Stack(size);
    {
        cLockGuard guard(lock);
        for (int32_t i = 0; i < count; ++i)
            FreeLocked(stack[i], size);
    }
    const int32_t kept = cache.counts[size] - count;
    std::memmove(stack, stack + count, static_cast<size_t>(kept) * sizeof(void*));
    cache.counts[size] = kept;
}

void cSizeClassPool::DrainAll(cThreadCache& cache) {
    cLockGuard guard(lock);
    for (int32_t s = 0; s < layout.classCount; ++s) {
        void** stack = cache.Stack(s);
        for (int32_t i = 0; i < cache.counts[s]; ++i)
            FreeLocked(stack[i], s);
        cache.counts[s] = 0;
    }
}

void* cSizeClassPool::AllocLocked(int32_t size) {
    if (RingBlocks(size) == 0) return FreshLocked(size);
    void* block = ring[top[size]];
    top[size] = (top[size] - 1) & kRingMask;
    ++gap[size];
    withGap.Set(size, true);
    if (RingBlocks(size) == 0) filled.Set(size, false);
    --freeTotal;
    return block;
}

void* cSizeClassPool::FreshLocked(int32_t size) {
    const int32_t taken = (size + kArenaAlignment - 1) & ~(kArenaAlignment - 1);
    if (taken > layout.arenaBytes - arenaUsed) return FreshOverflowLocked(taken);
    void* fresh = arena.get() + arenaUsed;
    arenaUsed += taken;
    return fresh;
}

void* cSizeClassPool::FreshOverflowLocked(int32_t taken) {
    static_assert(sizeof(cOverflowChunk) % kArenaAlignment == 0);
    if (!chunks || taken > kOverflowChunkBytes - chunkUsed) {
        void* memory = std::malloc(sizeof(cOverflowChunk) + kOverflowChunkBytes);
        if (!memory) return nullptr;
        chunks = new (memory) cOverflowChunk{chunks};
        ++chunkCount;
        chunkUsed = 0;
    }
    void* fresh = chunks->Bytes() + chunkUsed;
    chunkUsed += taken;
    overflowUsed += taken;
    return fresh;
}

void cSizeClassPool::FreeLocked(void* block, int32_t size) {
    // The ring is full (one slot always stays empty, so that a class's run can never wrap onto
    // itself): the block stays out of the lists rather than overwrite one. It is the pool's still.
    if (freeTotal == kRingSlots - 1) return;
    Push(block, size);
}

// The cascade, done in the order a step per class would do it: the first class from s on with a
// free slot after its run ends it, and every class after s up to that one moves up one slot. The
// pushed block takes the first slot of the first run it reaches, whose first block takes the first
// slot of the next run, and so on; the last one carried lands in the free slot. Empty runs carry
// nothing, so only the classes holding blocks are visited for the ring.
void cSizeClassPool::Push(void* block, int32_t s) {
    ++freeTotal;
    filled.Set(s, true);
    if (gap[s] > 0) {
        top[s] = (top[s] + 1) & kRingMask;
        ring[top[s]] = block;
        if (--gap[s] == 0) withGap.Set(s, false);
        return;
    }
    // The ring never fills (FreeLocked keeps a slot free), so some class has a free slot.
    const int32_t end = withGap.FindFrom(s);
    void* pending = block;
    filled.ForEachAfter(s, end, [&](int32_t c) { std::swap(pending, ring[head[c]]); });
    ring[(top[end] + 1) & kRingMask] = pending;
    top[s] = (top[s] + 1) & kRingMask;
    if (end > s) {
        MoveUp(s + 1, end);
    } else if (end < s) {
        MoveUp(s + 1, layout.classCount - 1);
        MoveUp(0, end);
    }
    if (--gap[end] == 0) withGap.Set(end, false);
}

void cSizeClassPool::MoveUp(int32_t first, int32_t last) {
    for (int32_t c = first; c <= last; ++c) {
        head[c] = (head[c] + 1) & kRingMask;
        top[c] = (top[c] + 1) & kRingMask;
    }
}
