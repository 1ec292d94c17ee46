#include "units/air/PlaneDynamics.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "script/ScriptValue.h"
#include "units/air/PlaneFlightTerms.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneMath.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kG = MPlaneClass::kGravity;

float& At(cVector3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

void WriteVector(cPropertySink& sink, const char* key, const cVector3& v) {
    sink.BeginTable(key);
    sink.WriteField("x", cTypedValue::Float(v.x));
    sink.WriteField("y", cTypedValue::Float(v.y));
    sink.WriteField("z", cTypedValue::Float(v.z));
    sink.EndTable();
}

cVector3 ReadVector(const cScriptValue& block, const char* key) {
    const cScriptValue v = block.Field(key);
    return {v.Field("x").ToFloat(), v.Field("y").ToFloat(), v.Field("z").ToFloat()};
}

} // namespace

MPlaneDynamics::MPlaneDynamics(MPlaneFlightState* state, const MPlaneClass* planeClass)
    : motion(std::make_unique<MPlaneMotion>()), plane(state), cls(planeClass) {
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    const float magnitude = RandomFloat(0, d.deadMeat.rotation[0], d.deadMeat.rotation[1]);
    // A direction uniform on the sphere: uniform height and uniform angle around it.
    const float z = RandomFloat(0, -1.0f, 1.0f);
    const float a = RandomFloat(0, 0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    deathSpin = cVector3{r * std::cos(a), r * std::sin(a), z} * magnitude;
}

void MPlaneDynamics::RefreshRatios() {
    const float squared = V.LengthSquared();
    speed = squared > 1e-10f ? std::sqrt(squared) : 0.0f;
    // Left open at rest: both ratios 0 there.
    sideRatio = speed > 0.0f ? localVelocity.x / speed : 0.0f;
    climbRatio = speed > 0.0f ? localVelocity.y / speed : 0.0f;
    turnRates[0] = localAngularVelocity.x;
    turnRates[1] = localAngularVelocity.z;
    turnRates[2] = -localAngularVelocity.y;
}

void MPlaneDynamics::RefreshLocalValues() {
    localVelocity = PlaneToLocal(V, plane->matrix);
    localAngularVelocity = PlaneToLocal(Om, plane->matrix);
    RefreshRatios();
}

void MPlaneDynamics::RefreshWorldValues() {
    V = PlaneToWorld(localVelocity, plane->matrix);
    Om = PlaneToWorld(localAngularVelocity, plane->matrix);
    RefreshRatios();
}

void MPlaneDynamics::Reset() {
    if (!initialised) {
        V = Om = localVelocity = localAngularVelocity = worldAcceleration = localAcceleration = cVector3{};
        forwardAcceleration = previousForwardSpeed = 0.0f;
        initialised = true;
    }
    RefreshWorldValues();
    smoothedVelocity = V;
    motion->holdSpeed = cls ? 1.05f * cls->GetStallSpeed() : 0.0f;
}

void MPlaneDynamics::SetWorldVelocity(const cVector3& v) {
    V = v;
    Om = cVector3{};
    smoothedVelocity = v;
    RefreshLocalValues();
    forwardAcceleration = 0.0f;
    previousForwardSpeed = localVelocity.z;
}

void MPlaneDynamics::SetForwardSpeed(float s) {
    localVelocity = cVector3{0.0f, 0.0f, s};
    localAngularVelocity = cVector3{};
    RefreshWorldValues();
    smoothedVelocity = V;
    previousForwardSpeed = s;
}

void MPlaneDynamics::FillSync(MPlaneSyncState& out) const {
    out.worldVelocity = V;
    out.localVelocity = localVelocity;
    out.angularVelocity = Om;
    out.blendTime = motion->blendTime;
    out.wirePull = wirePull;
    out.blendDirection = motion->blendDirection;
    out.turboEngaged = turboEngaged;
    out.turboInput = turboInput;
    out.velocityIsLocal = false;
}

void MPlaneDynamics::ApplySync(const MPlaneSyncState& in) {
    V = in.velocityIsLocal ? PlaneToWorld(in.worldVelocity, plane->matrix) : in.worldVelocity;
    Om = in.angularVelocity;
    wirePull = in.wirePull;
    motion->SetBlend(in.blendDirection, in.blendTime);
    turboEngaged = in.turboEngaged;
    turboInput = in.turboInput;
    RefreshLocalValues();
}

void MPlaneDynamics::Save(cPropertySink& sink) const {
    sink.BeginTable("dynamics");
    WriteVector(sink, "V", V);
    WriteVector(sink, "Om", Om);
    sink.WriteField("Turbo", cTypedValue::Bool(turboInput));
    sink.EndTable();
}

void MPlaneDynamics::Load(const cScriptValue& block) {
    V = ReadVector(block, "V");
    Om = ReadVector(block, "Om");
    turboInput = block.Field("Turbo").ToBool();
    RefreshLocalValues();
    RefreshWorldValues();
}

float MPlaneDynamics::GetAirspeed() const {
    float airspeed = localVelocity.z;
    if (plane->hasParent) {
        const float along = cVector3::Dot(plane->parentVelocity, plane->matrix.Axis(2));
        airspeed += along * (along > 0.0f ? 0.1f : 0.8f);
    }
    return airspeed;
}

float MPlaneDynamics::GetControlEffect() const {
    if (!cls) return 0.0f;
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    const float a = LerpClamped(3.0f, 0.0f, 6.0f, 0.25f, plane->planeflown);
    const float e =
        LerpClamped(d.spd.controlRangeMin, 0.0f, d.spd.controlRangeMax, 1.0f, cls->StallRatio(GetAirspeed()));
    const float g = std::min(1.0f, e + 0.6f * motion->blendTime);
    const float c = std::max(a, g);
    float load = LerpClamped(0.0f, 1.0f, 0.8f, cls->bombControlLimit, plane->bombLoad);
    if (plane->turboEngaged) load *= cls->turboControlLimit;
    return c * c * load;
}

float MPlaneDynamics::DragRangeFactor(float r) const {
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    const float b = LerpClamped(d.spd.dragRangeMin, 0.0f, d.spd.dragRangeMax, 1.0f, r);
    return b == 0.0f ? 0.0f : std::pow(std::fabs(b), d.dragFuncPower);
}

void MPlaneDynamics::PushRotation(const cVector3& localAxis, const cVector3& worldTarget, float strength, float dt,
                                  float limit) {
    const cVector3 axis = PlaneToWorld(localAxis, plane->matrix);
    cVector3 u = PlaneCross(worldTarget, axis);
    if (u.Length() < 0.001f) u = plane->previousMatrix.Axis(0);
    u = PlaneNormalized(u);
    for (int c = 0; c < 3; ++c) {
        const float k = strength * At(u, c);
        float& om = At(Om, c);
        if ((k > 0.0f && k * limit > om) || (k < 0.0f && k * limit < om)) om += dt * k;
    }
}

void MPlaneDynamics::SetWirePull(float x) {
    wirePull = std::min(x, GetPlaneGlobals()->pilot.landing.maxWireRope);
}

void MPlaneDynamics::StartFalling(bool forced) {
    if (forced || plane->sessionMode == 0 || plane->sessionMode == 1) falling = true;
}

float MPlaneDynamics::PredictHeadingRate() const {
    if (!cls) return 0.0f;
    const float pitch = PlanePitch(plane->matrix);
    const float roll = PlaneRoll(plane->matrix);
    const float cp = std::cos(std::fabs(pitch));
    return std::sin(roll) * (plane->pitchInput * cls->pitchSpd + cls->turnRollSpd * cp +
                             cls->yawSpd * cls->slideRatio * cp * std::cos(roll)) +
           cls->yawSpd * std::cos(roll) * plane->yawInput;
}

void MPlaneDynamics::ControlAuthority(float& p, float& y, bool& inAir) const {
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    switch (mode) {
    case kModeAir:
        p = y = GetControlEffect();
        inAir = true;
        return;
    case kModeGround: {
        p = GetControlEffect();
        y = 1.0f;
        inAir = false;
        const float l1 = d.runwayYawTurnSpdLimit[0];
        const float l2 = d.runwayYawTurnSpdLimit[1];
        if (cls && speed < l1) {
            float f =
                cls->yawSpd > 0.0f ? std::max(cls->yawSpd * d.runwayYawTurnSpdMul, 0.87266463f / cls->yawSpd) : 0.0f;
            const bool large = cls->Kind() == VehicleKind::LevelBomber || cls->Kind() == VehicleKind::LargeReconPlane;
            if (large && plane->planelanded) f *= 0.5f;
            y = LerpClamped(l1, f, l2, 1.0f, speed);
            const float in = plane->pwrInput;
            y *= LerpClamped(LerpClamped(0.001f, 6.0f, 0.1f, 1.0f, in) / 3.6f, 0.0f,
                             LerpClamped(0.01f, 15.0f, 0.1f, 6.0f, in) / 3.6f, 1.0f, speed);
        }
        return;
    }
    case kModeWater: {
        const PlaneFlightTerms::sAuthority a = PlaneFlightTerms::WaterAuthority(d.water, plane->matrix.Axis(1).y, speed,
                                                                                plane->pwrInput, GetControlEffect());
        p = a.pitch;
        y = a.yaw;
        inAir = false;
        return;
    }
    default:
        p = y = 0.01f;
        inAir = false;
        return;
    }
}

void MPlaneDynamics::AngularStep(float dt) {
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    float p = 0.0f;
    float y = 0.0f;
    bool inAir = false;
    ControlAuthority(p, y, inAir);
    const float pitch = PlanePitch(plane->matrix);
    const float roll = PlaneRoll(plane->matrix);

    PlaneFlightTerms::sRollInputs rollInputs;
    rollInputs.rollSpd = cls->rollSpd;
    rollInputs.authority = p;
    rollInputs.roll = roll;
    rollInputs.control = plane->rollF + plane->extraRoll;
    rollInputs.onWater = plane->planestate == PlaneState::kWater;
    rollInputs.onGround = mode == kModeGround;
    rollInputs.dead = plane->dead;
    rollInputs.deadTime = plane->deadTime;
    rollInputs.spinning = plane->spinning;
    rollInputs.rightWingLost = plane->rightWingLost;
    float rollTarget = PlaneFlightTerms::RollTarget(d.deadMeat, rollInputs);

    float pitchTarget = cls->pitchSpd * p * plane->pitchF;
    if (plane->pitchF < 0.0f) pitchTarget *= cls->negativePitchRatio;
    float yawTarget = cls->yawSpd * plane->yawF * plane->yawBoost * y;
    if (inAir) {
        yawTarget -= std::sin(roll) * cls->slideRatio * cls->yawSpd * std::cos(pitch);
        rollTarget += cls->yawSpd * plane->yawF * plane->yawBoost * p * cls->yawRollRatio;
    }
    plane->yawBoost = PlaneFlightTerms::RelaxYawBoost(plane->yawBoost, dt);
    const float stall =
        LerpClamped(d.spd.stallRangeMin, 1.0f, d.spd.stallRangeMax, 0.0f, cls->StallRatio(GetAirspeed())) *
        LerpClamped(d.spd.stallOffPitch, 1.0f, d.spd.stallOnPitch, 0.0f, pitch);

    const float targets[3] = {pitchTarget, -yawTarget, rollTarget};
    const float accels[3] = {cls->pitchAccel * p, cls->yawAccel * y, cls->rollAccel * p};
    for (int axis = 0; axis < 3; ++axis) {
        float& omega = At(localAngularVelocity, axis);
        omega = PlaneFlightTerms::ChaseTurnRate(d.rotationFactors, axis, targets[axis], omega, accels[axis], inAir,
                                                stall, dt);
    }
    Om = PlaneToWorld(localAngularVelocity, plane->matrix);
}

void MPlaneDynamics::Step(float dt, float extra, float waterDepth, const cVector3& waterNormal) {
    if (!cls) return;
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    const sPlaneDynamicsTuning::sSpdMultipliers& spd = d.spd;
    MPlaneMotion& m = *motion;
    const cMatrix4& rotation = plane->matrix;

    // 1. Speed hold.
    if (plane->sessionMode == 2) m.blendTime = 0.0f;
    if (m.speedHoldTimer > 0.0f) m.speedHoldTimer -= dt;
    if (plane->planestate != PlaneState::kFlying) m.speedHoldTimer = -1.0f;

    // 2. Local values.
    RefreshLocalValues();
    // 3.
    AngularStep(dt);
    // 4.
    m.Begin(V, localVelocity);

    const float pitch = PlanePitch(rotation);
    const float worldHeight = rotation.Translation().y;
    bool forces = true;
    if (mode == kModeGround) {
        if (extra == 0.0f) {
            forces = false;
        } else {
            m.groundNormal = cVector3{0.0f, 1.0f, 0.0f};
            m.groundDepth = cls->wheelHeight - plane->heightAboveSurface;
        }
    }

    if (forces) {
        // 6.
        const float r = cls->StallRatio(GetAirspeed());
        // 7. Thrust.
        if (plane->pwrF > 0.01f) {
            float thrust = cls->accel * plane->pwrF;
            if (turboInput) thrust *= spd.turboMultiplier;
            if (turboEngaged) thrust *= cls->turboStrength;
            if (pitch < 0.0f)
                thrust *= 1.0f + (d.accelCheatFallMul - 1.0f) *
                                     std::sin(LerpClamped(d.accelCheatFallPitchRange[0], 0.0f,
                                                          d.accelCheatFallPitchRange[1], kHalfPi, -pitch));
            thrust = std::clamp(thrust, 0.0f, 100.0f);
            thrust *= plane->engineRpm * plane->thrustPowerupMul;
            m.force.z += thrust;
        }
        // 8. Lift cap: rolling out past the middle of a runway the lift may not exceed 3, so that a
        // plane landing long stays down; in the air the cap climbs back.
        const float pastEnd = plane->runwayOnShip ? 40.0f : 80.0f;
        if (plane->planestate == PlaneState::kRunway && plane->hasRunway && plane->runwayAlong > pastEnd) {
            liftCap = 3.0f;
        } else if (liftCap < 3.0f) {
            liftCap += dt;
        } else if (liftCap < 6.0f) {
            liftCap += 3.0f * dt;
        }
        // 9. Lift.
        const float a = std::fabs(localVelocity.z) < 0.1f ? 0.0f : -localVelocity.y / localVelocity.z;
        const float q = spd.levelFlight != 0.0f ? r / spd.levelFlight : 0.0f;
        const float s = q < 1.0f ? q * q : 1.0f;
        float lift = std::clamp((a + 1.0f) * s, -2.0f, 2.0f) * d.accelCheatMul;
        lift = std::min(lift, liftCap);
        m.force.y += lift * kG;
        // 10. Gravity.
        m.forceInput.y -= d.accelCheatMul * kG *
                          LerpClamped(0.0f, 1.0f, d.deadMeat.lostDragTime, d.deadMeat.extraGravityMul, plane->deadTime);
        if (falling) m.forceInput.y -= kG * LerpClamped(1.0f, 0.0f, 2.5f, 3.0f, plane->deadTime);
        // 11. Drag along the velocity.
        if (speed > 0.001f) {
            const cVector3 u = V * (1.0f / speed);
            const float fade = LerpClamped(
                -0.3f, LerpClamped(0.0f, 1.0f, d.deadMeat.lostDragTime, 0.0f, plane->deadTime), 0.1f, 1.0f, pitch);
            float drag = cls->DragForce(speed, plane->pwrInput, pitch, plane->airBrakeF, plane->pitchF) *
                         (plane->dead ? fade : 1.0f);
            if (localVelocity.z < 0.0f) drag *= 5.0f;
            m.dampingInput = m.dampingInput + u * drag;
            if (falling && plane->deadTime > 1.0f)
                m.damping.z -= std::min(1.0f, plane->deadTime - 1.0f) *
                               LerpClamped(-8.0f, 10.0f, -1.0f, 1.0f, worldHeight) * GetAirspeed();
        }
        // 12. Side and vertical damping.
        const float k = DragRangeFactor(r);
        m.damping.x += k * (-cls->xDrag * localVelocity.x);
        m.damping.y += k * (-cls->yDrag * localVelocity.y);
        const float yLimit = LerpClamped(0.5f, 1.0f, 20.0f, 100.0f, plane->planeflown);
        m.damping.y = std::clamp(m.damping.y, -yLimit, yLimit);

        if (mode == kModeGround) {
            // 13.
            const float brake = cls->wheelBrake * std::max(plane->airBrakeF, 0.6f - 26.0f * plane->pwrF);
            const sPilotTuning::sLanding& landing = GetPlaneGlobals()->pilot.landing;
            if (!plane->planelanded) {
                wirePull = 0.0f;
            } else if (wirePull > 0.1f) {
                // The wire holds a plane rolling along the runway (within 60 degrees of it) faster
                // than 25 km/h; a short carrier deck pulls harder.
                const cVector3 forward = rotation.Axis(2);
                const float heading = std::atan2(forward.x, forward.z);
                const float course = plane->hasRunway ? plane->runwayHeading : heading;
                const float horizontal =
                    std::sqrt(localVelocity.x * localVelocity.x + localVelocity.z * localVelocity.z);
                if (std::fabs(AngleDiff(heading, course)) < 1.0471976f && horizontal > 6.9444f) {
                    wirePull = std::min(wirePull + horizontal * dt * landing.wireRope, landing.maxWireRope);
                    if (plane->hasRunway) wirePull *= LerpClamped(160.0f, 1.4f, 250.0f, 1.0f, plane->runwayLength);
                } else {
                    wirePull = 0.0f;
                }
            }
            float n = std::clamp(forwardAcceleration, d.wheelFrictionAccel[0], d.wheelFrictionAccel[1]);
            if (plane->hasParent) {
                const float along = PlaneToLocal(plane->parentVelocity, rotation).z;
                n *= along < 0.0f ? LerpClamped(-5.5556f, 0.35f, 0.0f, 1.0f, along)
                                  : LerpClamped(1.3889f, 1.0f, 6.9444f, 1.3f, along);
            }
            const float fw = LerpClamped(cls->stallSpd * d.wheelFrictionSpeed[0], d.wheelFriction,
                                         cls->stallSpd * d.wheelFrictionSpeed[1], 0.0f, speed);
            m.friction.z += fw * n + brake;
            if (wirePull > 0.0f) m.damping.z -= wirePull;
            m.friction.x += std::fabs(2.0f * localVelocity.x);
        } else if (mode == kModeWater) {
            // 14.
            const float hullDepth = cls->floatOffset;
            const PlaneFlightTerms::sWaterLift floating =
                PlaneFlightTerms::WaterLift(d.water, waterDepth, hullDepth, V.y, extra, plane->deadTime);
            if (floating.buoyancy > 0.0f)
                m.forceInput = m.forceInput + waterNormal * (floating.buoyancy * d.accelCheatMul * kG);
            if (floating.brake > 0.0f)
                m.dampingInput = m.dampingInput + waterNormal * (floating.brake * d.accelCheatMul * kG);
            if (speed > 0.01f) {
                const cVector3 u = V * (1.0f / speed);
                const PlaneFlightTerms::sWaterDrag drag = PlaneFlightTerms::WaterDrag(
                    d.water, cls->waterDecel, cls->minWaterSpd != 0.0f, waterDepth, hullDepth, speed, localVelocity.x);
                if (drag.depthFactor > 0.0f) {
                    m.frictionInput = m.frictionInput + cVector3{u.x, 0.0f, u.z} * drag.along;
                    m.damping.x += drag.side;
                }
            }
        } else {
            // 15. Ceiling.
            const PlaneFlightTerms::sCeilingPush push =
                PlaneFlightTerms::CeilingPush(d.ceiling, d.ceilingForce, worldHeight, r);
            if (push.force < 0.0f) {
                m.forceInput.y += push.force;
                m.damping.z += push.brake;
            }
        }
    }

    // 16.
    m.landed = plane->planelanded;
    if (plane->planestate != PlaneState::kFlying) m.blendTime = 0.0f;
    m.Integrate(dt, rotation);
    // 17.
    localVelocity = m.velocity;
    V = m.worldVelocity;
    worldAcceleration = m.worldAcceleration;
    localAcceleration = m.acceleration;
    // 18.
    if (dt < 0.25f) {
        smoothedVelocity = (V * dt + smoothedVelocity * (0.25f - dt)) * 4.0f;
    } else {
        smoothedVelocity = V;
    }
    // 19.
    RefreshWorldValues();
    if (dt > 0.0f) {
        forwardAcceleration = (localVelocity.z - previousForwardSpeed) / dt;
    } else {
        forwardAcceleration = 0.0f;
        worldAcceleration = localAcceleration = cVector3{};
    }
    previousForwardSpeed = localVelocity.z;
}

void MPlaneDynamics::AirStep(float dt) {
    if (!cls) return;
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    mode = kModeAir;
    turboInput = plane->turboInput;
    turboEngaged = plane->turboEngaged;
    Step(dt, 0.0f, 0.0f, cVector3{0.0f, 1.0f, 0.0f});

    const float r = cls->StallRatio(GetAirspeed());
    const float pitch = PlanePitch(plane->matrix);
    const bool failing = plane->spinning || plane->rightWingLost || plane->leftWingLost;
    float h = 0.0f;
    if (r < d.spd.stallRangeMax || plane->dead) {
        h = LerpClamped(d.spd.stallRangeMin, 1.0f, d.spd.stallRangeMax, 0.0f, r);
        if (plane->dead) {
            const float t = failing ? d.deadMeat.spinStallMulTime : d.deadMeat.stallMulTime;
            const float mul = failing ? d.deadMeat.spinStallMul : d.deadMeat.stallMul;
            h = std::max(h, LerpClamped(0.0f, 0.0f, t, mul, plane->deadTime));
        }
    }
    stallFactor = h;
    if (h > 0.0f) {
        float on = d.spd.stallOnPitch;
        float off = d.spd.stallOffPitch;
        if (plane->dead) {
            on = failing ? d.deadMeat.spinStallMulOnPitch : d.deadMeat.stallMulOnPitch;
            off = failing ? d.deadMeat.spinStallMulOffPitch : d.deadMeat.stallMulOffPitch;
        }
        const float p = LerpClamped(on, 1.0f, off, 0.0f, pitch);
        const float e = std::clamp(plane->planeflown - 1.0f, 0.0f, 1.0f) * h * p;
        if (e > 0.0f) PushRotation({0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, e * cls->stallRotAccel, dt, 1.5f);
        if (plane->dead) Om = Om + deathSpin * dt;
    }
    if (falling) {
        const float s = std::sqrt(V.x * V.x + V.z * V.z);
        PushRotation({0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f},
                     PlaneFlightTerms::AirFallingPush(s, pitch, PlaneRoll(plane->matrix)), dt, 1000.0f);
    }
    uprightStrength = 0.0f;
    localAngularVelocity = PlaneToLocal(Om, plane->matrix);
}

bool MPlaneDynamics::GroundOrAirStep(float dt, bool noForces) {
    if (!plane->onRunway && plane->planestate != PlaneState::kRunwayOnPath) {
        AirStep(dt);
        return false;
    }
    if (!cls) return true;
    mode = kModeGround;
    turboInput = turboEngaged = false;
    Step(dt, noForces ? 0.0f : 1.0f, 0.0f, cVector3{0.0f, 1.0f, 0.0f});
    uprightTarget = cVector3{0.0f, std::cos(cls->groundPitch), std::sin(cls->groundPitch)};
    uprightStrength = PlaneDynamicsMirror().runwaySmoothStrength;
    return true;
}

float MPlaneDynamics::WaterStep(float dt, float waterFill) {
    if (!cls) return 0.0f;
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    mode = kModeWater;
    turboInput = turboEngaged = false;
    const MPlaneWaterQuery* water = plane->water;
    const cVector3 origin = plane->matrix.Translation();
    const float surface = water ? water->Height(origin.x, origin.z) : 0.0f;
    cVector3 normal = water ? water->Normal(origin.x, origin.z) : cVector3{0.0f, 1.0f, 0.0f};
    if (cls->minWaterSpd == 0.0f) {
        // A side riding higher on the water than the middle (a wing over a wave's crest) takes the
        // slope's pull towards that side out of the normal, so the wave does not push the plane
        // under its own raised wing.
        const float originAbove = origin.y - surface;
        for (const float side : {8.0f, -8.0f}) {
            const cVector3 point = origin + plane->matrix.Axis(0) * side;
            const float above = point.y - (water ? water->Height(point.x, point.z) : 0.0f);
            const float k = std::clamp(4.0f * (above - originAbove), 0.0f, 1.0f);
            if (!(k > 0.0f)) continue;
            const cVector3 e = PlaneNormalized(cVector3{point.x - origin.x, 0.0f, point.z - origin.z});
            const cVector3 horizontal{normal.x, 0.0f, normal.z};
            const float n = horizontal.Length();
            if (!(n > 0.0f)) continue;
            const float c = std::max(0.0f, cVector3::Dot(e, horizontal) / n);
            normal = normal - e * (k * c * n);
        }
    }
    const float depth = surface + cls->swimHeight - origin.y;
    normal = PlaneNormalized(normal);
    Step(dt, waterFill, depth, normal);

    const cVector3 attitude{0.0f, std::cos(cls->waterPitch), std::sin(cls->waterPitch)};
    const float s = PlaneFlightTerms::WaterRighting(d.water, depth, cls->floatOffset,
                                                    cVector3::Dot(PlaneToWorld(attitude, plane->matrix), normal));
    PushRotation(attitude, normal, s * cls->waterRotAccel, dt, 1000.0f);

    if (falling) {
        const float horizontal = std::sqrt(V.x * V.x + V.z * V.z);
        PushRotation(
            {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f},
            PlaneFlightTerms::WaterFallingPush(horizontal, PlanePitch(plane->matrix), PlaneRoll(plane->matrix)), dt,
            1000.0f);
    }
    uprightStrength = 0.0f;
    Om = PlaneFlightTerms::SlowWaterDamping(Om, localVelocity.z, cls->stallSpd, dt);
    localAngularVelocity = PlaneToLocal(Om, plane->matrix);
    return depth;
}

void MPlaneDynamics::IntegrateTransform(float dt) {
    cMatrix4 m = plane->previousMatrix;
    if (dt == 0.0f || !cls) {
        plane->matrix = m;
        return;
    }
    PlaneRotate(m, Om, dt);
    const float pitch = PlanePitch(m);
    const float roll = PlaneRoll(m);
    const float bank = -dt * LerpClamped(3.0f, 0.0f, 5.0f, 1.0f, previousForwardSpeed) * std::sin(roll) *
                       std::cos(pitch) * cls->turnRollSpd * plane->turnPowerupMul;
    // A positive turn about world up swings the nose from +z towards +x.
    PlaneRotate(m, cVector3{0.0f, -bank, 0.0f}, 1.0f);
    if (uprightStrength > 0.0f) {
        const cVector3 target = PlaneToWorld(uprightTarget, m);
        const float k = std::min(1.0f, dt * uprightStrength);
        m.SetAxis(1, m.Axis(1) + (cVector3{0.0f, 1.0f, 0.0f} - target) * k);
        PlaneOrthonormalize(m);
    }
    m.SetTranslation(m.Translation() + V * dt + plane->wanderVelocity * dt);
    // Runway contact: a plane on its wheels over a strip stands on them, never below: by its
    // height above the strip, which the step before measured, moved by this step's climb or sink.
    // A plane parented to its base moves in world axes from where the base carried it, so its
    // height above the deck is measured and kept the same way.
    if (mode == kModeGround && plane->onRunway) {
        const float above = plane->heightAboveSurface + (m.Translation().y - plane->previousMatrix.Translation().y);
        const float floor = cls->wheelHeight + 0.01f;
        if (above < floor) {
            m.SetTranslation(m.Translation() + cVector3{0.0f, floor - above, 0.0f});
            motion->TouchDeck();
        }
    }
    plane->matrix = m;
}

void MPlaneDynamics::IntegratePosition(float dt) {
    cMatrix4 m = plane->previousMatrix;
    if (dt != 0.0f) m.SetTranslation(m.Translation() + V * dt + plane->wanderVelocity * dt);
    plane->matrix = m;
}
