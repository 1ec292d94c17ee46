#include "units/WarningUnits.h"

#include "net/PlayerRecord.h"
#include "units/PlayerUnit.h"
#include "units/ReconLevels.h"
#include "units/UnitCategory.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGameUnit.h"
#include "world/GameWorld.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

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

int32_t cWarningUnits::OwnerPlayerSlot(const SEntity* entity) const {
    const auto* vehicle = dynamic_cast<const MVehicle*>(entity);
    if (vehicle && vehicle->ownerSlot >= 0 && vehicle->ownerSlot <= 7) return vehicle->ownerSlot;
    const SGameEntity* unit = entity ? entity->AsGameEntity() : nullptr;
    return unit && unit->owner >= 0 && unit->owner <= 7 ? unit->owner : -1;
}

const char* cWarningUnits::LossWarningKey(const SEntity* entity) const {
    const auto* unit = dynamic_cast<const SGameEntity*>(entity);
    return GetUnitCategoryLostWarningKey(unit ? unit->GetCategory() : UnitCat::kOther);
}

cString cWarningUnits::CategoryName(const SEntity* entity) const {
    const auto* unit = dynamic_cast<const SGameEntity*>(entity);
    return cString(GetUnitCategoryName(unit ? unit->GetCategory() : UnitCat::kOther));
}

bool cWarningUnits::IsPlayerUnit(const SEntity* entity) const {
    return ::IsPlayerUnit(const_cast<SEntity*>(entity));
}

const SEntity* cWarningUnits::OwnerUnit(const SEntity* entity) const {
    if (const MPlane* plane = MPlane::FromEntity(const_cast<SEntity*>(entity))) return plane->Squadron();
    return entity;
}

void cWarningUnits::AirRaidUnits(std::vector<PlacedUnit>& ships, std::vector<PlacedUnit>& aircraft) const {
    const WorldOperator* worldOps = g_World ? g_World->worldObjects.get() : nullptr;
    if (!worldOps) return;
    for (SEntity* entity : worldOps->TypeList(EntityType::kShip)) {
        auto* ship = dynamic_cast<MShip*>(entity);
        if (ship && ship->gameUnit && ship->gameUnit->GetOrderCount() > 0)
            ships.push_back({ship, ship->GetWorldPosition()});
    }
    for (SEntity* entity : worldOps->TypeList(MPlaneSquadron::kTypeCode)) {
        auto* squadron = dynamic_cast<MPlaneSquadron*>(entity);
        MPlane* first = squadron ? squadron->PlaneAt(0) : nullptr;
        if (first) aircraft.push_back({squadron, first->GetWorldPosition()});
    }
}

int32_t cWarningUnits::ReconRelationOf(int32_t party, const SEntity* entity) const {
    if (!entity) return ReconLevel::kUnknown;
    return GetReconLevel(party, const_cast<SEntity*>(entity));
}

int32_t cWarningUnits::SquadronPlanes(const SEntity* plane) const {
    const MPlane* unit = MPlane::FromEntity(const_cast<SEntity*>(plane));
    const auto* squadron = unit ? dynamic_cast<const MPlaneSquadron*>(unit->Squadron()) : nullptr;
    return squadron ? squadron->Count() : -1;
}

bool cWarningUnits::CommandBuildingOf(const SEntity* entity, BuildingUnderAttack& out) const {
    const auto* building = dynamic_cast<const MCommandBuilding*>(entity);
    if (!building) return false;
    out.owner = building->owner;
    out.base = !building->SpawnPoints().empty();
    out.ownerBuildings = out.localBuildings = 0;
    const int32_t local = g_World ? g_World->LocalPosition() : -1;
    if (const WorldOperator* worldOps = building->world)
        for (SEntity* other : worldOps->TypeList(MCommandBuilding::kTypeCode)) {
            const SGameEntity* unit = other->AsGameEntity();
            if (!unit) continue;
            if (unit->owner == out.owner) ++out.ownerBuildings;
            if (local >= 0 && unit->owner == local) ++out.localBuildings;
        }
    return true;
}

const cWarningUnits* GetWarningUnits() {
    static const cWarningUnits units;
    return &units;
}
