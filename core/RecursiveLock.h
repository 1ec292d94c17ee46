#pragma once
// The engine's lock: a critical section together with the count of its current holds, entered
// through Enter/Leave or a cLockGuard. The count lets whoever destroys a lock give back the holds
// still open on it, so a lock can be torn down from inside a locked scope.
#include "platform/sync/SysCriticalSection.h"

#include <cstdint>

class cRecursiveLock {
public:
    explicit cRecursiveLock(uint32_t spinCount = 0) : section(spinCount) {}
    // Gives back the holds the destroying thread still has; holds of another thread are not ours
    // to release (that would unlock a lock we never took).
    ~cRecursiveLock();
    cRecursiveLock(const cRecursiveLock&) = delete;
    cRecursiveLock& operator=(const cRecursiveLock&) = delete;

    void Enter();
    void Leave();
    bool TryEnter();

    int32_t RecursionCount() const { return recursionCount; }
    bool IsHeldByCurrentThread() const { return section.IsOwnedByCurrentThread(); }

private:
    platform::cSysCriticalSection section;
    int32_t recursionCount = 0;
};

// A lock held by value inside its owner.
using cCriticalSection = cRecursiveLock;

// Locks held through an owning pointer are made and destroyed with these.
cRecursiveLock* CreateRecursiveLock(uint32_t spinCount = 0);
// Releases the caller's holds, frees the lock and clears the pointer; a null pointer is ignored.
void DestroyRecursiveLock(cRecursiveLock*& lock);
