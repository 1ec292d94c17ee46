#pragma once
// Which side has used each vehicle class, the file block a class loads in, the lists of classes a
// mission preloads, and the release of the "VehicleClass" entries a mission never loaded.
//
// A plane class has two block names: "Class_own_<index>" when the local player's party has used
// it, "Class_enemy_<index>" otherwise (its planes are then enemies and load the enemy model).
#include "core/String.h"

#include <cstdint>
#include <vector>

// Marks the class of the index (after substitution) used by side 0 or 1; other sides do nothing.
void MarkVehicleClassUsed(int32_t index, int32_t side);
// The side that uses a class entry: 1 when its "Race" is 1 or 4, else 0.
int32_t GetVehicleClassSide(int32_t race);
// True when a local player exists and its party has not used the class (index not substituted).
bool IsEnemyVehicleClass(int32_t index);
// "Class_" + ("own_" or "enemy_" for plane classes) + the index after substitution; a plane class
// is marked used by its side first.
cString GetVehicleClassBlockName(int32_t index);

// Asks for the class (after substitution) to be collected at the end of the preloading pass.
void RequestVehicleClassPreload(int32_t index);
// Appends the index to the preload list unless it is there.
void AddVehicleClassToPreload(int32_t index);
// Adds the class (after substitution), its landing-ship class first and, for ship classes, the
// class its catapult launches.
void CollectVehicleClassPreload(int32_t index);
// Collects every requested class, in order.
void ExpandVehicleClassPreloadRequests();
const std::vector<int32_t>& GetVehicleClassPreloadList();
const std::vector<int32_t>& GetVehicleClassPreloadRequests();
// The block names of the preload list, in order.
std::vector<cString> GetVehicleClassPreloadBlockNames();
// Empties both lists before the next scene.
void ClearVehicleClassPreload();

// After the mission's precache hook: drops the "VehicleClass" entries no class was loaded from.
void ReleaseUnloadedVehicleClasses();
