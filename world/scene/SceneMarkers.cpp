#include "world/scene/SceneMarkers.h"

#include "net/messages/GroundMsgs.h"

#include "world/ObjectIds.h"

#include "core/DebugLog.h"
#include "script/ScriptTableReader.h"
#include "script/proptree/PropTree.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/SceneTraffic.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneLoader.h"
#include "world/scene/SceneUnitSource.h"

#include <cstdio>

SSceneMarker::SSceneMarker(int32_t typeCode, bool networked, int32_t wantedId)
    : SGameEntity(networked, wantedId), networked(networked) {
    type = typeCode;
}

SSceneMarker::~SSceneMarker() {
    if (listed && world) LeaveWorldList();
}

void SSceneMarker::JoinWorldList() {
    SGameEntity::JoinWorldList();
    if (!world || listed) return;
    if (networked) world->JoinTypeList(EntityType::kNetEntity, this);
    world->JoinTypeList(type, this);
    listed = true;
}

void SSceneMarker::LeaveWorldList() {
    SGameEntity::LeaveWorldList();
    if (!world || !listed) return;
    if (networked) world->LeaveTypeList(EntityType::kNetEntity, this);
    world->LeaveTypeList(type, this);
    listed = false;
}

const CPropTree* SSceneMarker::SceneProperties() const {
    const SEntityPropertySource* source = PropertySource();
    return source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
}

void NavPoint::Activate() {
    SGameEntity::Activate();
    race = 0;
}

namespace {

// The points of a path entity from its scene properties or from its save.
void LoadPathPoints(SSceneMarker& entity, PathBase& path, const CPropTree* properties) {
    if (properties) {
        path.LoadFromProperties(*properties);
        return;
    }
    const cScriptValue saved = entity.GetSaveTable();
    if (!saved.IsValid() || saved.IsNil()) return;
    cScriptTableVisitor visitor(saved);
    path.LoadPathSection(visitor);
}

} // namespace

void GamePath::Activate() {
    SGameEntity::Activate();
    const CPropTree* properties = SceneProperties();
    if (properties && !PropRead::Has(*properties, "Party")) {
        DebugPrintf("Path %s: no Party", path.GetDebugName());
        return;
    }
    if (properties) party = PropRead::Int(*properties, "Party");
    LoadPathPoints(*this, path, properties);
}

void GamePath::Save(cPropertySink& visitor) const {
    SGameEntity::Save(visitor);
    path.SavePathSection(visitor);
}

void CameraPath::Activate() {
    SGameEntity::Activate();
    LoadPathPoints(*this, path, SceneProperties());
}

void CameraPath::Save(cPropertySink& visitor) const {
    SGameEntity::Save(visitor);
    path.SavePathSection(visitor);
}

void LandingPoint::Load() {
    SGameEntity::Load();
    const CPropTree* properties = SceneProperties();
    if (!properties) return;
    const auto named = [&](const CPropTree& set, const char* key) -> SEntity* {
        if (!PropRead::Has(set, key)) return nullptr;
        return SEntity::FindByName(world, PropRead::Text(set, key).CStr());
    };
    for (int32_t n = 1; n <= 3; ++n) {
        char key[24];
        std::snprintf(key, sizeof key, "Paths%d", n);
        const CPropTree* set = PropRead::Table(*properties, key);
        if (!set || !PropRead::Has(*set, "Path")) continue;
        SEntity* path = named(*set, "Path");
        if (!path || path->TypeCode() != 71) continue;
        landingPaths.push_back({path, named(*set, "PathEndZ"), named(*set, "PathEnemy"), named(*set, "PathEnemyEndZ")});
    }
}

namespace {

// The path object of a set: its path's, else its enemy path's; null with neither.
PathBase* SetPath(const LandingPoint::sLandingPath& set) {
    SEntity* entity = set.path ? set.path : set.enemy;
    return entity ? GetEntityPath(entity) : nullptr;
}

} // namespace

void LandingPoint::EnablePaths() {
    cSceneTraffic* traffic = g_World ? g_World->traffic.get() : nullptr;
    if (!traffic) return;
    for (const sLandingPath& set : landingPaths)
        if (PathBase* path = SetPath(set)) traffic->RestartPath(path, 0);
}

void LandingPoint::DisablePaths() {
    cSceneTraffic* traffic = g_World ? g_World->traffic.get() : nullptr;
    if (!traffic) return;
    for (const sLandingPath& set : landingPaths)
        if (PathBase* path = SetPath(set)) traffic->DetachPath(path);
}

