#pragma once
// The rocks of the hull scenes, shared by their tests and benchmarks so both step the same bodies.
#include "physics/Vec3.h"

#include <cstdint>
#include <random>
#include <vector>

// A rock: the twelve corners of an icosahedron, stretched a little differently for each seed.
inline std::vector<Dyn::Vec3> RockPoints(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> stretch(0.25f, 0.45f);
    const float g = 1.618034f;
    const Dyn::Vec3 s{stretch(random), stretch(random), stretch(random)};
    std::vector<Dyn::Vec3> points;
    for (int i = 0; i < 4; ++i) {
        const float a = i & 1 ? 1.0f : -1.0f;
        const float b = i & 2 ? g : -g;
        points.push_back({0.0f, a, b});
        points.push_back({a, b, 0.0f});
        points.push_back({b, 0.0f, a});
    }
    for (Dyn::Vec3& p : points)
        p = {p.x * s.x / g, p.y * s.y / g, p.z * s.z / g};
    return points;
}
