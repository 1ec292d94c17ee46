#include "ai/ship/CruiseCommand.h"

#include "ai/ship/NavigatorCore.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/naval/ShipGameUnit.h"

#include <algorithm>
#include <cmath>

const UnitOrderType* CruiseCommand::GetOrderType() const {
    return &g_orderKinds.cruise;
}

void CruiseCommand::Update(float) {
    MShip* ship = core.ship;
    MShipGameUnit* unit = ship ? ship->gameUnit.get() : nullptr;
    if (!unit) return;
    NavigatorSteering& steering = core.steering;
    if (ship->playerControl) {
        // The player steers: the bot passes the ship's own controls through and keeps them as the
        // cruise values, so that the ship holds them once the player lets go.
        steering.torpedoEvasion = false;
        steering.landAvoidance = false;
        steering.shipAvoidanceClass = NavigatorSteering::kNoShips;
        core.playerSteers = true;
        core.passThrough = true;
        capturedThrottle = kNotCaptured;
        capturedRudder = kNotCaptured;
        const float rudder = ship->helm.toTurn;
        const float throttle = std::clamp(ship->helm.thrust, -1.0f, 1.0f);
        steering.SetRudder(rudder);
        steering.SetThrottle(throttle);
        unit->SetCruise(rudder, ship->heading, throttle);
        return;
    }
    const float e = unit->CruiseThrust();
    steering.torpedoEvasion = true;
    steering.shipAvoidanceClass = NavigatorSteering::kAvoidEveryShip;
    steering.landAvoidance = true;
    if (!unit->CruiseIsHeading())
        steering.SetRudder(unit->CruiseSteerOrHeading());
    else if (std::fabs(e) > 0.05f || std::fabs(steering.ship.forwardSpeed) > 1.0f)
        steering.HoldHeading(unit->CruiseSteerOrHeading());
    else
        steering.SetRudder(0.0f);
    steering.SetThrottle(e);
}
