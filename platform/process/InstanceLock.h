#pragma once
// The single-instance lock in place of a named kernel mutex: an exclusive flock on a lock file
// named after the lock. The kernel drops the lock with the process, so a crashed copy never
// leaves a stale lock behind. Headless runs (VARDECK_HEADLESS set) take no lock, so that test
// programs running side by side never see each other.
#include <string>

namespace platform {

enum class eInstanceLock {
    kAcquired,       // this process holds the lock
    kAlreadyRunning, // another process holds it
    kFailed,         // the lock file cannot be made or locked: the caller goes on as if it held it
};

class cInstanceLock {
public:
    cInstanceLock() = default;
    // Releases the lock (closing the file is enough).
    ~cInstanceLock();
    cInstanceLock(const cInstanceLock&) = delete;
    cInstanceLock& operator=(const cInstanceLock&) = delete;

    // Takes the lock "<folder>/<name>.lock", creating the folder when missing.
    eInstanceLock Acquire(const std::string& folder, const std::string& name);
    // Lets go of the lock; a later Acquire may take it again.
    void Release();
    bool IsHeld() const { return fd >= 0; }

private:
    int fd = -1;
};

// Where lock files lie: $XDG_RUNTIME_DIR when it names an absolute folder, else fallback.
std::string GetLockFolder(const std::string& fallback);
// Whether the process runs headless (VARDECK_HEADLESS set and not empty): no lock is taken then.
bool IsHeadlessRun();

} // namespace platform
