#pragma once
// The scoring events the world and the units report: the mission's scoring implements them and its
// owner hands them to the world (GameWorld::scoring), so a unit never names the mission's classes.
#include <cstdint>

class MVehicle;
class SGameEntity;

class cScoringEvents {
public:
    virtual ~cScoringEvents() = default;
    // Credits seconds of holding a unit to the player of the slot (slots outside 0..7 are ignored).
    virtual void AddUnitTime(int32_t slot, const void* entity, float seconds) = 0;
    // The ship's fires and leaks will sink it.
    virtual void MarkDoomedShip(MVehicle* ship) = 0;
    // A repair of the ship has ended.
    virtual void OnShipRepaired(MVehicle* ship) = 0;
    // A unit has been destroyed: once per unit, from its death.
    virtual void OnUnitDestroyed(SGameEntity* unit) = 0;
};
