#include "ai/ship/StopCommand.h"

#include "ai/ship/NavigatorCore.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "world/GameWorld.h"

#include <cmath>

const UnitOrderType* StopCommand::GetOrderType() const {
    return &g_orderKinds.stop;
}

void StopCommand::Update(float) {
    MShip* ship = core.ship;
    if (!ship) return;
    NavigatorSteering& steering = core.steering;
    if (g_World && g_World->IsInBorderZone(ship->GetWorldPosition())) {
        // Nobody stops in the border zone: the ship heads back into the playfield.
        steering.MoveTo({0.0f, 0.0f}, false, true);
        return;
    }
    steering.HoldCurrentHeading();
    if (stopping && std::fabs(steering.ship.forwardSpeed) < kStoppedSpeed) stopping = false;
    // While it still has way on it keeps clear of land and ships; stopped, only torpedoes move it.
    steering.landAvoidance = stopping;
    steering.shipAvoidanceClass = stopping ? NavigatorSteering::kAvoidEveryShip : NavigatorSteering::kNoShips;
    steering.torpedoEvasion = true;
}
