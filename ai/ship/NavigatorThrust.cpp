#include "ai/ship/NavigatorThrust.h"

#include "ai/ship/SpeedVotes.h"
#include "core/helpers/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegrees = 57.29578f;
// The danger band inside which the level simply follows.
constexpr float kDangerBand = 0.05f;
// Below this forward speed (m/s) a ship counts as stopped for the direction tests.
constexpr float kMovingSpeed = 0.4f;
// An accumulator above this asks for a back-off.
constexpr float kStuckLimit = 10.0f;

float Approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

float Slew(float from, float to, float step) {
    return std::clamp(to, from - step, from + step);
}

} // namespace

AutoThrustTuning AutoThrustTuning::FromValues(const std::array<float, 11>& v) {
    AutoThrustTuning t;
    t.hdgDiffMinSlow = v[2];
    t.hdgDiffMaxSlow = v[3];
    t.thrustMinSlow = v[4];
    t.hdgDiffMinFast = v[7];
    t.hdgDiffMaxFast = v[8];
    t.thrustMinFast = v[9];
    t.hdgDiffDangerMul = v[10];
    return t;
}

float NavigatorThrust::RudderCurve(float headingError) {
    return std::clamp(-headingError / 0.35f, -1.0f, 1.0f);
}

float NavigatorThrust::AutoThrust(const AutoThrustTuning& tuning, float headingError, float danger, float limit,
                                  float currentThrust, bool astern, float speedLimitRatio) {
    // Danger makes every heading error count for more; the tuning gives the errors in degrees.
    const float e = std::fabs(headingError) * LerpClamped(0.0f, 1.0f, 1.0f, tuning.hdgDiffDangerMul, danger) * kDegrees;
    const float slow = LerpClamped(tuning.hdgDiffMinSlow, 1.0f, tuning.hdgDiffMaxSlow, 0.0f, e);
    const float fast = LerpClamped(tuning.hdgDiffMinFast, 1.0f, tuning.hdgDiffMaxFast, 0.0f, e);
    const float lo = LerpClamped(1.0f, limit, 0.0f, tuning.thrustMinSlow, slow);
    const float hi = LerpClamped(1.0f, limit, 0.0f, tuning.thrustMinFast, fast);
    const float t = std::fabs(currentThrust);
    float result = t < lo ? lo : t > hi ? hi : t;
    if (speedLimitRatio >= 0.0f) result = std::min(result, speedLimitRatio);
    return astern ? std::max(-result, kAsternFloor) : result;
}

void NavigatorThrust::SmoothDanger(float dt, float x) {
    if (x > dangerLevel + kDangerBand) {
        riseTimer = std::min(riseTimer + 2.0f * dt, 1.0f);
        fallTimer = std::max(fallTimer - dt, 0.0f);
        if (riseTimer >= 1.0f) dangerLevel = Approach(dangerLevel, x, 2.0f * dt);
    } else if (x < dangerLevel - kDangerBand) {
        fallTimer = std::min(fallTimer + dt, 1.0f);
        riseTimer = std::max(riseTimer - dt, 0.0f);
        if (fallTimer >= 1.0f) dangerLevel = Approach(dangerLevel, x, dt);
    } else {
        dangerLevel = Approach(dangerLevel, x, 2.0f * dt);
        riseTimer = std::max(riseTimer - dt, 0.0f);
        fallTimer = std::max(fallTimer - dt, 0.0f);
    }
}

NavigatorThrust::Output NavigatorThrust::Update(float dt, const Input& in, const AutoThrustTuning& tuning,
                                                SpeedVotes* votes) {
    Output out;
    out.thrust = in.currentThrust;
    out.rudder = in.currentRudder;
    if (stuckTimer >= 0.0f) {
        stuckTimer -= dt;
        out.hold = 3;
        if (stuckTimer < 0.0f) {
            stuckTimer = -1.0f;
            stuckAccumulator = 0.0f;
        }
    }
    if (reversingHold >= 0.0f) reversingHold -= dt;
    if (in.helmHold) return out;

    const float v = in.forwardSpeed;
    const bool movingAhead = v > -kMovingSpeed;
    const bool movingAstern = v < kMovingSpeed;
    const bool astern = in.travelMode == kAstern;

    SmoothDanger(dt, LerpClamped(1.0f, 1.0f, 4.0f, 0.0f, in.beam > 0.0f ? in.clearance / in.beam : 4.0f));
    if (dangerLevel > 0.01f) out.evasion1 = std::min(2.0f * dangerLevel, 1.5f);

    float thrust = in.goalThrottle;
    if (in.travelMode == kStop) {
        thrust = 0.0f;
    } else if (in.goalActive) {
        const float limit = std::max(1.0f, in.speedMultiplier);
        thrust = AutoThrust(tuning, in.headingError, dangerLevel, limit, in.currentThrust, astern, in.speedLimitRatio);
        // Moving against the direction the ship is backing off in: no more than the multiplier.
        if ((reversing && movingAhead && !movingAstern) || (!reversing && movingAstern && !movingAhead))
            thrust = std::clamp(thrust, -in.speedMultiplier, in.speedMultiplier);
    }
    if (votes && !votes->IsEmpty()) votes->ChooseNear(thrust, -1.5f, 1.5f);

    float rudder = in.directRudder ? in.goalRudder : RudderCurve(in.headingError);
    const bool withTravel = in.travelMode == kStop || (astern ? movingAstern : movingAhead);
    if (withTravel && reversing == astern && in.noObstacleEdge) rudder = std::clamp(rudder, -in.speedCap, in.speedCap);

    // Backing off: a way-clear report of a blocked turn, or a ship stuck on an obstacle that has
    // lost its way, turns the engine round for a while.
    if (in.travelMode != kStop && (stuckTimer < 0.0f || stuckAccumulator > kStuckLimit)) {
        const bool inTravel = astern ? movingAstern : movingAhead;
        bool backOff = inTravel && stuckAccumulator >= kStuckLimit && std::fabs(v) < kMovingSpeed;
        if (in.blockedLevel == 1 || in.blockedLevel == 3 || stuckAccumulator > kStuckLimit) {
            backOff = true;
            out.evasion1 = std::max(out.evasion1, 0.5f);
        }
        if (backOff) {
            out.evasion2 = std::max(out.evasion2, 0.5f);
            if (reversing) {
                if (thrust > 0.0f) thrust = 0.0f;
                if (v < kMovingSpeed && reversingHold < 0.0f) {
                    reversing = false;
                    stuckAccumulator = 0.0f;
                    reversingHold = 1.0f;
                }
            } else {
                if (thrust < 0.0f) thrust = 0.0f;
                if (v > -kMovingSpeed && reversingHold < 0.0f) {
                    reversing = true;
                    stuckAccumulator = 0.0f;
                    reversingHold = 1.0f;
                }
            }
        }
    }
    if (std::fabs(thrust) < 0.05f && std::fabs(v) < 1.0f) rudder = 0.0f;
    out.rudder = Slew(in.currentRudder, rudder, kRate * dt);
    out.thrust = Slew(in.currentThrust, thrust, kRate * dt);
    return out;
}
