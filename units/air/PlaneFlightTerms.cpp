#include "units/air/PlaneFlightTerms.h"

#include "core/helpers/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace PlaneFlightTerms {
namespace {

float Sign(float v) {
    return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
}

// Moves value towards target by at most step, never past it.
float Approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

} // namespace

sAuthority WaterAuthority(const sPlaneDynamicsTuning::sWater& water, float upY, float speed, float pwrInput,
                          float controlEffect) {
    sAuthority out;
    out.pitch = LerpClamped(water.maxCtrlAngle, 1.0f, water.minCtrlAngle, 0.0f, upY) * controlEffect;
    const float normal = water.normalYawControlSpd;
    const float maxSpd = water.maxYawControlSpd;
    if (speed >= normal) {
        out.yaw = 1.0f;
    } else if (pwrInput > 0.0f) {
        out.yaw = speed > maxSpd ? LerpClamped(1.25f * maxSpd, water.maxYawControl, normal, 1.0f, speed)
                                 : LerpClamped(0.0f, 0.0f, 0.8f * maxSpd, water.maxYawControl, speed);
    } else {
        out.yaw = LerpClamped(0.0f, 0.0f, 0.8f * maxSpd, 1.0f, speed);
    }
    out.yaw *= water.yawControlFactor;
    return out;
}

float RollTarget(const sPlaneDynamicsTuning::sDeadMeat& deadMeat, const sRollInputs& in) {
    float w = 1.0f;
    if (in.onWater) w = LerpClamped(0.0f, 1.0f, 0.10471976f, -0.1f, std::fabs(in.roll));
    float rollTarget = in.rollSpd * in.authority * w * in.control;
    if (in.dead) {
        rollTarget *= LerpClamped(0.0f, 1.0f, deadMeat.rollMulTime, deadMeat.rollMul, in.deadTime);
        if (in.spinning) {
            const float c = std::min(1.0f, 4.0f * in.deadTime);
            const float spin = std::max(0.35f, in.rollSpd) * c * deadMeat.spinRollSpd;
            rollTarget += in.rightWingLost ? spin : -spin;
        }
    }
    if (in.onGround) rollTarget = 0.0f;
    return rollTarget;
}

float ChaseTurnRate(const sPlaneDynamicsTuning::sRotationFactors& factors, int axis, float target, float omega,
                    float axisAccel, bool inAir, float stall, float dt) {
    const float e = target - omega;
    float a = (factors.a * e * e + factors.b * std::fabs(e) + factors.c) * std::fabs(axisAccel);
    if (!inAir) {
        a = std::max(a, 0.6f);
    } else if (axis < 2 && ((e >= 0.0f && omega <= 0.0f) || (e <= 0.0f && omega >= 0.0f))) {
        a = std::max(a, stall * std::fabs(omega) * (axis == 0 ? 1.5f : 1.0f));
    }
    return Approach(omega, target, dt * a);
}

float RelaxYawBoost(float boost, float dt) {
    return Approach(boost, 1.0f, 0.5f * dt);
}

sCeilingPush CeilingPush(float ceiling, float ceilingForce, float height, float speedRatio) {
    const float over = height - ceiling;
    const float push = -over * ceilingForce;
    if (!(push < 0.0f)) return {};
    return {push, LerpClamped(1.5f, 1.0f, 0.5f, 0.0f, speedRatio) * push};
}

float DiveFade(float depth, float hullDepth, float beginDiveMul) {
    const float scale = hullDepth * beginDiveMul;
    if (!(scale > 0.0f)) return depth >= 0.0f ? 1.0f : 0.0f;
    const float t = std::max(0.0f, depth / scale + 1.0f);
    return t * t;
}

sWaterLift WaterLift(const sPlaneDynamicsTuning::sWater& water, float depth, float hullDepth, float verticalSpeed,
                     float waterFill, float deadTime) {
    const float k = std::max(0.0f, 1.0f - 0.5f * deadTime);
    float buoyancy = 0.0f;
    float brake = 0.0f;
    if (depth > 0.0f) {
        buoyancy = std::clamp(std::pow(depth + 1.0f, water.liftDepthRatio), 1.0f, water.liftMax);
        brake = 1.0f;
    } else {
        buoyancy = brake = DiveFade(depth, hullDepth, water.liftBeginDiveMul);
    }
    if (brake > 0.0f && verticalSpeed < 0.0f) {
        brake = std::min(6.0f, brake * verticalSpeed * verticalSpeed * water.decelSpeed);
    } else {
        brake = 0.0f;
    }
    const float fill = 1.0f - std::clamp(waterFill / 10.0f, 0.0f, 1.0f);
    buoyancy *= fill * k;
    brake *= fill * k;
    return {buoyancy, brake};
}

sWaterDrag WaterDrag(const sPlaneDynamicsTuning::sWater& water, float waterDecel, bool seaplane, float depth,
                     float hullDepth, float speed, float sideSpeed) {
    const float e = seaplane ? depth + 0.5f : depth;
    float h = hullDepth;
    if (e > 0.0f) h = std::max(h, 2.0f);
    float n = h > 0.0f ? std::clamp((h + e) / h, 0.0f, 1.8f) : (e > 0.0f ? 1.8f : 0.0f);
    if (!(n > 0.0f)) return {};
    const float s = std::max(speed, water.minDragSpd);
    if (n < 1.0f) n = 1.0f - (1.0f - n) * (1.0f - n);
    sWaterDrag out;
    out.depthFactor = n;
    out.along = s * s * n * waterDecel;
    out.side = std::clamp(-Sign(sideSpeed) * n * sideSpeed * sideSpeed * water.sideDragRatio, -water.maxSideDrag,
                          water.maxSideDrag);
    return out;
}

float WaterRighting(const sPlaneDynamicsTuning::sWater& water, float depth, float hullDepth,
                    float attitudeAlongNormal) {
    const float s = depth > 0.0f ? std::pow(depth + 1.0f, water.liftRotateDepthRatio)
                                 : DiveFade(depth, hullDepth, water.liftBeginDiveMul);
    const float a = 2.0f - attitudeAlongNormal;
    return std::min(s * std::pow(std::max(a, 0.0f), water.liftRotateAngleRatio), water.liftRotateMax);
}

float AirFallingPush(float horizontalSpeed, float pitch, float roll) {
    const float t = LerpClamped(0.0f, 4.0f, 69.44444f, 20.0f, horizontalSpeed);
    const float a = std::max(0.0f, 1.0f - std::fabs(pitch));
    const float b = std::min(1.0f, 0.8f * std::fabs(roll) + 0.6f);
    return t * a * b;
}

float WaterFallingPush(float horizontalSpeed, float pitch, float roll) {
    const float t = LerpClamped(0.0f, 3.0f, 83.33333f, 16.0f, horizontalSpeed);
    const float b = std::min(1.0f, 2.0f * std::fabs(roll));
    return t * std::max(0.0f, 1.0f - std::fabs(pitch)) * b;
}

cVector3 SlowWaterDamping(const cVector3& angularVelocity, float forwardSpeed, float stallSpd, float dt) {
    cVector3 om = angularVelocity;
    const float q = LerpClamped(0.0f, 0.0f, stallSpd, 1.0f, forwardSpeed);
    if (q < 1.0f && dt > 0.0f) {
        const float k = dt * (1.0f - q * q);
        om.x = Approach(om.x, 0.0f, std::fabs(om.x) * k);
        om.y = Approach(om.y, 0.0f, std::fabs(om.y) * k);
        om.z = Approach(om.z, 0.0f, std::fabs(om.z) * k);
    }
    return om;
}

} // namespace PlaneFlightTerms
