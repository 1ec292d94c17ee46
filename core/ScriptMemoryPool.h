#pragma once
// The allocator behind every Lua state of the program: the memory manager's scheme with its own
// constants (sizes 0..128 pooled, a 10,000,000-byte arena), so script garbage never fragments the
// engine's pool.
#include "core/Singleton.h"
#include "core/SizeClassPool.h"

#include <cstddef>

class cScriptMemoryPool : public cSingleton<cScriptMemoryPool> {
public:
    static constexpr int32_t kPooledSizes = 129;
    static constexpr int32_t kSlotsPerClass = 4064;
    static constexpr int32_t kArenaBytes = 10000000;

    cScriptMemoryPool();
    ~cScriptMemoryPool() override;

    void* Alloc(int32_t size) { return pool.Alloc(size); }
    void Free(void* block, int32_t size) { pool.Free(block, size); }

    cSizeClassPool& Pool() { return pool; }

private:
    cSizeClassPool pool;
};

cScriptMemoryPool* GetScriptMemoryPool();
void* ScriptAlloc(int32_t size);
void ScriptFree(void* block, int32_t size);

// The allocation function every Lua state is created with (lua_Alloc's signature; no user data).
// A resized block always moves. When a new block cannot be had the old one stays intact and the
// result is null, as the interpreter expects; a shrink never fails (the old block is kept).
void* LuaScriptAlloc(void* userData, void* block, size_t oldSize, size_t newSize);
