// Script functions that give a ship's navigator its orders.
#include "ai/NavigatorBot.h"
#include "ai/NavigatorSettings.h"
#include "bindings/BindingFrame.h"
#include "net/messages/EntityControlMsgs.h"
#include "physics/dynamics/Body.h"
#include "physics/shapes/Shape.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHull.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"

#include <algorithm>

namespace {

// Posts the ship of argument 0 the order, replacing its orders, on the target of argument 1 (none:
// the empty target), as a player's order goes: to every machine of a session.
int32_t PostShipOrder(cBindingFrame& f, UnitOrderType& order, bool withTarget) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    OrderTarget target;
    if (withTarget) f.Target(1, target);
    if (!ship || f.Failed()) return 0;
    MNetEntity::PostCommand(ship, &order, target, 1);
    return 0;
}

MNavigatorSettings* SettingsOf(cBindingFrame& f) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    return ship ? ship->navigatorSettings : nullptr;
}

MShipGameUnit* ShipCommandOf(cBindingFrame& f) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    return ship ? ship->gameUnit.get() : nullptr;
}

} // namespace

// The ship sails to the target (an entity, which it follows, or a point); the three names are one
// operation.
SCRIPT_BINDING(NavigatorMoveToPos) {
    return PostShipOrder(f, g_orderKinds.moveto, true);
}

SCRIPT_BINDING(NavigatorDirectMoveToRange) {
    return PostShipOrder(f, g_orderKinds.moveto, true);
}

SCRIPT_BINDING(NavigatorMoveToRange) {
    return PostShipOrder(f, g_orderKinds.moveto, true);
}

SCRIPT_BINDING(NavigatorAttackMove) {
    return PostShipOrder(f, g_orderKinds.attackmove, true);
}

SCRIPT_BINDING(NavigatorStop) {
    return PostShipOrder(f, g_orderKinds.stop, false);
}

SCRIPT_BINDING(NavigatorCruise) {
    return PostShipOrder(f, g_orderKinds.cruise, false);
}

SCRIPT_BINDING(NavigatorAllowMaxDepth) {
    if (MNavigatorSettings* settings = SettingsOf(f)) settings->allowMaxDepth = f.Bool(1);
    return 0;
}

// The settings keep the opposite: whether the ship keeps its distance.
SCRIPT_BINDING(NavigatorForceMoveCloseToTarget) {
    if (MNavigatorSettings* settings = SettingsOf(f)) settings->keepDistance = !f.Bool(1);
    return 0;
}

SCRIPT_BINDING(NavigatorSetAvoidShipCollision) {
    if (MShipGameUnit* unit = ShipCommandOf(f))
        unit->SetAvoidance(MShipGameUnit::kAttrShipCollisionAvoidance, f.Bool(1));
    return 0;
}

namespace {

// The hull's own shapes go back into their collision classes (the hull's flags and the ship's
// category); the new filter drops their contacts, which the next step finds afresh.
void ResetHullCollision(MShip& ship) {
    Dyn::Body* body = ship.hull ? ship.hull->GetBody() : nullptr;
    if (!body) return;
    for (Dyn::Shape* shape = body->GetShape(); shape; shape = shape->Next())
        if (shape->GetGroupBits() == MShipHull::kHullShapeKind) shape->AssignMask(HullCollisionFlags(ship));
}

} // namespace

// Switched off, the hull's shapes also take their collision classes afresh.
SCRIPT_BINDING(NavigatorSetAvoidLandCollision) {
    MShipGameUnit* unit = ShipCommandOf(f);
    if (!unit) return 0;
    const bool avoid = f.Bool(1);
    unit->SetAvoidance(MShipGameUnit::kAttrLandCollisionAvoidance, avoid);
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!avoid && ship) ResetHullCollision(*ship);
    return 0;
}

SCRIPT_BINDING(NavigatorSetTorpedoEvasion) {
    if (MShipGameUnit* unit = ShipCommandOf(f)) unit->SetAvoidance(MShipGameUnit::kAttrTorpedoAvoidance, f.Bool(1));
    return 0;
}

SCRIPT_BINDING(NavigatorEnable) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (ship && ship->navigator) ship->navigator->enabled = f.Bool(1);
    return 0;
}

// Every torpedo tube of the ship fires at once; a second argument true stops after the first.
SCRIPT_BINDING(NavigatorForceTorpedo) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    const bool firstOnly = f.Has(1) && f.Bool(1);
    for (SEntity* child = ship->firstChild; child; child = child->nextSibling) {
        MGun* gun = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
        if (!gun || gun->ClassFunction() != DeviceFunction::kTorpedo) continue;
        for (int32_t i = 0; i < gun->BarrelCount(); ++i)
            gun->SetReloadTime(i, 0.0f, false);
        gun->FireBarrel(true, gun->throwAzimuth, gun->throwRadius);
        if (firstOnly) break;
    }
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
    // A target that names no entity sends nothing.
    if (!path) return 0;
    // The message carries two bits of follow mode and four of start mode.
    MGameUnitMoveOnPathMsg message(path->Id(), std::clamp(followMode, 0, 3), std::clamp(startMode, 0, 15));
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
