#pragma once
// The archive layer's lock: created by the application's Init and destroyed by its Deinit, it
// serialises the archive devices' shared reads.
#include "core/RecursiveLock.h"
#include "core/RegisteredSingleton.h"

class cArchiveLock : public cRegisteredSingleton<cArchiveLock> {
public:
    cArchiveLock() = default;
    ~cArchiveLock() override = default;

    cRecursiveLock& Lock() { return lock; }

private:
    cRecursiveLock lock;
};
