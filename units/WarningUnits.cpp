#include "units/WarningUnits.h"

#include "net/PlayerRecord.h"
#include "units/PlayerUnit.h"
#include "units/ReconLevels.h"
#include "units/Ship.h"
#include "units/UnitCategory.h"
#include "units/classes/ShipClass.h"
#include "world/GameWorld.h"
#include "world/entity/GameEntity.h"

int32_t cWarningUnits::LocalParty() const {
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    return local ? local->party : -1;
}

int32_t cWarningUnits::ReconRelation(const SEntity* entity) const {
    if (!entity) return ReconLevel::kUnknown;
    const int32_t party = LocalParty();
    // The recon records are read, never changed.
    return GetReconLevel(party >= 0 ? party : 0, const_cast<SEntity*>(entity));
}

bool cWarningUnits::IsIdentified(const SEntity* entity) const {
    return ReconRelation(entity) != ReconLevel::kUnknown;
}

bool cWarningUnits::IsSmallCraft(const SEntity* entity) const {
    const auto* ship = dynamic_cast<const MShip*>(entity);
    const MShipClass* shipClass = ship ? ship->ShipClass() : nullptr;
    return shipClass && shipClass->IsSmallCraft();
}

cString cWarningUnits::ClassName(const SEntity* entity) const {
    return cString(entity ? entity->GetClassName() : "");
}

cString cWarningUnits::CategoryName(const SEntity* entity) const {
    const auto* unit = dynamic_cast<const SGameEntity*>(entity);
    return cString(GetUnitCategoryName(unit ? unit->GetCategory() : UnitCat::kOther));
}

bool cWarningUnits::IsPlayerUnit(const SEntity* entity) const {
    return ::IsPlayerUnit(const_cast<SEntity*>(entity));
}

const cWarningUnits* GetWarningUnits() {
    static const cWarningUnits units;
    return &units;
}
