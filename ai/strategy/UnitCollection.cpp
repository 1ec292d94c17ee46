#include "ai/strategy/UnitCollection.h"

#include "ai/AiGroup.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/map/AiMap.h"
#include "ai/strategy/KamikazeKind.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/buildings/SpawnPointStock.h"
#include "units/classes/CruiserClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

namespace {

constexpr int32_t kCruiser = 10;
constexpr int32_t kBattleship = 13;
constexpr int32_t kTorpedoBoat = 14;
constexpr int32_t kDestroyer = 7;
using ai_strategy::kKamikazePlane;
// Closer than this (80 m, squared) a unit is already there.
constexpr float kArrivedSquare = 6400.0f;
constexpr float kAvoidZoneMargin = 30.0f;

const WorldOperator* World() {
    return g_World ? g_World->worldObjects.get() : nullptr;
}

float HorizontalDistance(const cVector3& a, const cVector3& b) {
    return HighLvlAI::HorizontalLength(cVector3{a.x - b.x, 0.0f, a.z - b.z});
}

bool MatchesSpawnKind(const MVehicleClass* c, int32_t kind) {
    switch (kind) {
    case AiSpawnKind::kAny:
        return true;
    case AiSpawnKind::kDestroyer:
        return c->IsKindOf(kDestroyer);
    case AiSpawnKind::kLightCruiser:
    case AiSpawnKind::kHeavyCruiser: {
        if (!c->IsKindOf(kCruiser)) return false;
        const auto* cruiser = dynamic_cast<const MCruiserClass*>(c);
        const bool heavy = cruiser && cruiser->heavy;
        return heavy == (kind == AiSpawnKind::kHeavyCruiser);
    }
    case AiSpawnKind::kBattleship:
        return c->IsKindOf(kBattleship);
    case AiSpawnKind::kTorpedoBoat:
        return c->IsKindOf(kTorpedoBoat);
    case AiSpawnKind::kSubmarine:
        return c->IsKindOf(EntityType::kSubmarine);
    case AiSpawnKind::kPlane:
        return c->IsKindOf(EntityType::kPlane);
    default:
        return false;
    }
}

// The side a spawn point serves: its command building's party, else its own.
int32_t SpawnPointSide(const SpawnPoint& point) {
    const SEntity* building = point.GetCommandBuilding();
    return building ? building->party : point.party;
}

} // namespace

int32_t OtherSide(int32_t party) {
    return party == 0 ? 1 : 0;
}

float GetPartyPresence(const cVector3& point, int32_t party) {
    const WorldOperator* world = World();
    if (!world) return 0.0f;
    const AiParamBlock& p = HighLvlAI::GetParams();
    float presence = 0.0f;
    for (SEntity* unit : world->TypeList(EntityType::kGameEntity)) {
        if (unit->party != party) continue;
        const float factor = LerpClamped(p.partyPresenceDistanceMin, 1.0f, p.partyPresenceDistanceMax, 0.0f,
                                         HorizontalDistance(point, unit->GetWorldPosition()));
        if (factor > 0.0f) presence += factor * HighLvlAI::GetUnitTypeWeight(unit->TypeCode());
    }
    return presence;
}

float GetPresenceBalance(const cVector3& point, int32_t party) {
    return GetPartyPresence(point, party) - GetPartyPresence(point, OtherSide(party));
}

void CollectPartyUnits(int32_t party, std::vector<AiUnitDesc>& descs, const AiAreaFilter* area, bool excludeBases) {
    const WorldOperator* world = World();
    if (!world) return;
    for (SEntity* unit : world->TypeList(EntityType::kGameEntity)) {
        if (unit->deadMeat || unit->party != party) continue;
        if (!unit->IsType(EntityType::kShip) && !unit->IsType(EntityType::kPlaneSquadron) &&
            !unit->IsType(EntityType::kLandFort))
            continue;
        if (excludeBases && HighLvlAI::IsGroundInstallation(unit)) continue;
        unit->UpdateWorldMatrix();
        if (area && area->Excludes(unit->GetWorldPosition())) continue;
        descs.push_back(MakeAiUnitDesc(unit, 1));
    }
}

