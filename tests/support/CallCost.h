#pragma once
// What one call cost: the processor time of the calling thread (not the wall clock, so a busy
// machine does not make a quick call look slow) and the most the heap grew meanwhile (sanitizer
// builds only, see cHeapPeak).
#include "support/HeapPeak.h"

#include <cstdint>
#include <ctime>

struct sCallCost {
    double cpuSeconds = 0.0;
    int64_t heapPeakBytes = 0;
};

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class TCall> sCallCost CostOf(TCall&& call) {
    sCallCost cost;
    const double start = ThreadCpuSeconds();
    {
        const cHeapPeak heap;
        call();
        cost.heapPeakBytes = heap.PeakBytes();
    }
    cost.cpuSeconds = ThreadCpuSeconds() - start;
    return cost;
}
