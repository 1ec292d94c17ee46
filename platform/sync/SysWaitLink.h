#pragma once
// What lets one thread wait on several objects at once, as a Windows wait on several handles does.
// The waiter hangs one link on every object it waits for; an object that becomes signalled marks
// the links hanging on it and wakes their waiters, which then look at every object again.
#include <condition_variable>
#include <mutex>

namespace platform {

struct cSysWaitLink {
    std::mutex mutex;
    std::condition_variable changed;
    bool woken = false;

    // Marks the link and wakes its waiter.
    void Wake() {
        {
            std::lock_guard<std::mutex> guard(mutex);
            woken = true;
        }
        changed.notify_one();
    }
    // Sleeps until an object has woken the link since the last call.
    void Sleep() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return woken; });
        woken = false;
    }
};

} // namespace platform
