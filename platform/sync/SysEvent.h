#pragma once
// A waitable event with manual or automatic reset, in place of a Windows event object.
// A manual-reset event stays signalled until Reset; an automatic one releases one waiter and
// clears itself.
#include "platform/sync/SysWaitLink.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// Wait results with the values of the Windows wait functions.
constexpr uint32_t WAIT_OBJECT_0 = 0x00000000;
constexpr uint32_t WAIT_TIMEOUT = 0x00000102;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;
constexpr uint32_t INFINITE = 0xFFFFFFFF;

class cSysEvent {
public:
    cSysEvent(bool manualReset, bool initiallySignalled);
    cSysEvent(const cSysEvent&) = delete;
    cSysEvent& operator=(const cSysEvent&) = delete;

    void Set();
    void Reset();
    // Waits up to timeoutMs milliseconds (INFINITE: no limit); WAIT_OBJECT_0 or WAIT_TIMEOUT.
    uint32_t Wait(uint32_t timeoutMs);

    // Links of waits on several objects (WaitForQuitOrSemaphore): Set wakes every link that hangs
    // on the event.
    void AddLink(cSysWaitLink* link);
    void RemoveLink(cSysWaitLink* link);

private:
    std::mutex mutex;
    std::condition_variable signalledChanged;
    bool manualReset;
    bool signalled;
    std::vector<cSysWaitLink*> links;
};

} // namespace platform
