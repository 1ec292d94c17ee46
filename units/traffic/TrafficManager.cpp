#include "units/traffic/TrafficManager.h"

#include "core/DebugLog.h"
#include "core/math/Intersection.h"
#include "environment/Effect.h"
#include "files/FileSystem.h"
#include "script/ScriptContext.h"
#include "units/Fragile.h"
#include "units/GameUnit.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/debris/DebrisPiece.h"
#include "units/debris/PlaneDebrisEmitter.h"
#include "units/debris/ShipDebrisBurst.h"
#include "units/debris/Soldier.h"
#include "units/naval/LandingShip.h"
#include "units/paths/PathEntities.h"
#include "units/traffic/BorderBuoyLine.h"
#include "units/traffic/FlotsamField.h"
#include "units/traffic/LandingShipTrafficGroup.h"
#include "units/traffic/LandingTroops.h"
#include "units/traffic/SceneTrafficGroup.h"
#include "units/traffic/ShipIdleGroup.h"
#include "units/traffic/ShipTrafficGroup.h"
#include "units/traffic/TempAnimObject.h"
#include "units/traffic/TrafficItem.h"
#include "units/traffic/TrafficItemList.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"
#include "world/scene/SceneMarkers.h"

#include <lua.hpp>

#include <algorithm>
#include <cassert>

TrafficManager* GetTrafficManager() {
    return g_World ? GetTrafficManager(*g_World) : nullptr;
}

TrafficManager* GetTrafficManager(const GameWorld& world) {
    return dynamic_cast<TrafficManager*>(world.traffic.get());
}

void TrafficManager::ClearSceneSection() {
    GetTrafficItemList()->Clear();
}

bool TrafficManager::ReadSceneSection(cLexerBase& lexer) {
    return GetTrafficItemList()->Read(lexer);
}

namespace {

// A deck path of the ship's class as a path entity under the ship at the ship's frame: its points
// lie in the ship's space, and the figures made under the path's parent stand on the ship.
EntityPath* AddDeckPath(MShip* ship, const std::vector<cVector3>& points) {
    auto* entity = new EntityPath();
    entity->AddToScene(ship, ship->world, cMatrix4{});
    entity->path.LoadFromList(points);
    entity->Activate();
    return entity;
}

// Key and value of the pair on top of the stack as texts; false unless both are texts or numbers.
bool PairTexts(lua_State* lua, cString& key, cString& value) {
    const int keyType = lua_type(lua, -2);
    const int valueType = lua_type(lua, -1);
    const auto text = [](int type) { return type == LUA_TSTRING || type == LUA_TNUMBER; };
    if (!text(keyType) || !text(valueType)) return false;
    // Copies: converting the key in place would confuse the walk.
    lua_pushvalue(lua, -2);
    key = cString(lua_tostring(lua, -1));
    lua_pop(lua, 1);
    lua_pushvalue(lua, -1);
    value = cString(lua_tostring(lua, -1));
    lua_pop(lua, 1);
    return true;
}

// The pairs of PartyPairs[field] (the table on top of the stack); a missing table gives none.
void ReadPairs(lua_State* lua, const char* field, cStringNoCaseMap<cString>& pairs) {
    lua_getfield(lua, -1, field);
    if (lua_istable(lua, -1)) {
        lua_pushnil(lua);
        while (lua_next(lua, -2) != 0) {
            cString key;
            cString value;
            if (PairTexts(lua, key, value)) pairs[key] = value;
            lua_pop(lua, 1);
        }
    }
    lua_pop(lua, 1);
}

} // namespace

// The root is there from the start, so that items made before the globals are read (a plane's
// debris in a world without traffic data) have a tree to live in; loading starts a fresh one.
TrafficManager::TrafficManager()
    : mainThread(std::this_thread::get_id()), view(std::make_unique<cTrafficView>()),
      root(std::make_unique<TrafficItem>(nullptr)) {}

TrafficManager::~TrafficManager() {
    root.reset();
    landingGroups.clear();
    vehiclePairs.clear();
    soldierPairs.clear();
    temps.clear();
    shipGroups.clear();
    shipPaths.clear();
    sceneGroups.clear();
}

void TrafficManager::SetView(std::unique_ptr<cTrafficView> replacement) {
    view = replacement ? std::move(replacement) : std::make_unique<cTrafficView>();
}

