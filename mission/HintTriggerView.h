#pragma once
// What the first-use hint triggers look at each frame: the unit the player controls and what the
// game's screens and units tell about it. The game implements it and hands it to the hint system
// (MHintSystem::SetTriggerView); without one no trigger asks for a hint.
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class SEntity;

class cHintTriggerView {
public:
    // A command building of the scene with the two ranges (whole metres) of its landing and
    // capture hints.
    struct CommandBuilding {
        int32_t party = 2;
        cVector3 position;
        int32_t landingRange = 0;
        int32_t captureRange = 0;
    };

    virtual ~cHintTriggerView() = default;

    virtual SEntity* ControlledUnit() const = 0;
    // The unit category of the unit's vehicle class (-1 for none).
    virtual int32_t UnitCategory(const SEntity* unit) const = 0;
    // An engine movie runs, or the messages screen shows a radio message.
    virtual bool EngineMovie() const = 0;
    virtual bool MessageShowing() const = 0;
    // The plane HUD (for a squadron) or the ship HUD (for a ship) is shown.
    virtual bool PlaneHudShown() const = 0;
    virtual bool ShipHudShown() const = 0;
    // The local player's record waits (for a unit, a respawn).
    virtual bool LocalPlayerWaiting() const = 0;
    // The squadron's payload kind (5 paratroopers, 6 Ohka) and whether its first plane's class is
    // an Ohka carrier.
    virtual int32_t PayloadKind(const SEntity* squadron) const = 0;
    virtual bool OhkaClass(const SEntity* squadron) const = 0;
    // The weapon kind chosen on the gun-control screen (ships, forts).
    virtual int32_t GunControlWeaponKind() const = 0;
    // The current weapon kind of the plane (a squadron's first plane) and its machine-gun flag.
    virtual int32_t PlaneWeaponKind(const SEntity* unit) const = 0;
    virtual bool PlaneMachineGun(const SEntity* unit) const = 0;
    // The ship's class has a repair crew; its leak and fire values, its depth state (a submarine)
    // and its engine-damage flag.
    virtual bool ShipRepairs(const SEntity* ship) const = 0;
    virtual float ShipLeak(const SEntity* ship) const = 0;
    virtual float ShipFire(const SEntity* ship) const = 0;
    virtual int32_t DepthState(const SEntity* ship) const = 0;
    virtual bool EngineDamaged(const SEntity* ship) const = 0;
    virtual std::vector<CommandBuilding> CommandBuildings() const = 0;
    // The support-manager HUD offers support and its state flag.
    virtual bool SupportAvailable() const = 0;
    virtual bool SupportStateFlag() const = 0;
};
