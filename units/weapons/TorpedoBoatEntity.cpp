#include "units/weapons/TorpedoBoatEntity.h"

#include "units/GameUnit.h"
#include "units/classes/ShipClass.h"
#include "world/GameWorld.h"

#include <algorithm>

void MTorpedoBoatEntity::Activate() {
    MShip::Activate();
    if (g_World && g_World->disableBoatFormations)
        if (MGameUnit* unit = GetCommandComponent(this))
            unit->PostPlayerCommandMask(unit->playerCommandMask & ~kFormationCommandBit);
    turbo = false;
    const auto* boatClass = dynamic_cast<const MTorpedoBoat*>(ShipClass());
    turboLeft = boatClass ? boatClass->turboTime : MTorpedoBoat::kDefaultTurboTime;
}

float MTorpedoBoatEntity::BoostSpeedOrder(float speedOrder, float dt) {
    const auto* boatClass = dynamic_cast<const MTorpedoBoat*>(ShipClass());
    const float time = boatClass ? boatClass->turboTime : MTorpedoBoat::kDefaultTurboTime;
    const float strength = boatClass ? boatClass->turboStrength : MTorpedoBoat::kDefaultTurboStrength;
    const float recharge = boatClass ? boatClass->turboRechargeTime : MTorpedoBoat::kDefaultTurboRechargeTime;
    // A sunk boat's helm may still hold the request: nothing drives it.
    turbo = helm.boostRequest && !deadMeat;
    if (!turbo) {
        turboLeft = recharge > 0.0f ? std::min(time, turboLeft + dt * time / recharge) : time;
        return speedOrder;
    }
    // Spent, the turbo neither burns nor recharges while it is asked for.
    if (!(turboLeft > 0.0f)) return speedOrder;
    turboLeft -= dt;
    return GetMaxSpeed() * strength;
}