void TrafficManager::Load(cScriptContext& context) {
    // The temporary items and the border line lived under the old root.
    temps.clear();
    borderBuoys = nullptr;
    root = std::make_unique<TrafficItem>(nullptr);
    landingGroups.clear();
    landingGroupTotal = 0;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        queuedCalls.clear();
    }
    cFileSystem* fs = GetFileSystem();
    if (!fs || !fs->FileExists(cString(kGlobalsFile)) || !context.State()) return;
    lua_State* lua = context.State();
    const int top = lua_gettop(lua);
    loaded = context.RunFile(cString(kGlobalsFile), false) == 0;
    lua_settop(lua, top);
    if (!loaded) return;
    lua_getglobal(lua, "PartyPairs");
    if (lua_istable(lua, -1)) {
        ReadPairs(lua, "Soldiers", soldierPairs);
        ReadPairs(lua, "Vehicles", vehiclePairs);
    }
    lua_settop(lua, top);
    soldierPairIndex = cPartyPairIndex(soldierPairs);
    vehiclePairIndex = cPartyPairIndex(vehiclePairs);
}

void TrafficManager::SetPartyPairs(cStringNoCaseMap<cString> soldiers, cStringNoCaseMap<cString> vehicles) {
    soldierPairs = std::move(soldiers);
    vehiclePairs = std::move(vehicles);
    soldierPairIndex = cPartyPairIndex(soldierPairs);
    vehiclePairIndex = cPartyPairIndex(vehiclePairs);
}

void TrafficManager::Update(float dt) {
    if (!root || !g_World || !g_World->worldObjects) return;
    RunQueuedCalls();
    root->Update(dt);
}

void TrafficManager::BuildSceneTraffic() {
    if (!root) return;
    TrafficItemList& list = *GetTrafficItemList();
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TrafficParams& record = list.Item(i);
        if (sceneGroups.count(&record)) continue;
        auto group = std::make_unique<SceneTrafficGroup>(root.get(), record, this, list.ItemName(i).CStr());
        if (group->Valid()) sceneGroups[&record] = group.release();
    }
    DebugPrintf("TrafficManager::BuildSceneTraffic: %d groups", static_cast<int>(sceneGroups.size()));
}

TrafficItem* TrafficManager::SceneGroup(const void* record) const {
    const auto found = sceneGroups.find(record);
    return found == sceneGroups.end() ? nullptr : found->second;
}

void TrafficManager::ClearDebrisItems() {
    if (!root) return;
    root->DeleteChildrenIf([](const TrafficItem& item) {
        return item.Kind() == TrafficItem::kPlaneDebris || item.Kind() == TrafficItem::kShipDebris;
    });
}

void TrafficManager::RegisterShip(MShip* ship) {
    const MShipClass* cls = ship ? ship->ShipClass() : nullptr;
    if (!cls || !root || IsRegistered(ship)) return;
    int32_t traffic = 0;
    for (const MShipClass::DeckTraffic& entry : cls->deckTraffic) {
        if (entry.pathIndex < 0 || entry.pathIndex >= static_cast<int32_t>(cls->deckPaths.size())) {
            DebugPrintf("TrafficManager::RegisterShip %s: no deck path %d", ship->GetName(),
                        static_cast<int>(entry.pathIndex + 1));
            continue;
        }
        // The path is an entity under the ship: the figures are made under the path's parent, the
        // ship, and stand in its frame.
        EntityPath* entity = AddDeckPath(ship, cls->deckPaths[static_cast<size_t>(entry.pathIndex)]);
        PathBase* path = &entity->path;
        TrafficParams record = entry.params;
        record.path = path;
        const int32_t last = path->GetPointCount() - 1;
        // A ship's traffic always runs over the whole path, in the direction the two ends give.
        if (record.endPt > record.startPt) {
            record.startPt = 0;
            record.endPt = last;
        } else {
            record.endPt = 0;
            record.startPt = last;
        }
        shipPaths[ship].push_back(entity);
        std::unique_ptr<ShipTrafficGroup> group;
        if (ship->IsType(MLandingShip::kTypeCode))
            group = std::make_unique<LandingShipTrafficGroup>(root.get(), ship, record, this);
        else
            group = std::make_unique<ShipTrafficGroup>(root.get(), ship, record, this);
        // A record that leaves no traffic (no template, no row gap) makes no group.
        if (!group->Valid()) continue;
        shipGroups[ship].push_back(group.release());
        ++traffic;
    }
    int32_t idle = 0;
    if (!cls->idleCrew.empty()) {
        shipGroups[ship].push_back(new ShipIdleGroup(root.get(), ship, this));
        idle = 1;
    }
    DebugPrintf("TrafficManager::RegisterShip %s: %d traffic, %d idle", ship->GetName(), static_cast<int>(traffic),
                static_cast<int>(idle));
}

