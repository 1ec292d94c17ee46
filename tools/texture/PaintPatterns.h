#pragma once
// The painted surfaces of the demo's ships, planes and buildings. Each pattern tiles across u; the
// hull patterns run from the deck edge (v = 0) to the keel (v = 1) with the waterline at
// kHullWaterlineV, so that a hull mapped by height shows its boot-topping at the waterline. Every
// value comes from a hash of its lattice point: the same size always gives the same picture.
//   "hull_own", "hull_enemy": hull plating in the side's paint, panel seams, rust streaks below the
//     seams, a black boot-topping and red anti-fouling below the waterline;
//   "steel_own", "steel_enemy": the superstructure's plating in the same paints, without waterline;
//   "deck": weathered wooden planking along u; "steeldeck": non-slip grey deck plating;
//   "plane_own", "plane_enemy": aircraft paint (upper colour with panel lines);
//   "roundel_own", "roundel_enemy": the side's marking on its plane paint, to lie on wings and fuselage;
//   "concrete", "roof" (rows of clay tiles), "corrugated" (ribbed iron sheet), "brick";
//   "flightdeck": the carrier's deck planking with its white centre line and edge stripes;
//   "foliage": a tree's leaves (v below 0.8) over its bark.
#include <cstdint>
#include <string>

namespace texturewriter {

constexpr float kHullWaterlineV = 0.55f;

// True for the names PaintPixel draws.
bool IsPaintPattern(const std::string& name);
// The ARGB texel (x, y) of the pattern at width x height.
uint32_t PaintPixel(const std::string& name, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

} // namespace texturewriter
