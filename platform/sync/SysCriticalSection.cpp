#include "platform/sync/SysCriticalSection.h"

namespace platform {

void cSysCriticalSection::Enter() {
    if (IsOwnedByCurrentThread()) {
        ++holds;
        return;
    }
    bool taken = false;
    for (uint32_t i = 0; i < spinCount && !taken; ++i)
        taken = mutex.try_lock();
    if (!taken) mutex.lock();
    owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    holds = 1;
}

bool cSysCriticalSection::TryEnter() {
    if (IsOwnedByCurrentThread()) {
        ++holds;
        return true;
    }
    if (!mutex.try_lock()) return false;
    owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    holds = 1;
    return true;
}

void cSysCriticalSection::Leave() {
    if (!IsOwnedByCurrentThread()) return;
    if (--holds == 0) {
        owner.store(std::thread::id(), std::memory_order_relaxed);
        mutex.unlock();
    }
}

} // namespace platform