void TrafficManager::UnregisterUnit(const SEntity* unit) {
    const auto found = shipGroups.find(unit);
    if (found != shipGroups.end()) {
        // Each group's destructor takes it out of the list.
        while (!found->second.empty())
            delete found->second.front();
        shipGroups.erase(found);
    }
    const auto paths = shipPaths.find(unit);
    if (paths == shipPaths.end()) return;
    for (EntityPath* path : paths->second)
        path->Remove(KillReason::kSoft);
    shipPaths.erase(paths);
}

void TrafficManager::RemoveShipGroup(const SEntity* ship, const TrafficItem* group) {
    const auto found = shipGroups.find(ship);
    if (found == shipGroups.end()) return;
    std::vector<TrafficItem*>& list = found->second;
    const auto at = std::find(list.begin(), list.end(), group);
    if (at != list.end()) list.erase(at);
}

const std::vector<TrafficItem*>* TrafficManager::ShipGroups(const SEntity* ship) const {
    const auto found = shipGroups.find(ship);
    return found == shipGroups.end() ? nullptr : &found->second;
}

void TrafficManager::KillShipCrewInBox(const SEntity* ship, const cVector3& boxMin, const cVector3& boxMax) {
    ++crewReleases;
    lastCrewRelease = {ship, boxMin, boxMax};
    const std::vector<TrafficItem*>* groups = ShipGroups(ship);
    if (!groups) return;
    for (TrafficItem* group : *groups)
        if (group->Kind() == TrafficItem::kShipIdle) {
            static_cast<ShipIdleGroup*>(group)->KillInBox(boxMin, boxMax);
            return;
        }
}

ShipDebrisBurst* TrafficManager::SpawnItem(const cVector3& position, const cVector3& velocity, int32_t index) {
    if (index < 0 || !root) return nullptr;
    if (!OnMainThread()) {
        // A damage level passed in a unit's step: the burst flies from the next traffic update.
        Queue([this, position, velocity, index] { SpawnItem(position, velocity, index); });
        return nullptr;
    }
    ++spawnedItems;
    lastSpawned = {position, velocity, index};
    DebugPrintf("debris burst %d at (%.1f, %.1f, %.1f)", index, position.x, position.y, position.z);
    return new ShipDebrisBurst(root.get(), position, velocity, index);
}

PlaneDebrisEmitter* TrafficManager::CreatePlaneDebris(SEntity* plane) {
    assert(OnMainThread());
    return ::CreatePlaneDebris(*this, plane);
}

void TrafficManager::Queue(std::function<void()> call) {
    std::lock_guard<std::mutex> hold(queueLock);
    queuedCalls.push_back(std::move(call));
}

void TrafficManager::RunQueuedCalls() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        calls.swap(queuedCalls);
    }
    for (const auto& call : calls)
        call();
}

TrafficItem* TrafficManager::AddBuoyField(const BuoyFieldDesc& desc, const cString& tag) {
    assert(OnMainThread());
    auto* field = new FlotsamField(root.get(), desc, tag, stableView, cDebrisSurface::World());
    if (tag.Length() > 0) temps[tag.CStr()] = field;
    return field;
}

TrafficItem* TrafficManager::AddAnimObject(const AnimObjectDesc& desc, const cString& tag) {
    assert(OnMainThread());
    cMatrix4 matrix;
    matrix.SetTranslation(desc.position);
    auto* anim = new TempAnimObject(root.get(), desc.className, matrix, stableView);
    if (tag.Length() > 0) temps[tag.CStr()] = anim;
    return anim;
}

void TrafficManager::RemoveTemp(const cString& tag) {
    TrafficItem*& item = temps[tag.CStr()];
    delete item;
    item = nullptr;
}

TrafficItem* TrafficManager::FindTemp(const cString& tag) const {
    const auto it = temps.find(tag.CStr());
    return it == temps.end() ? nullptr : it->second;
}

void TrafficManager::RefreshBorderBuoys() {
    if (borderBuoys) {
        borderBuoys->Layout();
        return;
    }
    // The first layout of the zones sets the line out, under the root.
    if (!root) return;
    borderBuoys = new BorderBuoyLine(root.get(), stableView, cDebrisSurface::World());
}

