#include "core/classes/ClassInfo.h"

#include "core/classes/ClassIdCounter.h"

#include <mutex>

namespace {
// Records may first be asked for on any thread; one lock keeps a record from being filled twice.
// Recursive, because filling a record fills its parent's first.
std::recursive_mutex& InitLock() {
    static std::recursive_mutex lock;
    return lock;
}
} // namespace

cClassIdCounter* GetClassIdCounter() {
    return cClassIdCounter::GetOrCreate();
}

void cClassInfo::Init(const char* className, tGetter parent) {
    if (ready.load(std::memory_order_acquire)) return;
    std::lock_guard<std::recursive_mutex> guard(InitLock());
    if (initialised) return;
    initialised = true;
    name = className;
    depth = 1;
    if (parent) {
        const cClassInfo& parentInfo = parent();
        // A chain deeper than the record holds keeps its nearest ancestors.
        const int32_t inherited = parentInfo.depth < kMaxDepth - 1 ? parentInfo.depth : kMaxDepth - 1;
        for (int32_t i = 0; i < inherited; ++i)
            ids[i + 1] = parentInfo.ids[i];
        depth += inherited;
    }
    ids[0] = GetClassIdCounter()->Take();
    ready.store(true, std::memory_order_release);
}

bool cClassInfo::IsKindOf(int32_t id) const {
    for (int32_t i = 0; i < depth; ++i)
        if (ids[i] == id) return true;
    return false;
}
