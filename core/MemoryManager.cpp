#include "core/MemoryManager.h"

#include <cstdlib>

cMemoryManager::cMemoryManager() : pool({kPooledSizes, kSlotsPerClass, kArenaBytes}) {}

cMemoryManager::~cMemoryManager() {
    SetMemoryShuttingDown();
}

cMemoryManager* GetMemoryManager() {
    return cMemoryManager::GetOrCreate();
}

void FreeManagedBlock(void* block, int32_t size) {
    if (cMemoryManager* manager = cMemoryManager::Instance())
        manager->Free(block, size);
    else if (size >= cMemoryManager::kPooledSizes)
        std::free(block);
}
