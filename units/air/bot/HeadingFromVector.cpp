#include "units/air/bot/HeadingFromVector.h"

#include "core/math/Scalar.h"

#include <cmath>

float HeadingFromVector(float dx, float dz) {
    constexpr float kTwoPi = 2.0f * kPi;
    float heading = kPi * 0.5f - std::atan2(dz, dx);
    if (heading < 0.0f) heading += kTwoPi;
    if (heading >= kTwoPi) heading -= kTwoPi;
    return heading;
}
