#include "core/random/RandomThreads.h"

#include "core/LockGuard.h"
#include "platform/thread/SysThread.h"

#include <atomic>
#include <mutex>

namespace {

// A thread finds its slot without the lock: it only ever looks for its own id, and its slot cannot
// change while it runs. The ids are atomic so these reads never race with a registration.
std::atomic<uint32_t> g_threadIds[kRandomThreadSlots];
std::atomic<int32_t> g_usedSlots{0};
cRandomGenerator g_generators[kRandomThreadSlots * kRandomStreams];
cRandomGenerator g_fallback;
std::mutex g_fallbackLock;
cRecursiveLock* g_tableLock = nullptr;

int32_t FindSlot(uint32_t threadId) {
    const int32_t used = g_usedSlots.load(std::memory_order_acquire);
    for (int32_t slot = 0; slot < used; ++slot)
        if (g_threadIds[slot].load(std::memory_order_relaxed) == threadId) return slot;
    return -1;
}

cRandomGenerator* OwnGenerator(int32_t stream) {
    const int32_t slot = FindSlot(platform::GetCurrentThreadId());
    if (slot < 0) return nullptr;
    // A slot owns streams 0 and 1 only: any other number would land on the next slot's generator
    // (or past the table for the last slot), so it draws from the thread's stream 0.
    if (stream < 0 || stream >= kRandomStreams) stream = 0;
    return &g_generators[kRandomStreams * slot + stream];
}

// Runs draw on the caller's own generator, or on the fallback under its lock.
template <class Draw> auto WithGenerator(int32_t stream, Draw draw) {
    if (cRandomGenerator* own = OwnGenerator(stream)) return draw(*own);
    std::lock_guard<std::mutex> guard(g_fallbackLock);
    return draw(g_fallback);
}

} // namespace

void InitRandomThreads() {
    if (!g_tableLock) g_tableLock = CreateRecursiveLock();
    cLockGuard guard(g_tableLock);
    for (auto& id : g_threadIds)
        id.store(0, std::memory_order_relaxed);
    g_usedSlots.store(0, std::memory_order_release);
}

void ShutdownRandomThreads() {
    DestroyRecursiveLock(g_tableLock);
}

uint32_t RegisterRandomThread() {
    if (!g_tableLock) return 0;
    cLockGuard guard(g_tableLock);
    const uint32_t threadId = platform::GetCurrentThreadId();
    for (int32_t slot = 0; slot < kRandomThreadSlots; ++slot) {
        if (g_threadIds[slot].load(std::memory_order_relaxed) != 0) continue;
        g_threadIds[slot].store(threadId, std::memory_order_relaxed);
        if (g_usedSlots.load(std::memory_order_relaxed) < slot + 1)
            g_usedSlots.store(slot + 1, std::memory_order_release);
        return threadId;
    }
    return 0;
}

void UnregisterRandomThread() {
    if (!g_tableLock) return;
    cLockGuard guard(g_tableLock);
    const uint32_t threadId = platform::GetCurrentThreadId();
    for (int32_t slot = 0; slot < kRandomThreadSlots; ++slot) {
        if (g_threadIds[slot].load(std::memory_order_relaxed) != threadId) continue;
        g_threadIds[slot].store(0, std::memory_order_relaxed);
        int32_t used = g_usedSlots.load(std::memory_order_relaxed);
        while (used > 0 && g_threadIds[used - 1].load(std::memory_order_relaxed) == 0)
            --used;
        g_usedSlots.store(used, std::memory_order_release);
        return;
    }
}

cRandomGenerator* GetRandomGenerator(int32_t stream) {
    cRandomGenerator* own = OwnGenerator(stream);
    return own ? own : &g_fallback;
}

bool IsFallbackRandomGenerator(const cRandomGenerator* generator) {
    return generator == &g_fallback;
}

int32_t RandomThreadSlotsInUse() {
    return g_usedSlots.load(std::memory_order_acquire);
}

uint32_t RandomUInt(int32_t stream) {
    return WithGenerator(stream, [](cRandomGenerator& g) { return g.NextUInt(); });
}

float RandomUnit(int32_t stream) {
    return RandomUIntToUnit(RandomUInt(stream));
}

float RandomFloat(int32_t stream, float min, float max) {
    const float r = RandomUnit(stream);
    return min + (max - min) * r;
}

float RandomGaussian(int32_t stream, float mean, float deviation) {
    return WithGenerator(stream, [=](cRandomGenerator& g) { return g.Gaussian(mean, deviation); });
}

void SeedRandom(int32_t stream, uint32_t seed) {
    WithGenerator(stream, [=](cRandomGenerator& g) {
        g.Seed(seed);
        return 0;
    });
}
