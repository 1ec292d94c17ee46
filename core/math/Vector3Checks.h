#pragma once
// Small tests and measures of points that units, weapons and terrain share: whether a point read
// from a message, a save or a broken step is usable at all, and distances over the ground.
#include "core/math/Vector3.h"

#include <cmath>

// True when no coordinate is infinite or NaN.
inline bool IsFinite(const cVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The squared distance of a and b seen from above (height left out).
inline float FlatDistanceSquared(const cVector3& a, const cVector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

inline float FlatDistance(const cVector3& a, const cVector3& b) {
    return std::sqrt(FlatDistanceSquared(a, b));
}
