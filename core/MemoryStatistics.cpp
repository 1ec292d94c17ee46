#include "core/MemoryStatistics.h"

#include "core/DebugLog.h"

void PrintMemoryStatistics(const char* title) {
    const cMemoryStatistics* statistics = cMemoryStatistics::Instance();
    if (!statistics) return;
    DebugPrintf("=========================================================================");
    if (title) DebugPrintf("%s", title);
    DebugPrintf("Alloc at startup:%8dK ", statistics->startupAllocation / 1024);
    DebugPrintf("Phy allocated:%8dK", statistics->GetUsedMemory() / 1024);
}
