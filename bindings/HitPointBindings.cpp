// Script functions that set and restore units' hit points, and the weapon rules and scenario
// hacks a mission switches for the whole game.
#include "bindings/BindingFrame.h"
#include "net/messages/ShipMsgs.h"
#include "units/Fragile.h"
#include "units/GameUnit.h"
#include "units/PlaneSquadron.h"
#include "units/Ship.h"
#include "units/Vehicle.h"
#include "units/devices/Device.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"

namespace {

constexpr int32_t kDeviceType = 30;

// The clamped setter; a change is heard like any other damage or repair ("hpEvent").
void SetHitPoints(MFragile& unit, float value) {
    const float old = unit.hp;
    unit.SetHP(value);
    if (unit.hp == old) return;
    if (WarningManager* warnings = WarningManager::Instance())
        warnings->OnHpEvent(&unit, static_cast<uint16_t>(unit.Id()), old > unit.hp ? "damage" : "repair",
                            unit.maxHP > 0.0f ? old / unit.maxHP : 0.0f, unit.GetHPRatio());
}

// Full hit points; a ship also gets its engine, steering and water back.
void RepairFully(SEntity* entity) {
    if (MShip* ship = MShip::FromEntity(entity)) {
        ship->RepairAll();
        ship->damageControl.ClearAll();
        return;
    }
    if (auto* unit = dynamic_cast<MFragile*>(entity)) unit->RestoreHP();
}

} // namespace

SCRIPT_BINDING(SetHP) {
    if (auto* unit = dynamic_cast<MFragile*>(f.Entity(0))) SetHitPoints(*unit, f.Number(1));
    return 0;
}

// The maximum first, so that the points are not clamped below the new value.
SCRIPT_BINDING(OverrideHP) {
    auto* unit = dynamic_cast<MFragile*>(f.Entity(0));
    if (!unit) return 0;
    const float value = f.Number(1);
    unit->maxHP = value;
    SetHitPoints(*unit, value);
    return 0;
}

SCRIPT_BINDING(CheatMaxRepair) {
    SEntity* entity = f.Entity(0);
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity)) {
        for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
            if (SEntity* plane = squadron->Plane(place)) RepairFully(plane);
        return 0;
    }
    RepairFully(entity);
    return 0;
}

SCRIPT_BINDING(CheatRemoveWater) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship || IsSessionClient()) return 0;
    MShipLeakCheatWaterMsg message;
    message.entityId = ship->Id();
    MNetEntity::PostMessage(ship, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    return 0;
}

SCRIPT_BINDING(GetEntitySpeed) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    f.PushFloat(entity->GetSpeed());
    return f.Results();
}

// The unit's first mount of the device index (its platform).
SCRIPT_BINDING(GetDevice) {
    SEntity* unit = f.Entity(0);
    if (!unit) return 0;
    const int32_t index = f.Integer(1);
    SEntity* found = nullptr;
    for (SEntity* child = unit->firstChild; child && !found; child = child->nextSibling)
        if (auto* device = child->IsType(kDeviceType) ? dynamic_cast<MDevice*>(child) : nullptr;
            device && device->platformIndex == index)
            found = device;
    f.PushEntity(found);
    return f.Results();
}

SCRIPT_BINDING(SetDeviceReloadEnabled) {
    MVehicle::deviceReloadEnabled = f.Bool(0);
    return 0;
}

SCRIPT_BINDING(Hack_DisableBoatFormations) {
    if (g_World) g_World->disableBoatFormations = f.Bool(0);
    return 0;
}

SCRIPT_BINDING(Hack_ForceColumnFormationNearIslands) {
    f.Bool(0);
    return 0;
}

// The local player's claim (or release) of the unit's role, as the player's own takes it.
SCRIPT_BINDING(SetRoleHack) {
    SEntity* unit = f.Entity(0);
    if (unit) MNetEntity::SendRoleOwner(unit, f.Integer(1), f.Integer(2));
    return 0;
}
