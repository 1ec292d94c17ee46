#pragma once
// The gun aim of a plane AI command: once per decision it looks for the best gun target ahead of
// the plane, leads it in two passes by the bullets' flight time, may turn the nose onto the lead
// point plus a slowly wandering aim error (when the command grants it a steering tolerance), and
// fires in bursts with pauses between them while the point lies in the firing window and no
// friendly plane is in the line of fire. Commands only grant permission each decision (a steering
// tolerance, a reference direction) or ask for free fire along the leader's course.
#include "core/math/Vector3.h"

#include <array>
#include <cmath>

class MPlane;
class PilotBotCmd;
class SEntity;
struct PilotBotParams;

// The aim error: a point wandering in the unit disc, kicked by a random velocity each step and
// kept out of the inner ring, scaled to radians (horizontally by 0.8).
class AimErrorWalk {
public:
    static constexpr float kMinAngle = 0.00001f;
    static constexpr float kMaxInnerRatio = 0.9f;
    // Horizontal errors are narrower than vertical ones.
    static constexpr float kHorizontalScale = 0.8f;

    AimErrorWalk() { Reset(); }

    // A new position on the disc's edge (right half) and a new velocity of the change speed.
    void Reset();
    void Step(float dt);
    // (horizontal, vertical) error in radians.
    const std::array<float, 2>& Output() const { return output; }

    float changeSpeed = 0.5f;
    float angle = 0.02f;
    float innerRatio = 0.0f;
    std::array<float, 2> position{};
    std::array<float, 2> velocity{};
    std::array<float, 2> output{};

private:
    void UpdateOutput();
};

class PilotGunAim {
public:
    static constexpr float kNoDistance = 999999.0f;
    static constexpr float kNoMuzzleSpeed = 3.4028235e38f;
    static constexpr float kSearchCone = 0.4f;
    static constexpr float kSearchRangeExtra = 650.0f;
    static constexpr float kMinFireCone = 0.08f;
    // With a target the don't-shoot radius shrinks by this much.
    static constexpr float kTargetRadiusDivisor = 1.8f;
    // A friendly plane in the line of fire: the nose goes up by this much error.
    static constexpr float kFriendPullUp = 0.25f;
    // The inputs that turn the error into a turn rate, and how early the damping holds them back.
    static constexpr float kSteerGain = 8.0f;
    static constexpr float kDampingLead = 0.35f;

    explicit PilotGunAim(PilotBotCmd* owner);

    // The aim error's change speed and radius (at least kMinAngle), its inner ring (as a ratio of
    // the radius, at most kMaxInnerRatio) and the radius round the gun axis that is not fired at;
    // the error walk starts afresh.
    void SetAimParameters(float changeSpeed, float angle, float innerAngle, float dontShootRadius);
    // Everything the pilot's skill record sets: the aim parameters, the fire cone, the shoot and
    // search ranges and the burst and pause lengths.
    void Configure(const PilotBotParams& params);
    // The direction the guns may aim round: the compass heading (from +z towards +x) and the pitch.
    void SetAimAngles(float heading, float pitch);
    // How far (radians) the guns may turn the nose off the aim direction to lay on a target: the
    // steering tolerance of the next update; 0 lets them only fire along it.
    void SetAimCone(float angle) { steeringTolerance = angle > 0.0f ? 1.0f - std::cos(angle) : 0.0f; }
    // The point the guns aim at while no gun target turns up (a command that asked for a good
    // target keeps aiming there).
    void SetAimPoint(const cVector3& point) { aimPoint = point; }

    // The per-decision update (see PilotGunAim.cpp).
    void ComputeLead(float dt);
    // Turns the nose by the angular error (horizontal, vertical): direct pitch and yaw inputs.
    void SteerTowards(const std::array<float, 2>& error, float dt);
    // Before the command's next update: the fire flag this aim set at its last update is taken
    // back, so that the command (or the next update) decides afresh.
    void ReleaseFire();

    // Requests of the command, consumed by one update (free fire persists and counts down).
    float steeringTolerance = 0.0f;
    cVector3 referenceDirection;
    float searchThreshold = -1.0f;
    float freeFireTime = 0.0f;

    // Set by the skill record.
    float searchCone = 0.0f;
    float searchRange = 0.0f;
    float shootRange = 0.0f;
    float fireCone = 0.0f;
    float dontShootRadius = 0.0f;
    std::array<float, 2> shootTime{};
    std::array<float, 2> shootDelayTime{};

    // Results of the last update.
    bool WantFire() const { return wantFire; }
    bool Steered() const { return steered; }
    SEntity* GunTarget() const { return gunTarget; }
    float AimDistance() const { return aimDistance; }
    const cVector3& AimPoint() const { return aimPoint; }
    bool BurstOn() const { return burstOn; }

    AimErrorWalk errorWalk;
    float burstTimer = 0.0f;

private:
    // The kept target's lead point: two passes of the bullets' flight time.
    cVector3 LeadPoint(MPlane& plane, SEntity& target) const;
    // The error multiplier of a fighter: against a player's plane it aims better than against the
    // computer's.
    float FighterErrorDivisor() const;
    void SetFireFlag();

    PilotBotCmd* owner;
    float aimDistance = kNoDistance;
    bool wantFire = false;
    bool steered = false;
    bool aimedLastStep = false;
    bool burstOn = false;
    bool firedFlag = false;
    std::array<float, 2> lastError{};
    cVector3 aimPoint;
    SEntity* gunTarget = nullptr;
};
