#pragma once
// Degrees to radians for the cameras: the movie cameras use the rounded literal, the engine movies
// pi / 180; the two may differ in the last bit, so each keeps its own.
#include <numbers>

namespace camera_angle {

inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

} // namespace camera_angle
