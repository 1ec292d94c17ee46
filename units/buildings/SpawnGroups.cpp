#include "units/buildings/SpawnGroups.h"

#include "units/buildings/CommandBuilding.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <cstring>

void CollectSpawnGroups(std::vector<SpawnGroup>& out) {
    if (!g_World || !g_World->worldObjects) return;
    for (SEntity* entity : g_World->worldObjects->TypeList(MCommandBuilding::kTypeCode)) {
        auto* building = dynamic_cast<MCommandBuilding*>(entity);
        if (!building || building->SpawnPoints().empty()) continue;
        out.push_back({building, building->SpawnPoints()});
    }
    for (SEntity* entity : g_World->worldObjects->TypeList(SpawnPoint::kTypeCode)) {
        auto* point = dynamic_cast<SpawnPoint*>(entity);
        if (!point || point->GetCommandBuilding()) continue;
        out.push_back({nullptr, {point}});
    }
}

void FilterSpawnGroups(int32_t party, const std::vector<SpawnGroup>& source, std::vector<SpawnGroup>& out,
                       int32_t slot) {
    for (const SpawnGroup& entry : source) {
        if (entry.group) {
            if (entry.group->party == party) out.push_back(entry);
            continue;
        }
        if (entry.points.empty()) continue;
        SpawnPoint* point = entry.points.front();
        if (point->party == party && (slot == -1 || point->IsAvailableFor(slot))) out.push_back(entry);
    }
}

void GetSpawnGroupsForParty(int32_t party, std::vector<SpawnGroup>& out, int32_t slot) {
    std::vector<SpawnGroup> all;
    CollectSpawnGroups(all);
    FilterSpawnGroups(party, all, out, slot);
}

void GetUsableSpawnGroups(int32_t party, std::vector<SpawnGroup>& out, int32_t slot) {
    GetSpawnGroupsForParty(party, out, slot);
    std::erase_if(out, [](const SpawnGroup& entry) { return entry.points.empty(); });
}

cString SpawnGroupLabel(const char* name) {
    if (!name) return cString();
    const char* bar = std::strrchr(name, '|');
    const char* label = bar ? bar + 1 : name;
    return std::strlen(label) > 2 ? cString() : cString(label);
}
