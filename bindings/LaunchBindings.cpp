// Script functions of the units that ships and planes launch: a ship's catapult launch, and the
// kamikaze plane a decoy opened into.
#include "bindings/BindingFrame.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "units/GameUnit.h"
#include "units/Vehicle.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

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

// GetKamikazeByDummy(id): the first kamikaze plane of the world whose dummy id is the argument (the
// plane that the decoy of that id opened into); nothing when there is none.
SCRIPT_BINDING(GetKamikazeByDummy) {
    constexpr int32_t kKamikazeType = 23;
    const int32_t id = f.Integer(0);
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return 0;
    for (SEntity* entity : world->TypeList(kKamikazeType)) {
        const auto* plane = dynamic_cast<const MVehicle*>(entity);
        if (!plane || plane->dummyObjectId != id) continue;
        f.PushEntity(entity);
        return 1;
    }
    return 0;
}
