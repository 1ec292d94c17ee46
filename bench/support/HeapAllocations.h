#pragma once
// The benchmark program replaces the global operator new to count heap allocations; benchmarks
// that promise to allocate nothing read the count before and after their timed loop.
#include <cstdint>

int64_t HeapAllocations();
