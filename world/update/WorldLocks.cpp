#include "world/update/WorldLocks.h"

#include "core/Singleton.h"

namespace {

class cWorldUpdateLock : public cSingleton<cWorldUpdateLock> {
public:
    cRecursiveLock lock;
};

class cStepTickerLock : public cSingleton<cStepTickerLock> {
public:
    cRecursiveLock lock;
};

class cStepPublisherLock : public cSingleton<cStepPublisherLock> {
public:
    cRecursiveLock lock;
};

} // namespace

cRecursiveLock& GetWorldUpdateLock() {
    return cWorldUpdateLock::GetOrCreate()->lock;
}

cRecursiveLock& GetStepTickerLock() {
    return cStepTickerLock::GetOrCreate()->lock;
}

cRecursiveLock& GetStepPublisherLock() {
    return cStepPublisherLock::GetOrCreate()->lock;
}
