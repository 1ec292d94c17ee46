#include "platform/clock/PerformanceCounter.h"

#include <atomic>
#include <ctime>

namespace platform {

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

std::atomic<bool> g_fake{false};
std::atomic<int64_t> g_fakeFrequency{kNanosecondsPerSecond};
std::atomic<int64_t> g_fakeValue{0};

int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

int64_t ProcessStart() {
    static const int64_t start = MonotonicNanoseconds();
    return start;
}

} // namespace

int64_t QueryPerformanceCounter() {
    if (g_fake.load(std::memory_order_acquire)) return g_fakeValue.load(std::memory_order_relaxed);
    const int64_t start = ProcessStart(); // first, so the first read is not before the start
    return MonotonicNanoseconds() - start;
}

int64_t QueryPerformanceFrequency() {
    if (g_fake.load(std::memory_order_acquire)) return g_fakeFrequency.load(std::memory_order_relaxed);
    return kNanosecondsPerSecond;
}

void UseFakePerformanceCounter(int64_t frequency, int64_t value) {
    g_fakeFrequency.store(frequency, std::memory_order_relaxed);
    g_fakeValue.store(value, std::memory_order_relaxed);
    g_fake.store(true, std::memory_order_release);
}

void SetFakePerformanceCounter(int64_t value) {
    g_fakeValue.store(value, std::memory_order_relaxed);
}

void AdvanceFakePerformanceCounter(int64_t ticks) {
    g_fakeValue.fetch_add(ticks, std::memory_order_relaxed);
}

void UseRealPerformanceCounter() {
    g_fake.store(false, std::memory_order_release);
}

} // namespace platform
