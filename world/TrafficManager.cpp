#include "world/TrafficManager.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "script/ScriptContext.h"

#include <lua.hpp>

#include <algorithm>
#include <iterator>

void TrafficManager::Load(cScriptContext& context) {
    cFileSystem* fs = GetFileSystem();
    if (!fs || !fs->FileExists(cString(kGlobalsFile)) || !context.State()) return;
    lua_State* lua = context.State();
    const int top = lua_gettop(lua);
    loaded = context.RunFile(cString(kGlobalsFile), false) == 0;
    lua_settop(lua, top);
}

void TrafficManager::ClearDebrisItems() {
    const std::list<TrafficItem*>& items = root->Children();
    for (auto it = items.begin(); it != items.end();) {
        TrafficItem* item = *it;
        it = std::next(it);
        if (item->Kind() == TrafficItem::kKindPlaneDebris || item->Kind() == TrafficItem::kKindShipDebris) delete item;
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

void TrafficManager::KillShipCrewInBox(const SEntity* ship, const cVector3& boxMin, const cVector3& boxMax) {
    ++crewReleases;
    lastCrewRelease = {ship, boxMin, boxMax};
}

void TrafficManager::RegisterShip(const SEntity* ship) {
    if (ship && !IsRegistered(ship)) deckShips.push_back(ship);
}

void TrafficManager::UnregisterUnit(const SEntity* unit) {
    std::erase(deckShips, unit);
}

bool TrafficManager::IsRegistered(const SEntity* unit) const {
    return unit && std::find(deckShips.begin(), deckShips.end(), unit) != deckShips.end();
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
