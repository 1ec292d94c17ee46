#pragma once
// The process-wide lock of the effect registry's pending deletions and dynamic lights, made on
// first use (GetEffectLock); it holds nothing but the lock.
#include "core/RecursiveLock.h"
#include "core/Singleton.h"

class cEffectLock : public cSingleton<cEffectLock> {
public:
    cEffectLock() = default;
    ~cEffectLock() override = default;

    cRecursiveLock& Lock() { return lock; }

private:
    cRecursiveLock lock;
};

cEffectLock* GetEffectLock();
