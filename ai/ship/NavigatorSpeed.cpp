#include "ai/ship/NavigatorSpeed.h"

#include "ai/ship/NavigatorCore.h"
#include "core/math/Scalar.h"
#include "units/Formation.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"

#include <algorithm>
#include <cmath>

namespace {

// The follower's allowance above the formation's speed (m/s).
constexpr float kFollowerSpeedAllowance = 6.7042103f;

float TurnReference(const MShip& ship) {
    const MShipClass* cls = ship.ShipClass();
    return cls ? cls->GetTurnRadius() : 0.0f;
}

} // namespace

NavigatorSpeed::Caps NavigatorSpeed::LeaderCaps(float multiplier, float formationSpeed, float slowestMember,
                                                float maxSpeed, float ownTurn, float largestOtherTurn) {
    Caps caps;
    const float f = std::min(formationSpeed, slowestMember);
    caps.multiplier = maxSpeed > 0.0f ? std::min(multiplier, f / maxSpeed) : multiplier;
    caps.cap = std::clamp(ownTurn / (1.2f * std::max(largestOtherTurn, 100.0f)), 0.75f, 1.0f);
    return caps;
}

NavigatorSpeed::Caps NavigatorSpeed::FollowerCaps(float multiplier, float formationSpeed, float maxSpeed, float ownTurn,
                                                  float largestMemberTurn) {
    Caps caps;
    const float f =
        maxSpeed > 0.0f ? std::clamp((formationSpeed + kFollowerSpeedAllowance) / maxSpeed, 1.0f, 1.25f) : 1.0f;
    caps.multiplier = std::min(multiplier, f);
    const float wider = ownTurn > 0.0f ? 1.25f * largestMemberTurn / ownTurn : 1.25f;
    caps.cap = std::clamp(std::min(wider, ownTurn / 200.0f), 1.0f, 1.25f);
    return caps;
}

void NavigatorSpeed::Update(float dt, const NavigatorSteering::Output& out) {
    MShip* ship = core.ship;
    if (!ship) return;
    NavigatorHelm& helm = core.helm;
    NavigatorSteering& steering = core.steering;
    speedCap = 1.0f;
    if (!core.ignoreSpeedFactor) helm.speedMultiplier = std::min(helm.speedMultiplier, core.speedFactor);
    if (MFormation* formation = ship->formation; formation && (IsFormationLeader(ship) || IsFormationFollower(ship))) {
        float slowest = ship->GetMaxSpeed();
        float largestOther = 0.0f;
        float largest = 0.0f;
        for (int32_t i = 0; i < formation->Count(); ++i) {
            const auto* member = dynamic_cast<const MShip*>(formation->Unit(i));
            if (!member || !member->CheckStateFlags()) continue;
            slowest = std::min(slowest, member->GetMaxSpeed());
            largest = std::max(largest, TurnReference(*member));
            if (member != ship) largestOther = std::max(largestOther, TurnReference(*member));
        }
        Caps caps;
        if (IsFormationLeader(ship)) {
            caps = LeaderCaps(helm.speedMultiplier, formation->GetMaxSpeed(), slowest, ship->GetMaxSpeed(),
                              TurnReference(*ship), largestOther);
        } else {
            // The limit "follow" set for the slot, else the formation's own speed.
            const float formationSpeed =
                core.formationSpeedLimit >= 0.0f ? core.formationSpeedLimit : formation->GetMaxSpeed();
            caps =
                FollowerCaps(helm.speedMultiplier, formationSpeed, ship->GetMaxSpeed(), TurnReference(*ship), largest);
        }
        helm.speedMultiplier = caps.multiplier;
        speedCap = caps.cap;
    }

    NavigatorThrust::Input in;
    const NavigatorGoal& goal = steering.goal;
    in.travelMode = helm.travelMode;
    in.goalActive = goal.active;
    in.directRudder = goal.mode == NavigatorGoal::kRudder;
    in.goalThrottle = out.throttle;
    in.goalRudder = goal.rudder;
    const float bow = helm.travelMode == NavigatorHelm::kAstern ? AngleSum(ship->heading, kPi) : ship->heading;
    in.headingError = AngleDiff(helm.desiredHeading, bow);
    in.forwardSpeed = steering.ship.forwardSpeed;
    in.clearance = helm.clearance;
    in.blockedLevel = helm.blockedLevel;
    const MShipClass* cls = ship->ShipClass();
    in.beam = cls && cls->width > 0.0f ? cls->width : 10.0f;
    in.speedMultiplier = helm.speedMultiplier;
    in.speedCap = speedCap;
    in.helmHold = steering.helmHold;
    in.currentThrust = ship->helm.Written().thrust;
    in.currentRudder = ship->helm.Written().toTurn;
    if (MShipGameUnit* unit = ship->gameUnit.get();
        unit && unit->NavigatorSettings().HasSpeedLimit() && steering.ship.maxSpeed > 0.0f)
        in.speedLimitRatio = unit->NavigatorSettings().speedLimit / steering.ship.maxSpeed;
    in.noObstacleEdge = helm.obstacleDistance < 0.0f;
    // The feelers are the sectors: six ahead and six astern, from hard to port to hard to starboard.
    NavigatorThrust::SectorTable sectors;
    for (size_t i = 0; i < sectors.size(); ++i) {
        const Feeler& feeler = steering.feelers.feelers[i];
        NavigatorThrust::Sector& sector = sectors[i];
        sector.blocked = feeler.hit;
        sector.heading = feeler.escapeHeading;
        const MShip* other = feeler.hit && feeler.blocker ? feeler.blocker->Other() : nullptr;
        if (other && other->CheckStateFlags()) {
            sector.obstacle = other;
            sector.obstacleSpeed = std::fabs(other->GetForwardSpeed());
        }
    }
    in.sectors = &sectors;
    in.travelHeading = bow;
    const NavigatorThrust::Output result = thrust.Update(
        dt, in, AutoThrustTuning::FromValues(GetShipGlobals()->navigator.autoThrust), &steering.speedVotes);
    ship->SetAiThrust(result.thrust);
    // A blocked sector or a stuck ship holds the helm's direction for a few frames; a back-off
    // started or ended waits a whole period for the next way-clear check.
    helm.holdCounter = std::max(helm.holdCounter, result.hold);
    helm.thrustReversing = thrust.reversing;
    if (result.flipped) helm.wayClearCountdown = GetShipGlobals()->shipAvoidance.nearbyShipWayClearCheckTime;
    // The evasion values make the hull react harder for a while: the first is the time of its turn
    // boost, the second that of its stop boost; the ship's step lets both run out.
    ship->turnBoostTime = std::max(ship->turnBoostTime, result.evasion1);
    ship->stopBoostTime = std::max(ship->stopBoostTime, result.evasion2);
    // A heading goal reaches the rudder through the helm record; a rudder goal directly.
    if (in.directRudder) ship->SetAiToTurn(result.rudder);
}
