#pragma once
// How much memory the game uses and has left, for the on-screen statistics line, the script status
// call and the memory report of the debug log. The application's Init creates the one instance.
//
// The figures stand for the game's own budget, not the machine: the used amount has no source on
// this platform and reads 0, so the free amount is the whole budget of 1 GiB.
#include "core/RegisteredSingleton.h"

#include <cstdint>

class cMemoryStatistics : public cRegisteredSingleton<cMemoryStatistics> {
public:
    static constexpr int32_t kBudget = 0x40000000;

    cMemoryStatistics() = default;
    ~cMemoryStatistics() override = default;

    // Bytes left of the budget: the budget minus the used amount.
    virtual int32_t GetFreeMemory() const { return budget - GetUsedMemory(); }
    // Bytes in use.
    virtual int32_t GetUsedMemory() const { return 0; }

    // Bytes allocated when the program started.
    int32_t startupAllocation = 0;
    int32_t budget = kBudget;
};

// Writes the memory report to the debug log under the title (none for null), when the memory
// statistics exist: a line of 73 equals signs, the title, the allocation at start-up and the
// amount in use, each in kilobytes.
void PrintMemoryStatistics(const char* title);
