#pragma once
// The attack part of the rocket command: how far out the run starts, from how far the pilot fires
// and when it is too close, drawn once from the pilot's strike skill and scaled for a plane faster
// than the reference; the dive angle and the height the run starts at, drawn again for every
// approach; and, every step, where the aim point on the target is and how far away it lies, with
// the range check once a check interval.
#include "core/math/Vector3.h"
#include "units/air/bot/PilotTargetTracker.h"
#include "units/air/bot/PlaneRocketWeapon.h"

#include <cstdint>

class MPlane;
class SEntity;
struct PilotBotParams;

// The strike class of a target, which picks the pilot's firing distance: 0 for carriers and
// battleships, 1 for cruisers and cargo ships, 2 for other ships and anything that is not a ship.
int32_t GetStrikeTargetClass(const SEntity* target);

// The tuning of the attack that does not come from the pilot's skill.
struct RocketAttackParams {
    // "Strike" "AttackDist": the range check's distance.
    float attackDist = 1500.0f;
    // "Strike" "CruisingAlt": the approach altitude, and the attack altitude of a plane without
    // a squadron.
    float cruisingAlt = 600.0f;
    float fireAngle = 0.05f;
    float homingAngle = 0.1f;
    float repeatTime = 1.0f;
    float maxSpeed = 150.0f;
    // The class's "TravelSpeed": the approach flies at 0.8 to 1.1 times it.
    float travelSpeed = 100.0f;
    float climbAngle = 0.3f;
    float ceiling = 8000.0f;
    // max(class "MaxSpd" / "Strike" "ReferenceSpeed", 1).
    float speedScale = 1.0f;
    // Without a pilot's skill these stand for the drawn distances as they are.
    float goAwayDistance = 1200.0f;
    float maxFireDistance = 1000.0f;
    float minFireDistance = 300.0f;
};

class RocketAttackController {
public:
    // skill: the pilot's record (none: the params' distances are taken as they are and the dive
    // angle is not capped).
    RocketAttackController(MPlane* plane, SEntity* target, const RocketAttackParams& params,
                           const PilotBotParams* skill);

    // A new dive angle and start height on the line down to the target at that angle.
    void PlanAttack();
    // The aim point on the target, raised by the drop of the rocket before its motor fires.
    cVector3 GetTargetPosition() const;
    // Entering the approach: a new plan and approach speed, and the aim point picked again with
    // the pilot's strike precision and section weights.
    void BeginApproach();
    // Follows the target and measures the distances every step; the range check once a check
    // interval. reloading: the squadron is reloading (an engaged plane then stays engaged).
    void Update(float dt, SEntity* target, bool reloading);
    // From now on the launcher is the plane's own, looked up at every update: none once its last
    // rocket for the ground is gone. Without it the launcher stays whatever was given.
    void UsePlaneRockets();
    // The squadron's attack altitude; "CruisingAlt" without a squadron.
    float AttackAltitude() const;

    MPlane* plane;
    RocketAttackParams params;
    const PilotBotParams* skill;

    float attackAngle = 0.0f;
    float attackSlope = 0.0f;
    float approachDistance = 0.0f;
    float fireDistance = 0.0f;
    float tooCloseDistance = 0.0f;
    float startAltitude = 0.0f;
    float attackTimer = 3600.0f;
    float approachSpeed = 0.0f;
    bool inRange = false;
    float targetDistance = 0.0f;
    float horizontalDistance = 0.0f;
    PilotTargetTracker targetLock;
    float checkInterval = 1.0f;
    float checkTimer = 0.0f;
    // The launcher of the rocket the plane would fire next; none without rockets.
    RocketWeapon* currentRocket = nullptr;
    // The target position of the last update.
    cVector3 aimPoint;
    // The time of flight to the aim point, set while aiming.
    float flightTime = 0.0f;

private:
    PlaneRocketWeapon planeRockets{nullptr};
    bool usePlaneRockets = false;
};
