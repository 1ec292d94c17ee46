#include "platform/sync/SysSemaphore.h"

#include <algorithm>
#include <chrono>

namespace platform {

cSysSemaphore::cSysSemaphore(int32_t initialCount, int32_t maximumCount)
    : count(initialCount), maximumCount(maximumCount) {}

bool cSysSemaphore::Release(int32_t n) {
    if (n <= 0) return false;
    int32_t current = count.load(std::memory_order_relaxed);
    do {
        if (current > maximumCount - n) return false;
    } while (!count.compare_exchange_weak(current, current + n, std::memory_order_seq_cst));
    // A sleeper raises linkCount before it looks at the count; with both sides sequentially
    // consistent, either it sees the new count or this sees its link.
    if (linkCount.load(std::memory_order_seq_cst) == 0) return true;
    std::lock_guard<std::mutex> guard(mutex);
    const size_t wake = std::min(links.size(), static_cast<size_t>(n));
    for (size_t i = 0; i < wake; ++i)
        links[i]->Wake();
    // Woken links go to the back, so that the next release wakes other sleepers first.
    std::rotate(links.begin(), links.begin() + static_cast<std::ptrdiff_t>(wake), links.end());
    return true;
}

bool cSysSemaphore::TryAcquire() {
    int32_t current = count.load(std::memory_order_relaxed);
    while (current > 0)
        if (count.compare_exchange_weak(current, current - 1, std::memory_order_acquire)) return true;
    return false;
}

uint32_t cSysSemaphore::Wait(uint32_t timeoutMs) {
    if (TryAcquire()) return WAIT_OBJECT_0;
    if (timeoutMs == 0) return WAIT_TIMEOUT;
    cSysWaitLink link;
    AddLink(&link);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    uint32_t result = WAIT_OBJECT_0;
    while (!TryAcquire()) {
        std::unique_lock<std::mutex> lock(link.mutex);
        if (timeoutMs == INFINITE) {
            link.changed.wait(lock, [&] { return link.woken; });
        } else if (!link.changed.wait_until(lock, deadline, [&] { return link.woken; })) {
            result = WAIT_TIMEOUT;
            break;
        }
        link.woken = false;
    }
    RemoveLink(&link);
    return result;
}

void cSysSemaphore::AddLink(cSysWaitLink* link) {
    std::lock_guard<std::mutex> guard(mutex);
    links.push_back(link);
    linkCount.fetch_add(1, std::memory_order_seq_cst);
}

void cSysSemaphore::RemoveLink(cSysWaitLink* link) {
    std::lock_guard<std::mutex> guard(mutex);
    links.erase(std::remove(links.begin(), links.end(), link), links.end());
    linkCount.fetch_sub(1, std::memory_order_seq_cst);
}

uint32_t WaitForQuitOrSemaphore(cSysEvent& quit, cSysSemaphore& semaphore) {
    if (quit.Wait(0) == WAIT_OBJECT_0) return WAIT_OBJECT_0;
    if (semaphore.TryAcquire()) return WAIT_OBJECT_0 + 1;
    // Both links hang before either object is looked at again, so a signal that comes between the
    // look and the sleep still wakes the link.
    cSysWaitLink link;
    quit.AddLink(&link);
    semaphore.AddLink(&link);
    uint32_t result;
    while (true) {
        if (quit.Wait(0) == WAIT_OBJECT_0) {
            result = WAIT_OBJECT_0;
            break;
        }
        if (semaphore.TryAcquire()) {
            result = WAIT_OBJECT_0 + 1;
            break;
        }
        link.Sleep();
    }
    semaphore.RemoveLink(&link);
    quit.RemoveLink(&link);
    return result;
}

} // namespace platform