void LandingPoint::AttachPathsTo(const cVector3& point) {
    cSceneTraffic* traffic = g_World ? g_World->traffic.get() : nullptr;
    for (sLandingPath& set : landingPaths) {
        PathBase* path = set.path ? GetEntityPath(set.path) : nullptr;
        if (!path) continue;
        // The rows of the rotation are orthonormal: its inverse is its transpose.
        const cMatrix4& frame = set.path->GetWorldMatrix();
        const cVector3 local{cVector3::Dot(point, frame.Axis(0)), cVector3::Dot(point, frame.Axis(1)),
                             cVector3::Dot(point, frame.Axis(2))};
        path->SetPoint(0, local);
        path->RebuildSegments();
        if (traffic) traffic->CountLanding(&set, 1);
    }
}

SEntity* LandingPoint::GetOccupant() const {
    return occupantId ? GetObjectById(occupantId) : nullptr;
}

void LandingPoint::SetOccupant(SEntity* unit) {
    occupantId = unit ? unit->Id() : 0;
}

SEntity* LandingPoint::GetCommandBuilding() const {
    return commandBuildingId ? GetObjectById(commandBuildingId) : nullptr;
}

cVector3& LandingPoint::GetApproachPoint(cVector3& out, const cVector3& from, int32_t layerKey, float distance) {
    std::lock_guard<std::mutex> guard(approachLock);
    const cVector3 d = FlatForward(GetWorldMatrix());
    const cVector3 position = GetWorldPosition();
    if (!approach.keyed || approach.key != layerKey) approach.Compute(position, d, layerKey, GetShoreLayers());
    out = approach.ApproachPoint(d, from, distance);
    return out;
}

void LandingPoint::SetCommandBuilding(SEntity* building) {
    commandBuildingId = building ? building->Id() : 0;
}

void SpawnPoint::Activate() {
    SGameEntity::Activate();
    const CPropTree* properties = SceneProperties();
    if (properties) {
        const auto intOr = [&](const char* key, int32_t missing) {
            return PropRead::Has(*properties, key) ? PropRead::Int(*properties, key) : missing;
        };
        maxPlanes = intOr("maxPlanes", 4);
        maxShips = intOr("maxShips", 2);
        spActive = intOr("SPActive", 1);
        angle = intOr("Angle", 230);
        const bool duel = g_World && g_World->GetGameMode() == kGameModeDuel;
        const MSceneLoader* loader = MSceneLoader::Instance();
        cSceneUnitSource* units = loader ? loader->UnitSource() : nullptr;
        int32_t n = 1;
        for (int32_t list = 0; list < 2; ++list) {
            const CPropTree* stocks = PropRead::Table(*properties, list == 0 ? "JapanList" : "AlliedList");
            if (!stocks) continue;
            for (;; ++n) {
                char key[24];
                std::snprintf(key, sizeof key, "Stock %d", n);
                const CPropTree* stock = PropRead::Table(*stocks, key);
                if (!stock) break;
                // A stock without a class or a count offers nothing, but keeps its number.
                if (!PropRead::Has(*stock, "Type") || PropRead::Int(*stock, "Count") == 0) continue;
                sStock record;
                record.type = PropRead::Int(*stock, "Type");
                record.count = PropRead::Int(*stock, "Count");
                record.squadSize = PropRead::Has(*stock, "SquadSize") ? PropRead::Int(*stock, "SquadSize") : 3;
                (list == 0 ? japanStocks : alliedStocks).push_back(record);
                if (!duel && units) units->LoadVehicleClass(record.type);
            }
        }
    }
    commandBuildingId = 0;
    busy = false;
}

bool SpawnPoint::HandleMessage(const MNetEntMsg& message) {
    if (message.type != MT_PLAYERSPAWNPOINT_SETACTIVE) return false;
    const auto* set = dynamic_cast<const MPlayerSpawnPointSetActiveMsg*>(&message);
    // Only the player slots 0..7 have a flag: a peer could grow the map with any other number.
    if (set && set->value >= 0 && set->value < 8) enabledPlayers[set->value] = set->active;
    return true;
}

bool SpawnPoint::IsAvailableFor(int32_t slot) {
    if (!spActive) return false;
    if (const auto found = enabledPlayers.find(slot); found != enabledPlayers.end() && !found->second) return false;
    if (parent && parent->GetHpFraction() <= 0.0f) return false;
    return true;
}

int32_t SpawnPoint::GetSquadSize(int32_t classIndex) const {
    for (const auto* list : {&alliedStocks, &japanStocks})
        for (const sStock& stock : *list)
            if (stock.type == classIndex) return stock.squadSize;
    return kDefaultSquadSize;
}

SEntity* SpawnPoint::GetCommandBuilding() const {
    return commandBuildingId ? GetObjectById(commandBuildingId) : nullptr;
}

void SpawnPoint::SetCommandBuilding(SEntity* building) {
    commandBuildingId = building ? building->Id() : 0;
}
