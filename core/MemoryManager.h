#pragma once
// The process-wide allocator of small buffers whose size the owner still knows at release (the
// engine strings' text, small byte buffers). Blocks of 0..149 bytes are recycled by size from a
// 7,000,000-byte arena; larger ones come from the C heap. Threads cache free blocks.
#include "core/Singleton.h"
#include "core/SizeClassPool.h"

class cMemoryManager : public cSingleton<cMemoryManager> {
public:
    static constexpr int32_t kPooledSizes = 150;
    static constexpr int32_t kSlotsPerClass = 3495;
    static constexpr int32_t kArenaBytes = 7000000;

    cMemoryManager();
    // Marks the process as shutting down: releases still on their way are dropped.
    ~cMemoryManager() override;

    void* Alloc(int32_t size) { return pool.Alloc(size); }
    void Free(void* block, int32_t size) { pool.Free(block, size); }

    cSizeClassPool& Pool() { return pool; }

private:
    cSizeClassPool pool;
};

cMemoryManager* GetMemoryManager();
// Releases a block of the memory manager without creating one: owners that outlive the manager
// (globals released after the singletons' teardown) must not build a fresh 7 MB arena to drop a
// block that belonged to the old one.
void FreeManagedBlock(void* block, int32_t size);
