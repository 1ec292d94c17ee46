#pragma once
// The lock around the debug-drawing queues, which scene jobs fill from worker threads. Made on
// first use under the singleton lock, so two threads asking at once get the same one.
#include "core/RecursiveLock.h"
#include "core/Singleton.h"

class cDebugDrawLock : public cSingleton<cDebugDrawLock> {
public:
    static cDebugDrawLock* Get() { return GetOrCreate(); }
    cRecursiveLock& Lock() { return lock; }

private:
    cRecursiveLock lock;
};
