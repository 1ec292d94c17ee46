#pragma once
// A recursive mutual-exclusion lock that knows its owner and how often the owner holds it, as a
// Windows critical section does. The engine's locks count holds so that a destroyer can give back
// its own holds; knowing the owner lets it leave another thread's holds alone.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

class cSysCriticalSection {
public:
    // spinCount: how often Enter retries a busy lock before it blocks (0 blocks at once).
    explicit cSysCriticalSection(uint32_t spinCount = 0) : spinCount(spinCount) {}
    cSysCriticalSection(const cSysCriticalSection&) = delete;
    cSysCriticalSection& operator=(const cSysCriticalSection&) = delete;

    void Enter();
    bool TryEnter();
    // Only the owning thread may leave.
    void Leave();

    bool IsOwnedByCurrentThread() const { return owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    // How often the owner holds the lock; 0 when free. Exact only when read by the owner.
    int32_t HoldCount() const { return holds; }
    uint32_t SpinCount() const { return spinCount; }

private:
    std::mutex mutex;
    std::atomic<std::thread::id> owner{};
    int32_t holds = 0;
    uint32_t spinCount;
};

} // namespace platform