void TrafficManager::RestartPath(const PathBase* path, int32_t flag) {
    if (!path) return;
    if (flag == 0) EndLanding(path, false);
    if (!IsPathRunning(path)) runningPaths.push_back(path);
}

void TrafficManager::DetachPath(const PathBase* path) {
    runningPaths.erase(std::remove(runningPaths.begin(), runningPaths.end(), path), runningPaths.end());
    DetachLandingShip(path);
}

bool TrafficManager::IsPathRunning(const PathBase* path) const {
    return std::find(runningPaths.begin(), runningPaths.end(), path) != runningPaths.end();
}

void TrafficManager::CountLanding(LandingLane* lane, int32_t flag) {
    if (!lane) return;
    ++landings;
    AddLandingWave(*lane, flag != 0);
}

const PathBase* TrafficManager::LaneKey(const LandingLane& lane) {
    SEntity* entity = lane.path ? lane.path : lane.enemy;
    return entity ? GetEntityPath(entity) : nullptr;
}

LandingTroops* TrafficManager::FindLanding(const PathBase* key) const {
    const auto found = landingGroups.find(key);
    return found == landingGroups.end() ? nullptr : found->second;
}

void TrafficManager::ForgetLanding(const LandingTroops* group) {
    for (auto it = landingGroups.begin(); it != landingGroups.end(); ++it)
        if (it->second == group) {
            landingGroups.erase(it);
            landingGroupTotal = static_cast<int32_t>(landingGroups.size());
            return;
        }
}

