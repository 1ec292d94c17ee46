#pragma once
// The process's list of live singletons, in order of registration, and the one singleton lock
// under which they are created. At process end the entries are destroyed from the last registered
// to the first, so a service created by another's constructor outlives its creator.
#include "core/RecursiveLock.h"
#include "core/SingletonBase.h"

#include <vector>

class cSingletonRegistry {
public:
    cSingletonRegistry();
    ~cSingletonRegistry();
    cSingletonRegistry(const cSingletonRegistry&) = delete;
    cSingletonRegistry& operator=(const cSingletonRegistry&) = delete;

    // Appends a singleton; null is ignored.
    void Add(cSingletonBase* singleton);
    // Moves x directly after y so that x is destroyed just before y. Both must be registered.
    void MoveAfter(cSingletonBase* x, cSingletonBase* y);
    // Forgets a singleton that its owner deletes early; unknown pointers are ignored.
    void Remove(cSingletonBase* singleton);
    // Destroys the entries from the last to the first (also those re-created on the way), then
    // the singleton lock.
    void DestroyAll();

    bool Contains(const cSingletonBase* singleton) const;
    // Told of every singleton that leaves the registry (tests follow the order of shut-down with
    // it); null removes the observer.
    using RemoveObserver = void (*)(const cSingletonBase* singleton);
    void SetRemoveObserver(RemoveObserver observer) { removeObserver = observer; }
    const std::vector<cSingletonBase*>& Entries() const { return entries; }
    cRecursiveLock* Lock() const { return lock; }

private:
    std::vector<cSingletonBase*> entries;
    cRecursiveLock* lock;
    RemoveObserver removeObserver = nullptr;
};

// The registry, created on the first call (also after DestroySingletons, for a fresh start).
cSingletonRegistry* GetSingletonRegistry();
// The registry if it exists, without creating it.
cSingletonRegistry* FindSingletonRegistry();
// Destroys every remaining singleton and the registry itself.
void DestroySingletons();
