#pragma once
// The scoring events the world and the units report: the mission's scoring implements them and its
// owner hands them to the world (GameWorld::scoring), so a unit never names the mission's classes.
#include <cstdint>

class HitRecord;
class MVehicle;
class SEntity;
class SGameEntity;

class cScoringEvents {
public:
    virtual ~cScoringEvents() = default;
    // Credits seconds of holding a unit to its player's time in units of its category (slots
    // outside 0..7 are ignored).
    virtual void AddUnitUsage(int32_t player, SEntity* unit, float seconds) = 0;
    // The ship's fires and leaks will sink it.
    virtual void MarkDoomedShip(MVehicle* ship) = 0;
    // A repair of the ship has ended.
    virtual void OnShipRepaired(MVehicle* ship) = 0;
    // A unit has been destroyed: once per unit, from its death.
    virtual void OnUnitDestroyed(SGameEntity* unit) = 0;
    // Every hit on a unit, after its network part has recorded the attacker.
    virtual void OnUnitHit(SEntity* unit, HitRecord& hit) = 0;
    // Every hit on a ship, told the weapon kind of what hit it.
    virtual void OnShipHit(MVehicle* ship, HitRecord& hit, int32_t kind) = 0;
    // The unit was lost by its own player's fault (a plane's crash, power loss or collision).
    virtual void OnUnitLost(SEntity* unit) = 0;
    // The unit's sale has completed.
    virtual void CountSoldUnit(SEntity* unit) = 0;
    // A generated group of the player, by its first unit: other is false for a support-manager
    // group.
    virtual void CountGeneratedUnit(int32_t player, SEntity* unit, bool other) = 0;
    // A support purchase of the player has spawned; kind is the type of its first class: 15 for
    // planes, 6 for ships. It advances the player's purchase award counter.
    virtual void OnSupportDelivered(int32_t player, int32_t kind) = 0;
    // The player's side took a command building; landingTroops 12 and paratroopers 49 say whether
    // its landing ships and its soldiers took part (55 when not). Slots outside 0..7 take nothing.
    virtual void OnCommandBuildingCaptured(int32_t player, int32_t landingTroops, int32_t paratroopers) = 0;
    // The player has used a power-up (on the host and in single play).
    virtual void OnPowerupUsed(int32_t player) = 0;
    // A plane of the player reports: 0 it landed for its player (registered), 4 it landed without
    // one (unregistered), 1 a kamikaze landed on its own party's carrier, 3 a recon plane settled
    // on the water. Slots outside 0..7 take nothing.
    virtual void OnPlaneEvent(uint16_t planeId, int32_t player, int32_t event) = 0;
    // A squadron leader the player ordered launched a weapon seconds after the order: an entry of
    // the player's command time list (slots outside 0..7 take nothing).
    virtual void AddCommandTime(int32_t /*player*/, uint16_t /*unitId*/, float /*seconds*/) {}
};
