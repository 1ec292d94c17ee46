#include "core/math/MathHelpers.h"

#include "core/math/Scalar.h"

#include <cmath>

namespace {

cVector3 NormalizedRow(const cMatrix4& m, int row) {
    cVector3 v;
    Vec3NormalizeTo(v, m.Axis(row));
    return v;
}

} // namespace

float ApproachFloat(float& value, float target, float step) {
    const float distance = std::fabs(value - target);
    if (step > distance)
        value = target;
    else if (value < target)
        value += step;
    else
        value -= step;
    return distance;
}

float SafeAsin(float x) {
    if (x > 1.0f) return kHalfPi;
    if (x < -1.0f) return -kHalfPi;
    // The half-angle form stays accurate near +-1, where asin's slope grows without bound.
    return 2.0f * std::atan(x / (std::sqrt(1.0f - x * x) + 1.0f));
}

void MatrixToEulerAngles(const cMatrix4& m, float& pitch, float& heading, float& bank) {
    const cVector3 right = NormalizedRow(m, 0);
    const cVector3 up = NormalizedRow(m, 1);
    const cVector3 forward = NormalizedRow(m, 2);
    pitch = -SafeAsin(forward.y);
    const float c = std::cos(pitch);
    if (std::fabs(c) > 0.0001f) {
        bank = std::atan2(right.y / c, up.y / c);
        heading = std::atan2(forward.x / c, forward.z / c);
        return;
    }
    // Straight up or down heading and bank turn about the same axis; with the bank taken as 0 the
    // up row's x is sin(heading) when looking down and -sin(heading) when looking up, so its sign
    // follows the pitch.
    bank = 0.0f;
    heading = std::atan2(pitch > 0.0f ? up.x : -up.x, right.x);
}

void MatrixFromEulerAngles(cMatrix4& m, float pitch, float heading, float bank) {
    const float sP = std::sin(pitch), cP = std::cos(pitch);
    const float sH = std::sin(heading), cH = std::cos(heading);
    const float sB = std::sin(bank), cB = std::cos(bank);
    m.SetAxis(0, {cB * cH + sB * sP * sH, sB * cP, sB * sP * cH - cB * sH});
    m.SetAxis(1, {cB * sP * sH - sB * cH, cB * cP, sB * sH + cB * sP * cH});
    m.SetAxis(2, {cP * sH, -sP, cP * cH});
}
