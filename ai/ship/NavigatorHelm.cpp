#include "ai/ship/NavigatorHelm.h"

#include "ai/ship/NavigatorSteering.h"
#include "units/Ship.h"
#include "units/ShipGlobals.h"
#include "units/naval/ShipGameUnit.h"

bool NavigatorHelm::AvoidsParty(int32_t party) const {
    const int32_t avoidanceClass = steering.shipAvoidanceClass;
    if (avoidanceClass < 0) return false;
    const MShipGameUnit* command = ship ? ship->gameUnit.get() : nullptr;
    if (command && !command->shipCollisionAvoidance) return false;
    if (!GetShipGlobals()->avoidAllShipCollision) return false;
    return party == kAnyParty || avoidanceClass == NavigatorSteering::kAvoidEveryShip || avoidanceClass == party;
}
