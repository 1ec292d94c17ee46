#pragma once
// The lock around the audibility query of sound event objects: the one lock of the sound code,
// which otherwise runs on the game thread alone. A small singleton made on first use.
#include "core/RecursiveLock.h"
#include "core/Singleton.h"

class cSoundLock : public cSingleton<cSoundLock> {
public:
    // The process's sound lock, made on first use; null only when it could not be made.
    static cRecursiveLock* Get() {
        cSoundLock* holder = GetOrCreate();
        return holder ? &holder->lock : nullptr;
    }

private:
    friend class cSingleton<cSoundLock>;
    cSoundLock() = default;
    cRecursiveLock lock;
};
