#pragma once
// Whether units may target an entity rests on two facts the world does not own: how deep a
// submarine may run and still be seen (the ships' tuning) and which entities are the mission's
// objectives. The game registers both for as long as it exists; without them the periscope level
// is 0 and no entity is an objective.
#include <cstdint>

class SEntity;

class cTargetingRules {
public:
    // The depth of a submarine at periscope level.
    using PeriscopeLevelFn = float (*)();
    // Whether the entity is one of the objectives of the player slot's manager.
    using ObjectiveTestFn = bool (*)(const SEntity* entity, int32_t playerSlot);

    // Null calls unregister.
    static void Register(PeriscopeLevelFn periscopeLevel, ObjectiveTestFn objectiveTest);
    static float SubmarinePeriscopeLevel();
    static bool IsObjectiveEntity(const SEntity* entity, int32_t playerSlot);
};
