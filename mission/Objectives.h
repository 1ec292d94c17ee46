#pragma once
// Minimal: the objective-entity test only, which answers false; the objectives themselves are not
// there yet.
//
// The mission objectives of one player slot.
#include <cstdint>

class SEntity;

class MObjectives {
public:
    // Whether the entity is one of the objectives of the player slot's manager.
    static bool IsObjectiveEntity(const SEntity* entity, int32_t playerSlot) { return false; }
};
