#pragma once
// The process-wide locks of the effects beside the effect manager's, each made on first use and
// holding nothing but the lock. cEffectLock guards the dynamic lights; cEffectPartLock the list of
// parts that update on the worker pool and the queue of deferred deletions, which workers change
// when the parts they update let go of what they hold. Taken after the manager's lock, never
// across the worker batch.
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

class cEffectPartLock : public cSingleton<cEffectPartLock> {
public:
    cEffectPartLock() = default;
    ~cEffectPartLock() override = default;

    cRecursiveLock& Lock() { return lock; }

private:
    cRecursiveLock lock;
};

cEffectPartLock* GetEffectPartLock();
