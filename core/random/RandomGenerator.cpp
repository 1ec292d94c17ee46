#include "core/random/RandomGenerator.h"

#include <cmath>

namespace {
constexpr int32_t kMiddle = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
} // namespace

void cRandomGenerator::Seed(uint32_t seed) {
    state[0] = seed | 1u;
    for (int32_t i = 1; i < kStateSize; ++i)
        state[i] = state[i - 1] * 69069u;
    index = kStateSize;
}

void cRandomGenerator::SetState(const uint32_t (&words)[kStateSize], int32_t nextIndex) {
    for (int32_t i = 0; i < kStateSize; ++i)
        state[i] = words[i];
    index = nextIndex < 0 ? 0 : (nextIndex > kStateSize ? kStateSize : nextIndex);
}

void cRandomGenerator::Twist() {
    for (int32_t i = 0; i < kStateSize; ++i) {
        const uint32_t y = (state[i] & kUpperMask) | (state[(i + 1) % kStateSize] & kLowerMask);
        state[i] = state[(i + kMiddle) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    index = 0;
}

uint32_t cRandomGenerator::NextUInt() {
    if (index >= kStateSize) Twist();
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

float cRandomGenerator::Gaussian(float mean, float deviation) {
    float x;
    float s;
    // s = 0 (both draws exactly one half) would divide zero by zero: draw again, as for s >= 1.
    do {
        const float u1 = RandomUIntToUnit(NextUInt());
        const float u2 = RandomUIntToUnit(NextUInt());
        x = 2.0f * u1 - 1.0f;
        const float y = 2.0f * u2 - 1.0f;
        s = x * x + y * y;
    } while (s >= 1.0f || s == 0.0f);
    return mean + deviation * x * std::sqrt(-2.0f * std::log(s) / s);
}
