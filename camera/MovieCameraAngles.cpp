#include "camera/MovieCameraAngles.h"

#include "core/math/MathHelpers.h"

#include <cmath>

float EaseInOut(float x) {
    if (x < 0.0f) return 0.0f;
    if (x > 1.0f) return 1.0f;
    if (x < 0.5f) return 2.0f * x * x;
    const float rest = 1.0f - x;
    return 1.0f - 2.0f * rest * rest;
}

sPitchHeading AnglesBetween(const cVector3& a, const cVector3& b) {
    cVector3 ua, ub;
    Vec3NormalizeTo(ua, a);
    Vec3NormalizeTo(ub, b);
    sPitchHeading result;
    result.heading = AngleDiff(std::atan2(ub.x, ub.z), std::atan2(ua.x, ua.z));
    result.pitch = AngleDiff(SafeAsin(ua.y), SafeAsin(ub.y));
    if (!std::isfinite(result.heading)) result.heading = 0.0f;
    if (!std::isfinite(result.pitch)) result.pitch = 0.0f;
    return result;
}

namespace {

bool InRange(float value, float lo, float hi) {
    if (hi < lo) return value >= lo || value <= hi;
    return value >= lo && value <= hi;
}

} // namespace

bool MovieCameraAngleLimits::Contains(float heading, float pitch) const {
    return InRange(heading, minHeading, maxHeading) && InRange(pitch, minPitch, maxPitch);
}
