#include "ai/ship/NavigatorThrust.h"

#include "ai/ship/SpeedVotes.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"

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

float NavigatorThrust::RateLimited(float current, float wanted, float dt) {
    const float step = kRate * dt;
    return std::clamp(wanted, current - step, current + step);
}

int32_t NavigatorThrust::RudderSector(float rudder, bool movingAhead) {
    const int32_t sector = rudder > 0.65f ? 0 : rudder > 0.25f ? 1 : rudder > -0.25f ? 2 : rudder > -0.65f ? 3 : 4;
    return movingAhead ? sector : 4 - sector;
}

bool NavigatorThrust::CheckSectors(const Input& in, const AutoThrustTuning& tuning, SpeedVotes* votes, bool movingAhead,
                                   bool movingAstern, float& thrust, float& rudder, Output& out) {
    const SectorTable& sectors = *in.sectors;
    const bool astern = in.travelMode == kAstern;
    // The astern feelers while the ship goes astern, or means to (astern without backing off).
    const size_t row = !movingAhead || (movingAstern && astern && !reversing) ? 6 : 0;
    const auto choose = [votes](float& value, float low, float high) {
        if (votes)
            votes->ChooseNear(value, low, high);
        else
            value = std::clamp(value, low, high);
    };
    const int32_t sector = RudderSector(rudder, movingAhead);
    const Sector& first = sectors[row + static_cast<size_t>(sector)];
    const Sector& second = sectors[row + static_cast<size_t>(sector) + 1];
    if (first.blocked || second.blocked) {
        out.hold = std::max(out.hold, 3);
        out.evasion1 = std::max(out.evasion1, 1.5f);
        out.evasion2 = std::max(out.evasion2, 1.5f);
        const int32_t index = first.blocked ? sector : sector + 1;
        const Sector& blocked = first.blocked ? first : second;
        const float error = AngleDiff(blocked.heading, in.travelHeading);
        rudder = RudderCurve(error);
        if (in.travelMode != kStop) {
            if (blocked.obstacle &&
                (blocked.obstacle != lastObstacle || index != lastObstacleSector || blocked.fastTraffic)) {
                stuckTimer = 1.0f;
                if (blocked.obstacleSpeed < 2.0f) stuckAccumulator += 2.0f - blocked.obstacleSpeed;
            }
            if (stuckTimer > 0.0f) {
                choose(thrust, -1.0f, 0.0f);
            } else {
                const float j = AutoThrust(tuning, error, 1.0f, 1.0f, in.currentThrust, astern, in.speedLimitRatio);
                if (j < 0.0f)
                    choose(thrust, j, 0.5f);
                else
                    choose(thrust, -0.5f, j);
            }
        } else if (movingAhead && !movingAstern) {
            thrust = std::clamp(thrust, -1.0f, 0.0f);
        } else if (movingAstern && !movingAhead) {
            thrust = std::clamp(thrust, 0.0f, 1.0f);
        }
        lastObstacle = blocked.obstacle;
        lastObstacleSector = blocked.obstacle ? index : -1;
    } else {
        lastObstacle = nullptr;
        lastObstacleSector = -1;
    }
    for (size_t i = 1; i <= 4; ++i)
        if (!sectors[row + i].blocked) return false;
    // The way is shut: no thrust into it.
    out.evasion2 = std::max(out.evasion2, 1.5f);
    if (row == 6 ? thrust < 0.0f : thrust > 0.0f) thrust = 0.0f;
    return row == 6 ? movingAstern && !movingAhead : movingAhead && !movingAstern;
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
    const bool intoShutWay =
        in.sectors && CheckSectors(in, tuning, votes, movingAhead, movingAstern, thrust, rudder, out);

    // Backing off: a way-clear report of a blocked turn, or a ship stuck on an obstacle that has
    // lost its way, turns the engine round for a while.
    if (in.travelMode != kStop && (stuckTimer < 0.0f || stuckAccumulator > kStuckLimit)) {
        const bool inTravel = astern ? movingAstern : movingAhead;
        bool backOff = inTravel && stuckAccumulator >= kStuckLimit && std::fabs(v) < kMovingSpeed;
        // A shut way the ship still moves towards.
        if (intoShutWay) backOff = true;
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
                    out.flipped = true;
                }
            } else {
                if (thrust < 0.0f) thrust = 0.0f;
                if (v > -kMovingSpeed && reversingHold < 0.0f) {
                    reversing = true;
                    stuckAccumulator = 0.0f;
                    reversingHold = 1.0f;
                    out.flipped = true;
                }
            }
        }
    }
    if (std::fabs(thrust) < 0.05f && std::fabs(v) < 1.0f) rudder = 0.0f;
    out.rudder = RateLimited(in.currentRudder, rudder, dt);
    out.thrust = RateLimited(in.currentThrust, thrust, dt);
    return out;
}
