#include "core/SingletonRegistry.h"

#include "core/LockGuard.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {
std::atomic<cSingletonRegistry*> g_registry{nullptr};
// Guards only the creation and deletion of the registry itself; the registry's own lock
// serialises everything else.
std::mutex g_registryCreation;
constexpr size_t kReservedEntries = 256;
} // namespace

cSingletonBase::~cSingletonBase() {
    if (cSingletonRegistry* registry = FindSingletonRegistry()) registry->Remove(this);
}

cSingletonRegistry::cSingletonRegistry() : lock(CreateRecursiveLock()) {
    entries.reserve(kReservedEntries);
}

cSingletonRegistry::~cSingletonRegistry() {
    DestroyRecursiveLock(lock);
}

void cSingletonRegistry::Add(cSingletonBase* singleton) {
    if (!singleton) return;
    cLockGuard guard(lock);
    entries.push_back(singleton);
}

void cSingletonRegistry::MoveAfter(cSingletonBase* x, cSingletonBase* y) {
    cLockGuard guard(lock);
    auto from = std::find(entries.begin(), entries.end(), x);
    if (from == entries.end() || x == y || std::find(entries.begin(), entries.end(), y) == entries.end()) return;
    entries.erase(from);
    auto to = std::find(entries.begin(), entries.end(), y);
    entries.insert(to + 1, x);
}

void cSingletonRegistry::Remove(cSingletonBase* singleton) {
    cLockGuard guard(lock);
    auto it = std::find(entries.begin(), entries.end(), singleton);
    if (it == entries.end()) return;
    entries.erase(it);
    if (removeObserver) removeObserver(singleton);
}

bool cSingletonRegistry::Contains(const cSingletonBase* singleton) const {
    cLockGuard guard(lock);
    return std::find(entries.begin(), entries.end(), singleton) != entries.end();
}

void cSingletonRegistry::DestroyAll() {
    while (true) {
        cSingletonBase* last = nullptr;
        {
            cLockGuard guard(lock);
            if (entries.empty()) break;
            last = entries.back();
            entries.pop_back();
        }
        delete last;
    }
    DestroyRecursiveLock(lock);
    entries = std::vector<cSingletonBase*>();
}

cSingletonRegistry* FindSingletonRegistry() {
    return g_registry.load(std::memory_order_acquire);
}

cSingletonRegistry* GetSingletonRegistry() {
    if (cSingletonRegistry* registry = g_registry.load(std::memory_order_acquire)) return registry;
    std::lock_guard<std::mutex> guard(g_registryCreation);
    if (!g_registry.load(std::memory_order_relaxed))
        g_registry.store(new cSingletonRegistry(), std::memory_order_release);
    return g_registry.load(std::memory_order_relaxed);
}

void DestroySingletons() {
    cSingletonRegistry* registry = FindSingletonRegistry();
    if (!registry) return;
    registry->DestroyAll();
    std::lock_guard<std::mutex> guard(g_registryCreation);
    g_registry.store(nullptr, std::memory_order_release);
    delete registry;
}
