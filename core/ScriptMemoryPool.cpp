#include "core/ScriptMemoryPool.h"

#include <algorithm>
#include <cstring>
#include <limits>

cScriptMemoryPool::cScriptMemoryPool() : pool({kPooledSizes, kSlotsPerClass, kArenaBytes}) {}

cScriptMemoryPool::~cScriptMemoryPool() {
    SetMemoryShuttingDown();
}

cScriptMemoryPool* GetScriptMemoryPool() {
    return cScriptMemoryPool::GetOrCreate();
}

void* ScriptAlloc(int32_t size) {
    return GetScriptMemoryPool()->Alloc(size);
}

void ScriptFree(void* block, int32_t size) {
    GetScriptMemoryPool()->Free(block, size);
}

void* LuaScriptAlloc(void* userData, void* block, size_t oldSize, size_t newSize) {
    constexpr size_t kLargest = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    void* fresh = nullptr;
    if (newSize != 0) {
        if (newSize <= kLargest) fresh = ScriptAlloc(static_cast<int32_t>(newSize));
        if (!fresh) return newSize <= oldSize ? block : nullptr;
        if (block) std::memcpy(fresh, block, std::min(oldSize, newSize));
    }
    if (block && oldSize != 0) ScriptFree(block, static_cast<int32_t>(oldSize));
    return fresh;
}
