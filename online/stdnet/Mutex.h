#pragma once
// A lock over a critical section with a flag telling whether it is held. The flag is one hint for
// all threads and nesting levels (the first unlock of a nested pair clears it); it is atomic so
// that a reader on another thread never races the writer.
#include "online/stdnet/MemoryPooledObject.h"
#include "platform/sync/SysCriticalSection.h"

#include <atomic>

namespace xqstdnet {

class ZMutex : public ZMemoryPooledObject {
public:
    ZMutex() = default;
    ZMutex(const ZMutex&) = delete;
    ZMutex& operator=(const ZMutex&) = delete;

    void Lock() {
        section.Enter();
        locked.store(true, std::memory_order_relaxed);
    }
    void Unlock() {
        locked.store(false, std::memory_order_relaxed);
        section.Leave();
    }
    bool TryLock() {
        if (!section.TryEnter()) return false;
        locked.store(true, std::memory_order_relaxed);
        return true;
    }
    bool IsLocked() const { return locked.load(std::memory_order_relaxed); }

private:
    platform::cSysCriticalSection section;
    std::atomic<bool> locked{false};
};

} // namespace xqstdnet
