#pragma once
// The base of a service that its owner constructs itself (the application, the window, the clock,
// the managers the application's Init makes) rather than a getter: the constructor publishes the
// instance in the class's one global pointer and registers it under the singleton lock, so the
// registry destroys it at process end unless its owner deletes it first; the destructor clears
// the pointer (and cSingletonBase takes it off the registry).
#include "core/LockGuard.h"
#include "core/SingletonBase.h"
#include "core/SingletonRegistry.h"

#include <atomic>

template <class T> class cRegisteredSingleton : public cSingletonBase {
public:
    // The instance, or null when none exists.
    static T* Instance() { return static_cast<T*>(instance.load(std::memory_order_acquire)); }

protected:
    cRegisteredSingleton() {
        cSingletonRegistry* registry = GetSingletonRegistry();
        cLockGuard guard(registry->Lock());
        instance.store(this, std::memory_order_release);
        registry->Add(this);
    }
    ~cRegisteredSingleton() override {
        cRegisteredSingleton* self = this;
        instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    }

private:
    static inline std::atomic<cRegisteredSingleton*> instance{nullptr};
};
