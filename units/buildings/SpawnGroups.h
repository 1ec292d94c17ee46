#pragma once
// The sources of reinforcements in the team modes: a command building with its spawn points, or a
// spawn point that belongs to no command building. The support-manager screen lists the ones the
// local player may use; the high-level AI asks the same question for its spawn ban and duel spawns.
#include "core/String.h"

#include <cstdint>
#include <vector>

class SEntity;
class SpawnPoint;

struct SpawnGroup {
    // The command building, or null for a standalone spawn point.
    SEntity* group = nullptr;
    // The building's spawn points, or the one standalone point.
    std::vector<SpawnPoint*> points;
};

// Every group of the scene: first the command buildings with at least one spawn point, in the
// world's order, then the spawn points that belong to no building.
void CollectSpawnGroups(std::vector<SpawnGroup>& out);
// Appends the groups of the party: a building's group when the building is the party's; a
// standalone point when it is the party's and the slot is -1 or the point is usable by the slot.
void FilterSpawnGroups(int32_t party, const std::vector<SpawnGroup>& source, std::vector<SpawnGroup>& out,
                       int32_t slot);
void GetSpawnGroupsForParty(int32_t party, std::vector<SpawnGroup>& out, int32_t slot);
// The party's groups that still hold a spawn point.
void GetUsableSpawnGroups(int32_t party, std::vector<SpawnGroup>& out, int32_t slot);
// The short label of a group's name on the source wheel: the text after the last "|" (the whole
// name without one), or the empty text when that is longer than two characters.
cString SpawnGroupLabel(const char* name);
