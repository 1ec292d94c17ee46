#include "core/math/Vector2.h"

#include "core/math/Scalar.h"

#include <cmath>

float cVector2::Length() const {
    const float squared = x * x + y * y;
    if (squared <= 1e-10f) return 0.0f;
    return std::sqrt(squared);
}

float cVector2::Heading() const {
    float heading = kHalfPi - std::atan2(y, x);
    if (heading < 0.0f) heading += kTwoPi;
    return heading;
}
