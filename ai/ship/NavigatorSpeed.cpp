#include "ai/ship/NavigatorSpeed.h"

#include "ai/ship/NavigatorCore.h"
#include "core/math/Scalar.h"
#include "units/Formation.h"
#include "units/Ship.h"
#include "units/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"

#include <algorithm>
#include <cmath>

void NavigatorSpeed::Update(float dt, const NavigatorSteering::Output& out) {
    MShip* ship = core.ship;
    if (!ship) return;
    NavigatorHelm& helm = core.helm;
    NavigatorSteering& steering = core.steering;
    speedCap = 1.0f;
    if (!core.ignoreSpeedFactor) helm.speedMultiplier = std::min(helm.speedMultiplier, core.speedFactor);
    if (ship->formation && IsFormationLeader(ship)) {
        // The leader runs no faster than its slowest ship.
        float slowest = ship->GetMaxSpeed();
        for (int32_t i = 0; i < ship->formation->Count(); ++i)
            if (const auto* member = dynamic_cast<const MShip*>(ship->formation->Unit(i)))
                slowest = std::min(slowest, member->GetMaxSpeed());
        if (ship->GetMaxSpeed() > 0.0f)
            helm.speedMultiplier = std::min(helm.speedMultiplier, slowest / ship->GetMaxSpeed());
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
    const NavigatorThrust::Output result = thrust.Update(
        dt, in, AutoThrustTuning::FromValues(GetShipGlobals()->navigator.autoThrust), &steering.speedVotes);
    ship->SetAiThrust(result.thrust);
    // A heading goal reaches the rudder through the helm record; a rudder goal directly.
    if (in.directRudder) ship->SetAiToTurn(result.rudder);
}