void TrafficManager::OnLandingShipArrived(LandingPoint* point, SEntity* building, SEntity* ship) {
    if (!point || !root) return;
    if (!OnMainThread()) {
        const uint16_t pointId = point->Id();
        const uint16_t buildingId = building ? building->Id() : 0;
        const uint16_t shipId = ship ? ship->Id() : 0;
        Queue([this, pointId, buildingId, shipId] {
            auto* found = dynamic_cast<LandingPoint*>(GetObjectById(pointId));
            if (found)
                OnLandingShipArrived(found, buildingId ? GetObjectById(buildingId) : nullptr,
                                     shipId ? GetObjectById(shipId) : nullptr);
        });
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(lock);
    const int32_t troopClass = LandingTroops::ShipTroopClass(ship);
    for (LandingLane& lane : point->landingPaths) {
        const PathBase* key = LaneKey(lane);
        if (!key) continue;
        LandingTroops* group = FindLanding(key);
        if (group && group->ClassIndex() == troopClass) {
            group->SetShip(ship);
            continue;
        }
        if (group) {
            // Another class of troops: the old ones fade out and go once empty.
            group->Abandon();
            group->SetFinished();
        }
        lane.pendingAttackerWaves = 0;
        lane.pendingDefenderWaves = 1;
        auto made = std::make_unique<LandingTroops>(root.get(), lane, building, ship, this);
        if (!made->Valid()) {
            DebugPrintf("TrafficManager::OnLandingShipArrived %s: a lane path without points", point->GetName());
            continue;
        }
        landingGroups.emplace(key, made.release());
        landingGroupTotal = static_cast<int32_t>(landingGroups.size());
        DebugPrintf("TrafficManager::OnLandingShipArrived %s: landing troops of class %d", point->GetName(),
                    static_cast<int>(troopClass));
    }
}

void TrafficManager::AddLandingWave(LandingLane& lane, bool attackers) {
    if (!OnMainThread()) {
        // After the arrival queued before it.
        LandingLane* queued = &lane;
        Queue([this, queued, attackers] { AddLandingWave(*queued, attackers); });
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (!FindLanding(LaneKey(lane))) return;
    ++(attackers ? lane.pendingAttackerWaves : lane.pendingDefenderWaves);
}

void TrafficManager::DetachLandingShip(const PathBase* key) {
    if (!OnMainThread()) {
        Queue([this, key] { DetachLandingShip(key); });
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (LandingTroops* group = key ? FindLanding(key) : nullptr) group->SetShip(nullptr);
}

bool TrafficManager::IsLandingActive(const PathBase* key) const {
    std::lock_guard<std::recursive_mutex> hold(lock);
    const LandingTroops* group = key ? FindLanding(key) : nullptr;
    return group && group->Ship() && !group->Members(LandingTroopType::kAttackers).empty();
}

void TrafficManager::EndLanding(const PathBase* key, bool remove) {
    if (!OnMainThread()) {
        Queue([this, key, remove] { EndLanding(key, remove); });
        return;
    }
    if (!remove) {
        if (LandingTroops* group = key ? FindLanding(key) : nullptr) group->Abandon();
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(lock);
    delete (key ? FindLanding(key) : nullptr);
}

void TrafficManager::EndLanding(LandingTroops* group, bool remove) {
    if (!group) return;
    if (!remove) {
        group->Abandon();
        return;
    }
    // The asking group goes, not the lane's first one: that may be an older one still fading.
    std::lock_guard<std::recursive_mutex> hold(lock);
    delete group;
}

namespace {

// A blast or a round kills the figure: it falls (its death animation, its flash stopped), and
// the ship that landed an attacker or a vehicle takes the type's damage, except on a client.
void KillFigure(LandingTroops& group, LandingTroops::Member& member) {
    if (cEffect* flash = member.entity ? member.entity->FireEffect() : nullptr) flash->StopAndRelease();
    group.KillMember(member, 20.0f);
    if (member.type->defence || IsSessionClient()) return;
    if (auto* ship = dynamic_cast<MFragile*>(group.Ship())) ship->TakeDamage(member.type->damage);
}

bool Hittable(const LandingTroops::Member& member) {
    return member.entity && member.entity->IsType(MSoldier::kTypeCode) && member.state != LandingTroops::kDying;
}

} // namespace

void TrafficManager::HitSoldiersInSphere(const cVector3& centre, float radius) {
    if (landingGroupTotal.load() == 0) return;
    if (!OnMainThread()) {
        Queue([this, centre, radius] { HitSoldiersInSphere(centre, radius); });
        return;
    }
    const float r2 = radius * radius;
    for (const auto& [key, group] : landingGroups) {
        if (!(PointBoxDistanceSquared(centre, group->Bounds().min, group->Bounds().max) < r2)) continue;
        for (int32_t l = 0; l < 3; ++l)
            for (LandingTroops::Member& member : group->Members(l)) {
                if (!Hittable(member)) continue;
                member.entity->UpdateWorldMatrix();
                if ((member.entity->GetWorldPosition() - centre).LengthSquared() < r2) KillFigure(*group, member);
            }
    }
}

void TrafficManager::HitSoldiersAlongSegments(const HitSegments& segments) {
    if (landingGroupTotal.load() == 0) return;
    if (!OnMainThread()) {
        Queue([this, segments] { HitSoldiersAlongSegments(segments); });
        return;
    }
    const int32_t count = std::clamp(segments.count, 0, kMaxHitSegments);
    if (count == 0) return;
    cBoundingBox box;
    for (int32_t s = 0; s < count; ++s) {
        box.AddPoint(segments.start[s]);
        box.AddPoint(segments.end[s]);
    }
    for (const auto& [key, group] : landingGroups) {
        if (!BoxesOverlap(box.min, box.max, group->Bounds().min, group->Bounds().max)) continue;
        for (int32_t l = 0; l < 3; ++l)
            for (LandingTroops::Member& member : group->Members(l)) {
                if (!Hittable(member)) continue;
                for (int32_t s = 0; s < count; ++s) {
                    member.entity->UpdateWorldMatrix();
                    if (SegmentHitsSphere(member.entity->GetWorldPosition(), segments.start[s], 2.0f,
                                          segments.end[s])) {
                        KillFigure(*group, member);
                        return;
                    }
                }
            }
    }
}

void TrafficManager::RegisterLanding(const TroopLanding& landing) {
    if (!landing.point || !landing.ship) return;
    std::lock_guard<std::mutex> hold(landingLock);
    std::erase_if(troopLandings,
                  [&](const TroopLanding& e) { return e.point == landing.point || e.ship == landing.ship; });
    troopLandings.push_back(landing);
}

void TrafficManager::WithdrawLanding(const SEntity* point) {
    std::lock_guard<std::mutex> hold(landingLock);
    std::erase_if(troopLandings, [&](const TroopLanding& e) { return e.point == point; });
}

bool TrafficManager::FindLanding(const SEntity* point, TroopLanding& out) const {
    std::lock_guard<std::mutex> hold(landingLock);
    for (const TroopLanding& e : troopLandings)
        if (e.point == point) {
            out = e;
            return true;
        }
    return false;
}
