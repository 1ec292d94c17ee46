// The class performance queries: the flight model run on a scratch motion record, with no plane.
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneMath.h"
#include "units/air/PlaneMotion.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

cVector3 MPlaneClass::SimulateLevel(float pitch, float speed, float dt, int32_t steps) const {
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    cMatrix4 rotation;
    rotation.SetAxis(0, {1.0f, 0.0f, 0.0f});
    rotation.SetAxis(1, {0.0f, std::cos(pitch), -std::sin(pitch)});
    rotation.SetAxis(2, {0.0f, std::sin(pitch), std::cos(pitch)});
    MPlaneMotion motion;
    cVector3 velocity{0.0f, 0.0f, speed};
    for (int32_t i = 0; i < steps; ++i) {
        motion.Begin(PlaneToWorld(velocity, rotation), velocity);
        const float s = velocity.Length();
        const float r = StallRatio(s);
        float thrust = accel;
        if (pitch < 0.0f)
            thrust *= 1.0f + (d.accelCheatFallMul - 1.0f) *
                                 std::sin(LerpClamped(d.accelCheatFallPitchRange[0], 0.0f,
                                                      d.accelCheatFallPitchRange[1], kHalfPi, -pitch));
        motion.force.z += std::clamp(thrust, 0.0f, 100.0f);
        const float a = std::fabs(velocity.z) < 1.0f ? 0.0f : -velocity.y / velocity.z;
        const float q = d.spd.levelFlight != 0.0f ? r / d.spd.levelFlight : 0.0f;
        const float lift = std::clamp((a + 1.0f) * (q < 1.0f ? q * q : 1.0f), -2.0f, 2.0f) * d.accelCheatMul;
        motion.force.y += lift * kGravity;
        motion.forceInput.y -= kGravity * d.accelCheatMul;
        if (s > 0.001f)
            motion.dampingInput =
                motion.dampingInput + PlaneToWorld(velocity, rotation) * (DragForce(s, 1.0f, pitch, 0.0f, 0.0f) / s);
        const float b = LerpClamped(d.spd.dragRangeMin, 0.0f, d.spd.dragRangeMax, 1.0f, r);
        const float k = b == 0.0f ? 0.0f : std::pow(std::fabs(b), d.dragFuncPower);
        motion.damping.x += k * (-xDrag * velocity.x);
        motion.damping.y = std::clamp(motion.damping.y + k * (-yDrag * velocity.y), -100.0f, 100.0f);
        motion.Integrate(dt, rotation);
        velocity = motion.velocity;
    }
    return velocity;
}

float MPlaneClass::MaxClimbPitch(float speed) const {
    float low = 0.0f;
    float high = 1.3962635f;
    while (high - low >= 0.00017453294f) {
        const float mid = 0.5f * (low + high);
        if (SimulateLevel(mid, speed, 0.04f, 10).z >= speed) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return low;
}

float MPlaneClass::TurnRadius() {
    const sPilotTuning::sGeneral& general = GetPlaneGlobals()->pilot.general;
    const float phi = turnRollLeader;
    const float b = (std::sin(phi) * slideRatio +
                     LerpClamped(general.yawTurnRollRange[0], 1.0f, general.yawTurnRollRange[1], 0.0f, phi) * 0.2f) *
                    yawSpd;
    const float denominator = std::cos(phi) * pitchSpd;
    float h = denominator != 0.0f ? std::sin(phi) * b / denominator : 0.0f;
    if (h > 0.6f) {
        if (b != 0.0f) turnRollLeader = std::atan(0.6f * pitchSpd / b);
        h = 0.6f;
    }
    turnRate = std::cos(phi) * b + turnRollSpd * std::sin(phi) + std::sin(phi) * pitchSpd * h;
    return turnRate > 0.0f ? travelSpeed / turnRate : 0.0f;
}
