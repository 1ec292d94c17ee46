#pragma once
// A counting semaphore in place of a Windows semaphore object: Release adds to the count (never
// past the maximum), a wait takes one from it. WaitForQuitOrSemaphore waits for either of a quit
// event and a semaphore, the event first: when both are ready the quit wins and the semaphore keeps
// its count.
//
// The count is an atomic so that TryAcquire and a Release that nobody sleeps for need no lock;
// sleepers hang a wait link on the semaphore, and Release wakes as many links as it added counts.
#include "platform/sync/SysEvent.h"
#include "platform/sync/SysWaitLink.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class cSysSemaphore {
public:
    cSysSemaphore(int32_t initialCount, int32_t maximumCount);
    cSysSemaphore(const cSysSemaphore&) = delete;
    cSysSemaphore& operator=(const cSysSemaphore&) = delete;

    // Adds n (> 0) to the count; false, with the count unchanged, when it would pass the maximum.
    bool Release(int32_t n);
    // Takes one count when there is one, without waiting.
    bool TryAcquire();
    // Waits up to timeoutMs milliseconds (INFINITE: no limit) for a count and takes it;
    // WAIT_OBJECT_0 or WAIT_TIMEOUT.
    uint32_t Wait(uint32_t timeoutMs);

    int32_t Count() const { return count.load(std::memory_order_acquire); }
    int32_t MaximumCount() const { return maximumCount; }

    void AddLink(cSysWaitLink* link);
    void RemoveLink(cSysWaitLink* link);

private:
    std::atomic<int32_t> count;
    int32_t maximumCount;
    std::atomic<int32_t> linkCount{0};
    std::mutex mutex;
    std::vector<cSysWaitLink*> links;
};

// Waits without time-out until the quit event is signalled (WAIT_OBJECT_0; an automatic event is
// cleared) or a count of the semaphore is taken (WAIT_OBJECT_0 + 1). The event is looked at first.
uint32_t WaitForQuitOrSemaphore(cSysEvent& quit, cSysSemaphore& semaphore);

} // namespace platform
