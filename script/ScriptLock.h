#pragma once
// The lock behind the queue of script calls that the script host fills while worker jobs run: a
// recursive lock held by a singleton made on first use.
#include "core/RecursiveLock.h"
#include "core/Singleton.h"

class cScriptLock : public cSingleton<cScriptLock> {
public:
    cRecursiveLock& Lock() { return lock; }

private:
    cRecursiveLock lock;
};

// The script lock; null only when it cannot be made.
cRecursiveLock* GetScriptLock();
