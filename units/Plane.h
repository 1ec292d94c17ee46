#pragma once
// Minimal: only the spin failure and the player-control mark; flight, the pilot, weapons, the other
// failures and the plane's messages are not there yet.
//
// A plane (type code 15 and its kinds).
#include "units/Vehicle.h"

class MPlane : public MVehicle {
public:
    explicit MPlane(bool lowRange = true, int32_t wantedId = 0) : MVehicle(lowRange, wantedId) {
        SetTypeCode(EntityType::kPlane);
    }

    bool IsType(int32_t code) const override { return code == EntityType::kPlane || MVehicle::IsType(code); }

    // The plane of the entity, or null when it is none.
    static MPlane* FromEntity(SEntity* entity) {
        return entity && entity->IsType(EntityType::kPlane) ? dynamic_cast<MPlane*>(entity) : nullptr;
    }

    // "spinning": unless the plane spins already, it starts a spin to a side drawn with even odds.
    // Other failure names are not known yet and change nothing.
    void ApplyFailure(const char* name);

    bool IsSpinning() const { return spinDirection != 0; }
    // -1 spins to the left, 1 to the right, 0 while the plane does not spin.
    int32_t SpinDirection() const { return spinDirection; }

    void SetPlayerControlled(bool on) { playerControlled = on; }
    bool IsPlayerControlled() const { return playerControlled; }

private:
    int32_t spinDirection = 0;
    bool playerControlled = false;
};
