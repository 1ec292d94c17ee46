#include "core/SizeClassPool.h"

#include "core/LockGuard.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<bool> g_shuttingDown{false};
}

void SetMemoryShuttingDown() {
    g_shuttingDown.store(true, std::memory_order_relaxed);
}
bool IsMemoryShuttingDown() {
    return g_shuttingDown.load(std::memory_order_relaxed);
}

cSizeClassPool::cSizeClassPool(const cLayout& layout)
    : layout(layout), arena(new std::byte[static_cast<size_t>(layout.arenaBytes)]), ring(new void*[kRingSlots]),
      head(new int32_t[static_cast<size_t>(layout.classCount)]),
      top(new int32_t[static_cast<size_t>(layout.classCount)]) {
    for (int32_t s = 0; s < layout.classCount; ++s) {
        head[s] = s * layout.slotsPerClass;
        top[s] = (head[s] - 1) & kRingMask;
    }
}

cSizeClassPool::~cSizeClassPool() {
    for (int32_t s = 0; s < layout.classCount; ++s)
        for (int32_t n = FreeBlocks(s), slot = head[s]; n > 0; --n, slot = (slot + 1) & kRingMask)
            if (!InArena(ring[slot])) std::free(ring[slot]);
}

bool cSizeClassPool::InArena(const void* block) const {
    auto* p = static_cast<const std::byte*>(block);
    return p >= arena.get() && p < arena.get() + layout.arenaBytes;
}

int32_t cSizeClassPool::FreeBlocks(int32_t size) const {
    if (!IsPooledSize(size)) return 0;
    return (top[size] + 1 - head[size]) & kRingMask;
}

void* cSizeClassPool::Alloc(int32_t size) {
    if (size < 0) return nullptr;
    if (size >= layout.classCount) return std::malloc(static_cast<size_t>(size));
    cLockGuard guard(lock);
    if (FreeBlocks(size) == 0) {
        const int32_t taken = (size + kArenaAlignment - 1) & ~(kArenaAlignment - 1);
        if (taken > layout.arenaBytes - arenaUsed) return std::malloc(static_cast<size_t>(size > 0 ? size : 1));
        void* fresh = arena.get() + arenaUsed;
        arenaUsed += taken;
        return fresh;
    }
    void* block = ring[top[size]];
    top[size] = (top[size] - 1) & kRingMask;
    --freeTotal;
    return block;
}

void cSizeClassPool::Free(void* block, int32_t size) {
    if (size >= layout.classCount) {
        std::free(block);
        return;
    }
    if (size < 0 || IsMemoryShuttingDown()) return;
    cLockGuard guard(lock);
    if (freeTotal == kRingSlots - 1) {
        // The ring is full (one slot always stays empty, so that a class's run can never wrap onto
        // itself): keep the block out of the lists rather than overwrite one.
        if (!InArena(block)) std::free(block);
        return;
    }
    Push(block, size);
}

void cSizeClassPool::Push(void* block, int32_t s) {
    top[s] = (top[s] + 1) & kRingMask;
    void* pending = block;
    int32_t k = s;
    int32_t j = (s + 1) % layout.classCount;
    while (j != s && top[k] == head[j]) {
        if (FreeBlocks(j) != 0) {
            void* first = ring[head[j]];
            ring[head[j]] = pending;
            pending = first;
        }
        head[j] = (head[j] + 1) & kRingMask;
        top[j] = (top[j] + 1) & kRingMask;
        k = j;
        j = (j + 1) % layout.classCount;
    }
    ring[top[k]] = pending;
    ++freeTotal;
}
