// Script functions that set and restore units' hit points, and the weapon rules and scenario
// hacks a mission switches for the whole game.
#include "bindings/BindingFrame.h"
#include "net/messages/ShipMsgs.h"
#include "screens/hud/GunControl.h"
#include "screens/views/InGameView.h"
#include "units/BulletClass.h"
#include "units/Formation.h"
#include "units/Fragile.h"
#include "units/GameUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/ground/LandConvoy.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/devices/Device.h"
#include "units/net/NetEntity.h"
#include "units/weapons/AmmunitionFired.h"
#include "units/weapons/TorpedoEntity.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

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

// A squadron's planes and a convoy's vehicles are repaired one by one, not the group itself.
SCRIPT_BINDING(CheatMaxRepair) {
    SEntity* entity = f.Entity(0);
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity)) {
        for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
            if (SEntity* plane = squadron->Plane(place)) RepairFully(plane);
        return 0;
    }
    if (MLandConvoy* convoy = MLandConvoy::FromEntity(entity)) {
        for (int32_t place = 0; place < convoy->MemberCount(); ++place)
            if (SEntity* member = convoy->Member(place)) RepairFully(member);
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

// HasFired(unit, ammunition type, seconds): the unit fired that ammunition within the last seconds
// of game time; a name outside the list asks for "NONE". A squadron hears of its planes' shots.
SCRIPT_BINDING(HasFired) {
    SEntity* unit = f.Entity(0);
    const int32_t type = GetProjectileTypeByName(f.Text(1));
    const float seconds = f.Number(2);
    f.PushBool(unit && std::isfinite(seconds) && HasFiredAmmunition(unit, type, seconds));
    return f.Results();
}

namespace {

// The plane itself, or the plane in a squadron's first place (none when that place is empty).
MPlane* PlaneOrFirstOf(SEntity* entity) {
    if (MPlane* plane = MPlane::FromEntity(entity)) return plane;
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity);
    return squadron ? squadron->PlaneAt(0) : nullptr;
}

// Torpedoes in the water or still carried, kept out of the world step ones left out.
template <class Take> void ForEachTorpedo(SEntity* unit, Take take) {
    if (!unit->world) return;
    for (SEntity* entity : unit->world->TypeList(EntityType::kTorpedo)) {
        MTorpedoEntity* torpedo = MTorpedoEntity::FromEntity(entity);
        if (torpedo && !torpedo->frozen && !torpedo->removalPending) take(*torpedo);
    }
}

// The entity's script table at the next key.
void AppendTable(const cScriptValue& table, int32_t& key, SEntity& entity) {
    const cScriptValue entry = entity.GetScriptTable();
    if (entry.IsTable()) table.SetIndexValue(++key, entry);
}

} // namespace

// The equipment number of the plane, or of the squadron's first plane; nothing without one.
SCRIPT_BINDING(GetPlaneEquipment) {
    MPlane* plane = PlaneOrFirstOf(f.Entity(0));
    if (!plane) return 0;
    f.PushInt(plane->originalEquipmentIndex);
    return f.Results();
}

// Every running torpedo the ship launched, at 1, 2, ...
SCRIPT_BINDING(GetShipTorpedoes) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    cScriptValue table = f.NewTable();
    int32_t key = 0;
    if (ship)
        ForEachTorpedo(ship, [&](MTorpedoEntity& torpedo) {
            if (torpedo.part.Owner() == ship) AppendTable(table, key, torpedo);
        });
    return f.Results();
}

// GetSquadTorpedoes(squadron, include carried): the dropped torpedoes of its planes; with exactly
// two arguments and true, those still hanging under them too.
SCRIPT_BINDING(GetSquadTorpedoes) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const bool includeCarried = f.Count() == 2 && f.Bool(1);
    cScriptValue table = f.NewTable();
    int32_t key = 0;
    if (squadron) {
        const int32_t count = std::min(squadron->Count(), MPlaneSquadron::kPlaces);
        ForEachTorpedo(squadron, [&](MTorpedoEntity& torpedo) {
            if (!torpedo.flying && !includeCarried) return;
            const SEntity* launcher = torpedo.part.Owner();
            for (int32_t place = 0; place < count; ++place)
                if (launcher && squadron->Plane(place) == launcher) {
                    AppendTable(table, key, torpedo);
                    return;
                }
        });
    }
    return f.Results();
}

// The stations of the unit's formation in the layout in use, slot by slot, as the offsets from the
// leader's frame turned round; empty for a unit without a formation.
SCRIPT_BINDING(GetFormationPositions) {
    auto* unit = dynamic_cast<MVehicle*>(f.Entity(0));
    cScriptValue table = f.NewTable();
    const MFormation* formation = unit ? unit->formation : nullptr;
    if (formation) {
        const int32_t layout = std::clamp(formation->shape, 0, MFormation::kLayouts - 1);
        for (int32_t i = 0; i < std::min(formation->Count(), MFormation::kMaxSlots); ++i) {
            const MFormation::sSlot& slot = formation->Slot(i);
            table.SetIndexNewTable(i + 1);
            const cScriptValue position = table.Index(i + 1);
            position.SetFieldFloat("x", -slot.x[layout]);
            position.SetFieldFloat("y", 0.0f);
            position.SetFieldFloat("z", -slot.z[layout]);
        }
    }
    return f.Results();
}

// The gun-control screen's active role by name; "look" outside a mission's view.
SCRIPT_BINDING(GetPlayerActWeapon) {
    static constexpr const char* kRoleNames[] = {"look",        "aarole",          "aaflakrole", "artilleryrole",
                                                 "torpedorole", "depthchargerole", "invalid"};
    const GIGunControl* gunControl = g_InGameView ? g_InGameView->gunControl.get() : nullptr;
    const int32_t role = gunControl ? gunControl->WeaponRole() : GIGunControl::kLookRole;
    f.PushText(kRoleNames[role >= 0 && role < 6 ? role : 6]);
    return f.Results();
}
