#pragma once
// The demo island's shape: one procedural height function (a summit in the middle, beaches sloping
// under the sea) shared by the island generator, which samples it into the terrain heightmap, and
// the model builder, which meshes it into the island model. Both sample it every 9.375 units (the
// terrain's sample spacing) on lines through the model's corner, which lies on the terrain's
// sample lattice, so that ground queries answer the heights the model shows.
#include <cmath>
#include <cstdint>

namespace island {

// The terrain's sample spacing: 300-unit nodes of 32 cells.
constexpr float kSpacing = 300.0f / 32.0f;
// The model's cells a side; the model spans -kHalfExtent..kHalfExtent on x and z.
constexpr int32_t kCells = 120;
constexpr float kHalfExtent = kSpacing * static_cast<float>(kCells) / 2.0f;
// The summit stands kPeak - kSeaFloor above the sea floor, kPeak above the sea.
constexpr float kPeak = 50.0f;
constexpr float kSeaFloor = -25.0f;

// The island's height at (x, z): a bell a little longer along x than along z, whose foot lies
// under the sea.
inline float Height(float x, float z) {
    const float u = x / 1.2f;
    const float r2 = (u * u + z * z) / (260.0f * 260.0f);
    return kSeaFloor + (kPeak - kSeaFloor) * std::exp(-r2);
}

} // namespace island
