#pragma once
// The demo island's shape: one procedural height function (a summit in the middle, beaches sloping
// under the sea) shared by the island generator, which samples it into the terrain heightmap, and
// the model builder, which meshes it into the island model. Both sample it every 9.375 units (the
// terrain's sample spacing) on lines through the model's corner, which lies on the terrain's
// sample lattice, so that ground queries answer the heights the model shows.
#include <algorithm>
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

// The airfield's ground is graded flat a little under its runway's height (the strip's slab lies
// on it): the runway of the scene's airfield at (-300, 12, 150), 400 long along x and 60 wide, and
// the hangars' apron south of it, with a cell of the terrain's lattice to spare on every side so
// that ground queries, which blend the four samples round them, answer the flat height all over. Round the rectangle the ground slopes back to the bell's over
// kGradeWidth: a cutting into the hill on the east, an embankment into the sea on the west.
constexpr float kRunwayHeight = 12.0f;
constexpr float kFieldHeight = kRunwayHeight - 0.2f;
constexpr float kFieldMinX = -510.0f, kFieldMaxX = -90.0f;
constexpr float kFieldMinZ = 60.0f, kFieldMaxZ = 190.0f;
constexpr float kGradeWidth = 40.0f;
// The headland on the south-west shore: a ridge from the bell's flank out to the headquarters at
// (-270, -260), kHeadlandTop high along its crest (the building's floor), falling off as the square
// of the distance from the crest so that it is some 50 m wide at the waterline.
constexpr float kHeadlandRootX = -190.0f, kHeadlandRootZ = -185.0f;
constexpr float kHeadlandTipX = -270.0f, kHeadlandTipZ = -260.0f;
constexpr float kHeadlandTop = 4.0f;
constexpr float kHeadlandFall = 29.0f / (70.0f * 70.0f);

// The bell alone: a summit a little longer along x than along z, whose foot lies under the sea.
inline float BellHeight(float x, float z) {
    const float u = x / 1.2f;
    const float r2 = (u * u + z * z) / (260.0f * 260.0f);
    return kSeaFloor + (kPeak - kSeaFloor) * std::exp(-r2);
}

// The headland's ridge at (x, z), with no floor: far from the crest it is far below the sea bed.
inline float HeadlandHeight(float x, float z) {
    const float ax = kHeadlandTipX - kHeadlandRootX, az = kHeadlandTipZ - kHeadlandRootZ;
    const float t = std::clamp(((x - kHeadlandRootX) * ax + (z - kHeadlandRootZ) * az) / (ax * ax + az * az), 0.0f, 1.0f);
    const float dx = x - (kHeadlandRootX + t * ax), dz = z - (kHeadlandRootZ + t * az);
    return kHeadlandTop - kHeadlandFall * (dx * dx + dz * dz);
}

// How much of the airfield's grading holds at (x, z): 1 on the field, falling smoothly to 0 at
// kGradeWidth from its edge.
inline float FieldWeight(float x, float z) {
    const float dx = std::max({kFieldMinX - x, 0.0f, x - kFieldMaxX});
    const float dz = std::max({kFieldMinZ - z, 0.0f, z - kFieldMaxZ});
    const float t = std::sqrt(dx * dx + dz * dz) / kGradeWidth;
    if (t >= 1.0f) return 0.0f;
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

// The island's height at (x, z): the bell with the headland, graded flat on the airfield.
inline float Height(float x, float z) {
    const float natural = std::max(BellHeight(x, z), HeadlandHeight(x, z));
    const float w = FieldWeight(x, z);
    return natural + (kFieldHeight - natural) * w;
}

} // namespace island
