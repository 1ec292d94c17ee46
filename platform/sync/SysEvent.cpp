#include "platform/sync/SysEvent.h"

#include <algorithm>
#include <chrono>

namespace platform {

cSysEvent::cSysEvent(bool manualReset, bool initiallySignalled)
    : manualReset(manualReset), signalled(initiallySignalled) {}

void cSysEvent::Set() {
    {
        std::lock_guard<std::mutex> guard(mutex);
        signalled = true;
        for (cSysWaitLink* link : links)
            link->Wake();
    }
    if (manualReset)
        signalledChanged.notify_all();
    else
        signalledChanged.notify_one();
}

void cSysEvent::Reset() {
    std::lock_guard<std::mutex> guard(mutex);
    signalled = false;
}

uint32_t cSysEvent::Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex);
    auto isSignalled = [this] { return signalled; };
    // A poll only looks at the flag: it must not count as a waiter, or every Set would have to
    // wake the kernel for it.
    if (timeoutMs == 0 && !signalled) return WAIT_TIMEOUT;
    if (timeoutMs == INFINITE)
        signalledChanged.wait(lock, isSignalled);
    else if (!signalledChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSignalled))
        return WAIT_TIMEOUT;
    if (!manualReset) signalled = false;
    return WAIT_OBJECT_0;
}

void cSysEvent::AddLink(cSysWaitLink* link) {
    std::lock_guard<std::mutex> guard(mutex);
    links.push_back(link);
}

void cSysEvent::RemoveLink(cSysWaitLink* link) {
    std::lock_guard<std::mutex> guard(mutex);
    links.erase(std::remove(links.begin(), links.end(), link), links.end());
}

} // namespace platform
