#pragma once
// Minimal: an empty objective list per player slot with the objective-entity test, which answers
// false; the objectives themselves, their states and their messages are not there yet.
//
// The mission objectives of one player slot (the game's manager slots 0 to 7).
#include <cstdint>

class SEntity;

class MObjectives {
public:
    explicit MObjectives(int32_t playerSlot) : slot(playerSlot) {}
    virtual ~MObjectives() = default;
    MObjectives(const MObjectives&) = delete;
    MObjectives& operator=(const MObjectives&) = delete;

    int32_t PlayerSlot() const { return slot; }

    // Whether the entity is one of the objectives of the player slot's manager.
    static bool IsObjectiveEntity(const SEntity* entity, int32_t playerSlot) { return false; }

private:
    int32_t slot;
};
