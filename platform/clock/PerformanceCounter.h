#pragma once
// The high-resolution counter of the frame clock, in place of QueryPerformanceCounter: nanoseconds
// of CLOCK_MONOTONIC counted from the first read of the process, so values stay small. Tests swap
// in a fake counter with a rate and value of their choosing.
#include <cstdint>

namespace platform {

int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

// From now on the counter reads `value` and ticks `frequency` times a second until it is set again.
void UseFakePerformanceCounter(int64_t frequency, int64_t value);
void SetFakePerformanceCounter(int64_t value);
void AdvanceFakePerformanceCounter(int64_t ticks);
void UseRealPerformanceCounter();

} // namespace platform
