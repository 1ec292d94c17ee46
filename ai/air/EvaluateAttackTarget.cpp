#include "ai/air/EvaluateAttackTarget.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "world/entity/Entity.h"

#include <cmath>

namespace {

// pi/2 - atan2(z, x), wrapped into [0, 2 pi).
float CompassHeading(float x, float z) {
    float h = kHalfPi - std::atan2(z, x);
    if (h < 0.0f) h += kTwoPi;
    if (h >= kTwoPi) h -= kTwoPi;
    return h;
}

} // namespace

float EvaluateAttackTarget(PilotThreatList& threats, const cVector3& targetPoint, SEntity& plane, float goAwayDistance,
                           int32_t& side, float distance, float scale) {
    // Where the plane will be in 3 s.
    cVector3 velocity;
    plane.GetVelocity(velocity);
    const cVector3 position = plane.GetWorldPosition();
    const float px = position.x + 3.0f * velocity.x;
    const float pz = position.z + 3.0f * velocity.z;

    if (--threats.countdown < 0) threats.countdown = 20;

    float wx = px - targetPoint.x;
    float wz = pz - targetPoint.z;
    const float length = std::sqrt(wx * wx + wz * wz);
    if (length > 0.0f) {
        wx /= length;
        wz /= length;
    } else {
        wx = 0.0f;
        wz = 0.0f;
    }

    float sx = wx;
    float sz = wz;
    const float beyond = distance - goAwayDistance;
    if (beyond > -200.0f) {
        const float v = beyond * scale;
        const float h = CompassHeading(wx, wz);
        const float turn = LerpClamped(-200.0f, 0.0f, 300.0f, kPi, v) * static_cast<float>(side);
        const float h2 = AngleSum(h, turn);
        const float weight = LerpClamped(-200.0f, 1.0f, 300.0f, 4.0f, v);
        sx = weight * std::sin(h2);
        sz = weight * std::cos(h2);
    }
    return CompassHeading(sx, sz);
}
