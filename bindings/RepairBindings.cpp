// Script functions that steer the repair of damaged units: the repair teams of a ship's
// categories, the switches of hull, failure and part repair, the repair priority and timer, and
// the fire queries of a unit's sections.
#include "bindings/BindingFrame.h"
#include "net/messages/ShipMsgs.h"
#include "units/Fragile.h"
#include "units/FragileClass.h"
#include "units/naval/Ship.h"
#include "units/buildings/CommandBuilding.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"

#include <algorithm>

namespace {

constexpr int32_t kPostEverywhere =
    MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;
// The repair timer's bounds.
constexpr float kLongestRepairDelay = 1.0e10f;

} // namespace

SCRIPT_BINDING(AddFire) {
    f.Entity(0);
    return 0;
}

// 0 for a section of the unit with the two identifiers; no result for any other.
SCRIPT_BINDING(GetFire) {
    auto* unit = dynamic_cast<MFragile*>(f.Entity(0));
    const MFragileClass* cls = unit ? unit->FragileClass() : nullptr;
    if (!cls || !cls->FindSection(f.Integer(1), f.Integer(2))) return 0;
    f.PushFloat(0.0f);
    return f.Results();
}

// An unknown category name is the pool of free teams; the level ends at the tuning's team count.
SCRIPT_BINDING(SetRepairLevel) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    const int32_t category = MShip::RepairSystemFromName(f.String(1).CStr());
    const int32_t level = f.Integer(2);
    if (category == 0 && level < ship->repairPreferences[0]) return 0;
    // Each step posts the new distribution.
    ship->SetRepairCrews(category, level);
    return 0;
}

SCRIPT_BINDING(GetRepairLevel) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    f.PushInt(ship->repairPreferences[static_cast<size_t>(MShip::RepairSystemFromName(f.String(1).CStr()))]);
    return f.Results();
}

// A ship's hull repair travels as its message; a command building and a ship's weapon unit switch
// their own repair.
SCRIPT_BINDING(RepairEnable) {
    SEntity* entity = f.Entity(0);
    const bool on = f.Bool(1);
    if (MShip* ship = MShip::FromEntity(entity)) {
        MShipRepairBodyRepairMsg message(on);
        message.entityId = ship->Id();
        MNetEntity::PostMessage(ship, message, kPostEverywhere);
    } else if (auto* building = dynamic_cast<MCommandBuilding*>(entity)) {
        building->repairEnabled = on;
    } else if (auto* unit = dynamic_cast<MFragile*>(entity)) {
        // A weapon unit aboard a ship: the ship's crews leave it as it is.
        unit->unitRepairEnabled = on;
    }
    return 0;
}

SCRIPT_BINDING(FailureRepairEnable) {
    if (MShip* ship = MShip::FromEntity(f.Entity(0))) ship->damageControl.SetFailureRepairEnabled(f.Bool(1));
    return 0;
}

SCRIPT_BINDING(SetRepairPriority) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    MShipRepairRepairPriorityMsg message;
    message.entityId = ship->Id();
    message.priority = f.Integer(1);
    MNetEntity::PostMessage(ship, message, kPostEverywhere);
    return 0;
}

SCRIPT_BINDING(SetRepairEffectivity) {
    f.Entity(0);
    return 0;
}

SCRIPT_BINDING(RepairAddTimeDelay) {
    if (MShip* ship = MShip::FromEntity(f.Entity(0)))
        ship->repairTimer = std::clamp(ship->repairTimer + f.Number(1), 0.0f, kLongestRepairDelay);
    return 0;
}
