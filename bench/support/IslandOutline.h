#pragma once
// Island outlines for the AI map and route benchmarks: wavy circles whose corners are drawn from a
// seed, so every run and both benchmarks measure the same coastlines.
#include "core/math/Vector2.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// An island outline of n corners round (cx, cz): a wavy circle, counter-clockwise.
inline std::vector<cVector2> Island(int32_t n, float cx, float cz, float radius, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> wobble(0.8f, 1.2f);
    std::vector<cVector2> ring;
    for (int32_t i = 0; i < n; ++i) {
        const float t = 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
        const float r = radius * wobble(random) * (1.0f + 0.25f * std::sin(5.0f * t));
        ring.push_back({cx + r * std::cos(t), cz + r * std::sin(t)});
    }
    return ring;
}
