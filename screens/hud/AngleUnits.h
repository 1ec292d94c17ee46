#pragma once
// The HUD's settings and gauges give angles in degrees; cameras and icons turn in radians.

namespace angle_units {

// Radians per degree.
constexpr float kDegrees = 3.14159265f / 180.0f;

} // namespace angle_units
