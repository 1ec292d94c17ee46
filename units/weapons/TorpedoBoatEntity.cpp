#include "units/weapons/TorpedoBoatEntity.h"

#include "units/GameUnit.h"
#include "units/classes/ShipClass.h"
#include "world/GameWorld.h"

void MTorpedoBoatEntity::Activate() {
    MShip::Activate();
    if (g_World && g_World->disableBoatFormations)
        if (MGameUnit* unit = GetCommandComponent(this))
            unit->PostPlayerCommandMask(unit->playerCommandMask & ~kFormationCommandBit);
    turbo = false;
    const auto* boatClass = dynamic_cast<const MTorpedoBoat*>(ShipClass());
    turboLeft = boatClass ? boatClass->turboTime : MTorpedoBoat::kDefaultTurboTime;
}
