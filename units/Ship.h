#pragma once
// Minimal: only the hit points, the turn into dead meat once they are spent and the values the ship
// and submarine cameras read; the hull, damage, failures, repair, navigation, weapons and the
// ship's messages are not there yet.
//
// A ship: every surface vessel and submarine (type code 6 and its kinds).
#include "units/Vehicle.h"

class MShip : public MVehicle {
public:
    explicit MShip(bool lowRange = true, int32_t wantedId = 0) : MVehicle(lowRange, wantedId) {
        SetTypeCode(EntityType::kShip);
    }

    bool IsType(int32_t code) const override { return code == EntityType::kShip || MVehicle::IsType(code); }

    // The ship of the entity, or null when it is none.
    static MShip* FromEntity(SEntity* entity) {
        return entity && entity->IsType(EntityType::kShip) ? dynamic_cast<MShip*>(entity) : nullptr;
    }

    // A ship that is not removed and has no hit points left becomes dead meat; any other stays.
    void MakeDeadMeat() {
        if (!removalPending && hitPoints <= 0.0f) deadMeat = true;
    }

    float hitPoints = 1.0f;
    // Two motion values of the hull; the captain camera sways sideways by 3 x a x b.
    float motionA = 0.0f;
    float motionB = 0.0f;
    // A submarine's reference depth (its camera goes under water below it) and two state values
    // that decide where its camera starts.
    float referenceDepth = 0.0f;
    float subStateValue = 0.0f;
    bool subStateFlag = false;
};