void CollectSpawnableClasses(int32_t side, std::vector<AiUnitDesc>& descs, const AiAreaFilter* area, int32_t kind) {
    const WorldOperator* world = World();
    if (!world) return;
    const AiParamBlock& p = HighLvlAI::GetParams();
    for (SEntity* entity : world->TypeList(SpawnPoint::kTypeCode)) {
        auto* point = dynamic_cast<SpawnPoint*>(entity);
        if (!point || !point->spActive || SpawnPointSide(*point) != side) continue;
        if (area && area->Excludes(point->GetWorldPosition())) continue;
        for (const SpawnPoint::sStock& stock : MSpawnPointStock::GetAvailableStock(*point, side == 1, false)) {
            const MVehicleClass* c = GetVehicleClass(stock.type, false);
            if (!c || !MatchesSpawnKind(c, kind)) continue;
            AiUnitDesc desc;
            SetAiUnitDesc(desc, c, c->defaultEquipment, HighLvlAI::GetUnitTypeWeight(c->GetTypeId()), 0,
                          RandomFloat(1, p.valueRandomMul[0], p.valueRandomMul[1]), false, 0.0f, 0.0f);
            descs.push_back(desc);
        }
    }
}

void CollectForSide(int32_t side, bool withSpawnable, bool withUnits, std::vector<AiUnitDesc>& descs,
                    const AiAreaFilter* area, int32_t kind) {
    if (withSpawnable) CollectSpawnableClasses(side, descs, area, kind);
    if (withUnits) CollectPartyUnits(side, descs, area, false);
}

void CollectAiGroupMembers(const AiGroup& group, std::vector<AiUnitDesc>& descs, int32_t armedQuery) {
    for (SEntity* member : group.Members())
        descs.push_back(MakeAiUnitDesc(member, armedQuery));
}

float GetAiGroupSlowestSpeed(const AiGroup& group) {
    std::vector<AiUnitDesc> descs;
    CollectAiGroupMembers(group, descs, 0);
    return GetSlowestSpeed(descs);
}

float AiGroupVsAiGroupValue(const AiGroup& group, const AiGroup& other, bool withPenalties, float distance,
                            std::string* text, bool scaleExisting, float existingMul) {
    std::vector<AiUnitDesc> attackers;
    std::vector<AiUnitDesc> targets;
    CollectAiGroupMembers(group, attackers, 1);
    CollectAiGroupMembers(other, targets, 1);
    if (attackers.empty() || targets.empty()) return 0.0f;
    return GroupTargetValue(attackers, targets, withPenalties, distance, text, scaleExisting, existingMul);
}

void MoveUnitTo(SEntity* unit, const cVector3& point) {
    if (!unit) return;
    const bool ship = unit->IsType(EntityType::kShip);
    MPlaneSquadron* squadron = unit->IsType(EntityType::kPlaneSquadron) ? MPlaneSquadron::FromEntity(unit) : nullptr;
    if (!ship && !squadron) return;
    if (squadron) {
        // A kamikaze squadron without a gun of its own only dives.
        const MPlane* first = squadron->Leader();
        if (first && first->IsType(kKamikazePlane) && !squadron->LeaderHasPilotGun()) return;
    }
    const cVector3 at = unit->GetWorldPosition();
    const float dx = point.x - at.x;
    const float dz = point.z - at.z;
    if (dx * dx + dz * dz < kArrivedSquare) return;
    cVector3 goal = point;
    if (ship) {
        const MVehicle* vehicle = static_cast<const MVehicle*>(unit);
        const MShipClass* shipClass = vehicle->VehicleClass() ? vehicle->VehicleClass()->AsShipClass() : nullptr;
        const AiMap* map = AiMap::Instance();
        if (shipClass && map) {
            if (const ZoneGroup* group = map->FindGroup(shipClass->avoidZoneGeneral)) {
                const cVector2 out = group->PushOut(cVector2{point.x, point.z}, kAvoidZoneMargin, true);
                goal = cVector3{out.x, 0.0f, out.y};
            } else {
                goal.y = 0.0f;
            }
        } else {
            goal.y = 0.0f;
        }
    }
    MNetEntity::PostCommand(unit, &g_orderKinds.moveto, OrderTarget(goal), 1);
}
