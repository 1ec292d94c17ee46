#pragma once
// A waitable event with manual or automatic reset, in place of a Windows event object.
// A manual-reset event stays signalled until Reset; an automatic one releases one waiter and
// clears itself.
#include <condition_variable>
#include <cstdint>
#include <mutex>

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

private:
    std::mutex mutex;
    std::condition_variable signalledChanged;
    bool manualReset;
    bool signalled;
};

} // namespace platform
