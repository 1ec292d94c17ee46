#include "core/math/Scalar.h"

#include <cmath>

namespace {

// Beyond this magnitude the sum is first reduced with fmod, so the stepping loop below stays short
// even for huge angles whose float spacing exceeds 2 pi (where adding 2 pi changes nothing). The
// reduction uses 2 pi in double precision: many steps of the float constant would drift.
constexpr float kReduceAbove = 1024.0f;
constexpr double kTwoPiDouble = 6.283185307179586;

float WrapAngle(float r) {
    if (!std::isfinite(r)) return r;
    if (std::fabs(r) > kReduceAbove) r = static_cast<float>(std::fmod(static_cast<double>(r), kTwoPiDouble));
    // Each step rounds to float, as the callers' stored angles do.
    if (r <= -kPi) {
        while (r <= -kPi)
            r += kTwoPi;
    } else {
        while (r > kPi)
            r -= kTwoPi;
    }
    return r;
}

} // namespace

float AngleSum(float a, float b) {
    return WrapAngle(a + b);
}

float AngleDiff(float a, float b) {
    return WrapAngle(a - b);
}

float Tan(float angle) {
    return std::sin(angle) / std::cos(angle);
}
