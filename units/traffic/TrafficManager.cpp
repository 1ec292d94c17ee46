#include "units/traffic/TrafficManager.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "script/ScriptContext.h"
#include "units/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/naval/LandingShip.h"
#include "units/traffic/LandingShipTrafficGroup.h"
#include "units/traffic/SceneTrafficGroup.h"
#include "units/traffic/ShipIdleGroup.h"
#include "units/traffic/ShipTrafficGroup.h"
#include "units/traffic/TrafficItem.h"
#include "units/traffic/TrafficItemList.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"

#include <lua.hpp>

#include <algorithm>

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
TrafficManager::TrafficManager() : view(std::make_unique<cTrafficView>()), root(std::make_unique<TrafficItem>(nullptr)) {}

TrafficManager::~TrafficManager() {
    root.reset();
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
    root = std::make_unique<TrafficItem>(nullptr);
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
}

void TrafficManager::Update(float dt) {
    if (!root || !g_World || !g_World->worldObjects) return;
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
        // The ship owns the path's frame: its points are the deck path's, in the ship's space.
        auto path = std::make_unique<PathBase>(ship);
        path->LoadFromList(cls->deckPaths[static_cast<size_t>(entry.pathIndex)]);
        TrafficParams record = entry.params;
        record.path = path.get();
        const int32_t last = path->GetPointCount() - 1;
        // A ship's traffic always runs over the whole path, in the direction the two ends give.
        if (record.endPt > record.startPt) {
            record.startPt = 0;
            record.endPt = last;
        } else {
            record.endPt = 0;
            record.startPt = last;
        }
        shipPaths[ship].push_back(std::move(path));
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
    shipPaths.erase(unit);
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

bool TrafficManager::SpawnItem(const cVector3& position, const cVector3& velocity, int32_t index) {
    if (index < 0) return false;
    ++spawnedItems;
    lastSpawned = {position, velocity, index};
    DebugPrintf("debris burst %d at (%.1f, %.1f, %.1f)", index, position.x, position.y, position.z);
    return true;
}

void TrafficManager::AddBuoyField(const BuoyFieldDesc& desc, const cString& tag) {
    if (tag.Length() == 0) return;
    TempItem& item = temps[tag.CStr()];
    item = {};
    item.buoyField = true;
    item.buoys = desc;
}

void TrafficManager::AddAnimObject(const AnimObjectDesc& desc, const cString& tag) {
    if (tag.Length() == 0) return;
    TempItem& item = temps[tag.CStr()];
    item = {};
    item.anim = desc;
}

void TrafficManager::RemoveTemp(const cString& tag) {
    temps.erase(tag.CStr());
}

const TrafficManager::TempItem* TrafficManager::FindTemp(const cString& tag) const {
    const auto it = temps.find(tag.CStr());
    return it == temps.end() ? nullptr : &it->second;
}

void TrafficManager::RestartPath(const PathBase* path, int32_t) {
    if (!path || IsPathRunning(path)) return;
    runningPaths.push_back(path);
}

void TrafficManager::DetachPath(const PathBase* path) {
    runningPaths.erase(std::remove(runningPaths.begin(), runningPaths.end(), path), runningPaths.end());
}

bool TrafficManager::IsPathRunning(const PathBase* path) const {
    return std::find(runningPaths.begin(), runningPaths.end(), path) != runningPaths.end();
}

void TrafficManager::CountLanding(const void* pathSet, int32_t) {
    if (pathSet) ++landings;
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
