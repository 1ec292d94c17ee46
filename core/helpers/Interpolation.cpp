#include "core/helpers/Interpolation.h"

#include <algorithm>
#include <cmath>

float LerpClamped(float x0, float y0, float x1, float y1, float x) {
    if (x1 == x0) return y0;
    const float y = y0 + (x - x0) / (x1 - x0) * (y1 - y0);
    const float low = std::min(y0, y1);
    const float high = std::max(y0, y1);
    if (y < low) return low;
    if (y > high) return high;
    return y;
}

float Vec2InvLength(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    return length == 0.0f ? 0.0f : 1.0f / length;
}

void WrapAngleSigned(float& angle) {
    const float r = std::fmod(angle, kTwoPi);
    if (r <= -kPi)
        angle = r + kTwoPi;
    else if (r > kPi)
        angle = r - kTwoPi;
    else
        angle = r;
}
