#pragma once
// The controls of a computer-flown plane for one decision: the command states its wishes (a
// heading, a bank, a climb angle, a speed or direct stick positions), the avoidance forbids
// control ranges, Output turns the wishes into control targets through four channels (speed,
// vertical, lateral, yaw), and BuildRecord moves each control towards its target at a limited rate
// into the plane's control record, which ApplyLimits then snaps out of the forbidden ranges.
#include "core/math/Vector3.h"
#include "units/air/bot/PilotAvoidance.h"

#include <cstdint>

class MPlane;
class SEntity;
struct PlaneNetControlRecord;
struct sPilotTuning;

// One control value on its way to a target.
struct ControlRamp {
    float current = 0.0f;
    float target = 0.0f;
    bool active = false;

    float Value() const { return active ? target : current; }
    void Set(float x) {
        target = x;
        active = true;
    }
    void Start(float x) {
        current = target = x;
        active = false;
    }
    // The value after dt at the rate: the target when it is that close, else the present value
    // moved by rate x dt towards it.
    float Step(float rate, float dt) const;
};

// What the control laws read of the plane and its class at one decision.
struct PilotFlightView {
    bool hasPlane = false;
    // In the air (state 7), and the time since the plane last changed flight state.
    bool flying = true;
    int32_t flightState = 7;
    float flightStateTime = 100.0f;
    // The present inputs.
    float yawInput = 0.0f;
    float pitchInput = 0.0f;
    float rollInput = 0.0f;
    float powerInput = 1.0f;
    float airBrakeInput = 0.0f;
    // Bank (left wing down positive), nose pitch and compass heading, radians.
    float roll = 0.0f;
    float pitch = 0.0f;
    float heading = 0.0f;
    // Speed, airspeed, the speed change over the last world step, the flight path's climb angle.
    float speed = 0.0f;
    float airspeed = 0.0f;
    float speedChange = 0.0f;
    float pathClimb = 0.0f;
    float controlAuthority = 1.0f;
    // The plane leads its squadron with at least one wingman in formation.
    bool leadsFormation = false;
    // A plane of type code 16 or 22.
    bool largePlane = false;
    bool playerFlown = false;
    bool leaderPlayerFlown = false;
    // In flight states 4 and 5 on a ship's deck: the ship's forward speed.
    bool onShipBase = false;
    float baseShipForwardSpeed = 0.0f;
    // Script control of the plane; 0 leaves a value to the pilot.
    float scriptGun = 0.0f;
    float scriptPower = 0.0f;
    float scriptYaw = 0.0f;
    float scriptPitch = 0.0f;
    float scriptRoll = 0.0f;
    float scriptBank = 0.0f;
    float scriptClimb = 0.0f;
    // The class's values.
    float rollSpd = 0.0f;
    float rollAccel = 0.0f;
    float turnRoll = 0.0f;
    float turnRollLeader = 0.0f;
    float turnRollSpd = 0.0f;
    float pitchSpd = 0.0f;
    float slideRatio = 0.0f;
    float yawSpd = 0.0f;
    float negativePitchRatio = 0.0f;
    float travelSpeed = 0.0f;
    // TravelSpeed x NewTravelSpeedMul.
    float newTravelSpeed = 0.0f;
    float minApproachSpeed = 0.0f;
    float maxSpd = 0.0f;
    float stallSpeed = 0.0f;
    // StallSpd x the "Dynamics" StallRangeMax.
    float upperStallSpeed = 0.0f;
    // The class's length: the terrain avoidance's measure of the plane.
    float size = 0.0f;
    float heightAboveGround = 1000.0f;
};

// A range of one control the terrain avoidance wants forbidden (see PilotControls::ForbidRange).
struct ForbidRequest {
    // The pitch set, else the yaw set.
    bool pitchSet = false;
    float low = 0.0f;
    float high = 0.0f;
    // The distances from the fan's start to where it enters the ground and where it leaves it,
    // and the fan's reach.
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // The bank measure: how far the plane is banked from level (pi/2 on its side).
    float severity = 0.0f;
};

// The view of the plane as it is now (its class and the global tuning included).
PilotFlightView CapturePilotFlightView(MPlane& plane);

class PilotControls {
public:
    // How much Output softens its errors: the step time and the heading, bank and pitch errors are
    // divided by it. 1 keeps every control law at full strength.
    static constexpr float kSofteningFactor = 1.0f;
    // How fast a control moves towards its target (full range per second).
    static constexpr float kControlRate = 4.0f;
    // The step time the terrain avoidance takes at the least (seconds).
    static constexpr float kStepTime = 0.12f;
    // Avoidance bits.
    static constexpr int32_t kAvoidTerrain = 1;
    static constexpr int32_t kAvoidVehicle = 2;
    static constexpr int32_t kAvoidGun = 4;

