// Script functions that give a ship's navigator its orders.
#include "bindings/BindingFrame.h"
#include "net/messages/EntityControlMsgs.h"
#include "units/Ship.h"
#include "units/ShipGlobals.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"

#include <algorithm>

// The ship sails to the target (an entity, which it follows, or a point) and reports the order done
// there.
SCRIPT_BINDING(NavigatorMoveToPos) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship || !ship->gameUnit) return 0;
    OrderTarget target;
    f.Target(1, target);
    if (f.Failed()) return 0;
    ship->gameUnit->SetCommand(&g_orderKinds.moveto, target);
    return 0;
}

SCRIPT_BINDING(NavigatorMoveOnPath) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    const MShipClass* cls = ship->ShipClass();
    float speed = cls ? cls->maxSpeed : 0.0f;
    int32_t followMode = 1;
    int32_t startMode = 5;
    if (f.Count() >= 3) followMode = f.Integer(2);
    if (f.Count() >= 4) startMode = f.Integer(3);
    if (f.Count() >= 5) speed = f.Number(4);
    OrderTarget target;
    f.Target(1, target);
    if (f.Failed()) return 0;
    SEntity* path = target.GetEntity();
    // The message carries two bits of follow mode and four of start mode.
    MGameUnitMoveOnPathMsg message(path ? path->Id() : 0, std::clamp(followMode, 0, 3), std::clamp(startMode, 0, 15));
    message.entityId = ship->Id();
    MNetEntity::PostMessage(ship, message, 0);
    if (MNavigatorSettings* settings = ship->navigatorSettings) {
        settings->pathSpeed = std::max(speed, 0.0f);
        settings->pathSpeedTime = g_World ? g_World->WorldTime() : 0.0f;
    }
    return 0;
}

// While set, the ship navigators steer clear of every other ship.
SCRIPT_BINDING(NavigatorSetAvoidAllShipCollision) {
    GetShipGlobals()->avoidAllShipCollision = f.Bool(0);
    return 0;
}
