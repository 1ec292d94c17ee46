#pragma once
// The sky effects draw their random numbers from stream 0 of the calling thread.
#include "core/random/RandomThreads.h"

namespace sky_random {

inline float Random(float low, float high) {
    return RandomFloat(0, low, high);
}

} // namespace sky_random