    PilotControls();

    // The view the laws read; the pilot refreshes it before each decision.
    PilotFlightView view;
    // "Pilot"."General"; null reads the defaults of an empty table.
    const sPilotTuning* tuning = nullptr;

    ControlLimitSet yawLimits;
    ControlLimitSet pitchLimits;
    ControlLimitSet rollLimits;
    float powerLimit = 1.0f;
    SEntity* ignoredVehicle = nullptr;
    float stepTime = kStepTime;
    int32_t activeAvoidance = 0;
    // 0 none, 1 an approach state, 2 the formation state drove the last think.
    uint8_t drivingState = 0;
    SEntity* followedLeader = nullptr;
    ControlRamp power;
    ControlRamp yaw;
    ControlRamp roll;
    ControlRamp pitch;
    ControlRamp airBrake;
    bool holdCurrent = false;
    float desiredSpeed = 0.0f;
    float climbMul = 1.0f;
    float desiredPitch = 0.0f;
    float desiredHeading = 0.0f;
    float desiredBank = 0.0f;
    float bankLimit = 20.0f;
    // 0 the roll stick as set, 1 hold desiredBank, 2 fly desiredHeading.
    int32_t lateralMode = 1;
    // 0 the pitch stick as set, 1 desiredPitch with the nose, 2 with the flight path.
    int32_t verticalMode = 2;
    // 0 the yaw stick as set, 1 a coordinating yaw.
    int32_t yawMode = 1;
    // 0 power and air brake as set, 1 hold desiredSpeed.
    int32_t speedMode = 1;
    bool gunFire = false;
    int32_t avoidFlags = 7;
    bool boost = false;
    bool turbo = false;
    float turnScale = 1.0f;
    // The load the terrain avoidance asks of a yawing turn (1 none); reset by each avoidance step.
    float loadRequest = 1.0f;

    // The start of each decision: every ramp at the plane's present input, no wish: wings level
    // on a level flight path at the new travel speed.
    void Reset();

    // --- Wishes ---
    void SetYaw(float x);
    void SetPitch(float x);
    void SetRoll(float x);
    void SetPower(float x);
    void SetAirBrake(float x);
    // Power v and air brake −v, each clamped to 0..1.
    void SetThrottle(float v);
    void FullPower() { SetThrottle(1.0f); }
    // The flight path at the angle above the horizon.
    void SetClimbAngle(float angle);
    // The nose at the angle above the horizon.
    void SetNosePitch(float angle);
    void SetHeading(float angle);
    void SetBank(float angle);
    void SetSpeed(float v, bool exact = false);
    void SetGunFire(bool on) { gunFire = on; }
    void SetTurbo(bool on) { turbo = on; }
    void SetBoost(bool on) { boost = on; }
    void SetIgnoredVehicle(SEntity* entity) { ignoredVehicle = entity; }
    // Reset, then every ramp held at the plane's present input: the plane keeps its sticks.
    void HoldCurrentInputs();
    bool IsAvoidingGuns() const { return (activeAvoidance & kAvoidGun) != 0; }
    bool IsAvoidingVehicles() const { return (activeAvoidance & kAvoidVehicle) != 0; }
    bool IsAvoidingTerrain() const { return (activeAvoidance & kAvoidTerrain) != 0; }

    // A climb towards the height: a climb rate of 0.3 per metre of the height still to go, at most
    // 15 m/s either way, as the flight path's angle at the speed.
    void ClimbTowards(float targetHeight, float height, float speed);

    float GetPitchWish() const;
    // The heading change a bank of that size brings (opposite in sign to the bank).
    float BankHeadingChange(float bank) const;
    float CurrentBankHeadingChange() const;
    float GetTargetHeading() const;

    // The channels: the wishes become control targets.
    void Output(float dt);
    // Each control moved towards its target at the rate, clamped to its range; the switches.
    void BuildRecord(PlaneNetControlRecord& record, float rate, float dt) const;
    // Snaps the record out of the forbidden ranges and applies the power limit.
    void ApplyLimits(PlaneNetControlRecord& record) const;

    // The start of each avoidance step: nothing forbidden, full power allowed.
    void ClearLimits();
    // Forbids the range, shrunk by the urgency of the bank (a plane near level wings has no yaw
    // urgency) and by how far off the ground contact lies; a pull-up that needs more speed than
    // the plane has cuts the power. True when a range was added.
    bool ForbidRange(const ForbidRequest& request);

private:
    const sPilotTuning& Tuning() const;
};
