#include "core/MemoryManager.h"

cMemoryManager::cMemoryManager() : pool({kPooledSizes, kSlotsPerClass, kArenaBytes}) {}

cMemoryManager::~cMemoryManager() {
    SetMemoryShuttingDown();
}

cMemoryManager* GetMemoryManager() {
    return cMemoryManager::GetOrCreate();
}
