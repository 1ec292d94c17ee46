#pragma once
// The unit type codes the movie cameras and actions test their targets against.
#include <cstdint>

namespace camera_unit_type {

inline constexpr int32_t kTypeUnit = 5;
inline constexpr int32_t kTypeShip = 6;
inline constexpr int32_t kTypePlane = 15;
// The same code read as a group of units or as a mounted unit, by what the caller looks for.
inline constexpr int32_t kTypeGroup = 24;
inline constexpr int32_t kTypeMounted = 24;

} // namespace camera_unit_type
