#pragma once
// Holds a cRecursiveLock for the life of a scope. A null lock makes the guard do nothing, which
// lets optional locks share one code path.
#include "core/RecursiveLock.h"

class cLockGuard {
public:
    explicit cLockGuard(cRecursiveLock* lock) : lock(lock) {
        if (lock) lock->Enter();
    }
    explicit cLockGuard(cRecursiveLock& lock) : cLockGuard(&lock) {}
    virtual ~cLockGuard() {
        if (lock) lock->Leave();
    }
    cLockGuard(const cLockGuard&) = delete;
    cLockGuard& operator=(const cLockGuard&) = delete;

private:
    cRecursiveLock* lock;
};
