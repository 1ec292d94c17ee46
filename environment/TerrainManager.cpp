#include "environment/TerrainManager.h"

#include <algorithm>

void cTerrainManager::SetGround(const cString& mapName, cTerrain* ground) {
    auto same = [&](const auto& entry) { return entry.first.EqualsNoCaseStr(mapName); };
    grounds.erase(std::remove_if(grounds.begin(), grounds.end(), same), grounds.end());
    if (ground) grounds.emplace_back(mapName, cRefPtr<cTerrain>(ground));
}

const cTerrain* cTerrainManager::FindGround(const cString& mapName) const {
    for (const auto& [name, ground] : grounds)
        if (name.EqualsNoCaseStr(mapName)) return ground.Get();
    return nullptr;
}
