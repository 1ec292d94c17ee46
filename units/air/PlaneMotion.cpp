#include "units/air/PlaneMotion.h"

#include "units/air/PlaneMath.h"

#include <algorithm>
#include <cmath>

namespace {

float& At(cVector3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

void ZeroSmall(cVector3& v, float limit) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(At(v, i)) < limit) At(v, i) = 0.0f;
}

} // namespace

void MPlaneMotion::Begin(const cVector3& worldV, const cVector3& localV) {
    worldVelocity = worldV;
    velocity = localV;
    damping = dampingInput = force = forceInput = frictionInput = friction = cVector3{};
    groundDepth = 0.0f;
}

void MPlaneMotion::TouchDeck() {
    groundNormal = cVector3{0.0f, 1.0f, 0.0f};
    contact = true;
}

void MPlaneMotion::SetBlend(const cVector3& direction, float time) {
    blendDirection = direction;
    blendTime = time;
}

void MPlaneMotion::Integrate(float dt, const cMatrix4& rotation) {
    force = force + PlaneToLocal(forceInput, rotation);
    damping = damping + PlaneToLocal(dampingInput, rotation);
    friction = friction + PlaneToLocal(frictionInput, rotation);
    ZeroSmall(force, 0.001f);
    ZeroSmall(damping, 0.001f);
    ZeroSmall(friction, 0.001f);
    previousVelocity = velocity;

    for (int i = 0; i < 3; ++i) {
        const float w = At(velocity, i) + dt * At(force, i);
        float a = dt * At(damping, i);
        const float f = dt * std::fabs(At(friction, i));
        if (w >= 0.0f) {
            a = std::min(a, 0.0f);
            At(velocity, i) = std::max(0.0f, w + a - f);
        } else {
            a = std::max(a, 0.0f);
            At(velocity, i) = std::min(0.0f, w + a + f);
        }
    }
    ZeroSmall(velocity, 0.01f);

    if (speedHoldTimer > 0.0f) velocity.z = std::max(velocity.z, holdSpeed);
    const bool grounded = contact || groundDepth > 0.0f;
    if (grounded && std::fabs(velocity.z) < 0.00001f) velocity.y = 0.0f;

    if (blendTime > 0.0f) {
        const float t = std::min(blendTime, 1.0f);
        const cVector3 b = PlaneNormalized(PlaneToLocal(blendDirection, rotation));
        const float length = velocity.Length();
        const cVector3 n = PlaneNormalized(velocity);
        velocity = PlaneNormalized(n * (1.0f - t) + b * t) * length;
        ZeroSmall(velocity, 0.01f);
    }

    worldVelocity = PlaneToWorld(velocity, rotation);

    if (landed && worldVelocity.y >= -0.001f) {
        const float length = velocity.Length();
        if (length > 3.0f) {
            velocity.y -= 0.1f * length;
            velocity = PlaneNormalized(velocity) * length;
            ZeroSmall(velocity, 0.01f);
            worldVelocity = PlaneToWorld(velocity, rotation);
        }
    }

    if (grounded && worldVelocity.LengthSquared() > 0.0f) {
        const float into = cVector3::Dot(worldVelocity, groundNormal);
        if (into < 0.0f) {
            worldVelocity = worldVelocity - groundNormal * into;
            velocity = PlaneToLocal(worldVelocity, rotation);
        }
        contact = false;
    }

    if (dt > 0.0f) {
        acceleration = (velocity - previousVelocity) * (1.0f / dt);
        worldAcceleration = PlaneToWorld(acceleration, rotation);
    } else {
        acceleration = worldAcceleration = cVector3{};
    }
    blendTime = std::max(0.0f, blendTime - dt);
}
