#pragma once
// An auto-reset event on which a worker sleeps until another thread wakes it.
#include "online/stdnet/MemoryPooledObject.h"
#include "platform/sync/SysEvent.h"

#include <cstdint>

namespace xqstdnet {

class ZEvent : public ZMemoryPooledObject {
public:
    ZEvent() : event(false, false) {}
    ZEvent(const ZEvent&) = delete;
    ZEvent& operator=(const ZEvent&) = delete;

    // Releases one waiter; a set before any wait is kept for the next one.
    void Set() { event.Set(); }
    // Microseconds, cut to whole milliseconds (999 polls); 0 waits without limit.
    void Wait(int32_t timeoutMicroseconds) {
        event.Wait(timeoutMicroseconds == 0 ? platform::INFINITE : static_cast<uint32_t>(timeoutMicroseconds / 1000));
    }

private:
    platform::cSysEvent event;
};

} // namespace xqstdnet
