// Script functions of the units that ships and planes launch: a ship's catapult launch.
#include "bindings/BindingFrame.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "units/GameUnit.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"

// ShipUseCatapult(ship[, heading]): asks the ship for a catapult launch; the host decides. Only a
// call of exactly two arguments whose second is a number gives a heading; any other call asks for
// heading 0.
SCRIPT_BINDING(ShipUseCatapult) {
    SEntity* ship = f.Entity(0);
    if (!ship) return 0;
    MVehicleUnitLaunchMsg message;
    message.entityId = static_cast<uint16_t>(ship->Id());
    message.value = f.Count() == 2 && f.At(1).IsNumber() ? f.Number(1) : 0.0f;
    // The request goes to the server; the host is its own, where (as in single play) the default
    // routing handles it here.
    MNetEntity::PostMessage(ship, message, IsSessionClient() ? MNetEntity::kDeliverToServer : 0);
    return 0;
}
