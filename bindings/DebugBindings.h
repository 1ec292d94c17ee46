#pragma once
// Helpers of the debug script functions that tests reach directly.
#include "core/String.h"

#include <cstdint>

// The line StopMeasure writes: "tickcount:%d realtime:%f ms fps:%f\n" of the frames, the
// milliseconds and the frame rate.
cString FormatMeasure(int32_t frames, double seconds);
// The draw of random: 0..32766 without bounds, 0..max or min..max with bounds; the truncation goes
// toward zero, so a range below zero comes out shifted by one.
int32_t ScriptRandom(int32_t count, int32_t min, int32_t max);
