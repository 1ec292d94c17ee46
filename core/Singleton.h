#pragma once
// cSingleton<T> owns T's instance pointer. T derives from it and offers a getter built on
// GetOrCreate, which every service getter follows: test without the lock, take the singleton
// lock, test again, construct, register, release. Construction runs under the recursive singleton
// lock, so a constructor may call other getters; whatever it creates is registered first and so
// destroyed after it.
#include "core/LockGuard.h"
#include "core/SingletonBase.h"
#include "core/SingletonRegistry.h"

#include <atomic>
#include <new>

template <class T> class cSingleton : public cSingletonBase {
public:
    // The instance, or null when none exists; never creates one.
    static T* Instance() { return instance.load(std::memory_order_acquire); }

    // The lazily created instance.
    static T* GetOrCreate() {
        if (T* existing = instance.load(std::memory_order_acquire)) return existing;
        cSingletonRegistry* registry = GetSingletonRegistry();
        cLockGuard guard(registry->Lock());
        if (!instance.load(std::memory_order_relaxed)) {
            T* created = new (std::nothrow) T();
            instance.store(created, std::memory_order_release);
            registry->Add(created);
        }
        return instance.load(std::memory_order_relaxed);
    }

protected:
    cSingleton() = default;
    // A later call of the getter builds a new instance.
    ~cSingleton() override { instance.store(nullptr, std::memory_order_release); }

private:
    static inline std::atomic<T*> instance{nullptr};
};
