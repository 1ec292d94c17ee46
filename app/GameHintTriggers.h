#pragma once
// The game's view of the controlled unit for the first-use hint triggers: the unit, its category,
// its damage and the scene's neutral command buildings, the engine movie and the messages screen.
//
// The answers that the HUD screens' own state gives are fixed until the hint triggers are tied to
// those screens (41f): a controlled unit's HUD counts as shown, no weapon kind is chosen, support
// is offered only in the multiplayer modes, a squadron carries no payload kind and no Ohka class,
// a plane has no current weapon kind nor machine-gun flag, and a command building's capture range
// is 0. A ship's engine counts as damaged while it is jammed.
#include "mission/HintTriggerView.h"

class GGame;

class cGameHintTriggers : public cHintTriggerView {
public:
    explicit cGameHintTriggers(GGame& game) : game(game) {}

    SEntity* ControlledUnit() const override;
    int32_t UnitCategory(const SEntity* unit) const override;
    bool EngineMovie() const override;
    bool MessageShowing() const override;
    bool PlaneHudShown() const override { return true; }
    bool ShipHudShown() const override { return true; }
    bool LocalPlayerWaiting() const override;
    int32_t PayloadKind(const SEntity*) const override { return 0; }
    bool OhkaClass(const SEntity*) const override { return false; }
    int32_t GunControlWeaponKind() const override { return 0; }
    int32_t PlaneWeaponKind(const SEntity*) const override { return 0; }
    bool PlaneMachineGun(const SEntity*) const override { return false; }
    bool ShipRepairs(const SEntity* ship) const override;
    float ShipLeak(const SEntity* ship) const override;
    float ShipFire(const SEntity* ship) const override;
    // A submarine's depth level (0 for any other unit).
    int32_t DepthState(const SEntity* ship) const override;
    bool EngineDamaged(const SEntity* ship) const override;
    std::vector<CommandBuilding> CommandBuildings() const override;
    bool SupportAvailable() const override;
    bool SupportStateFlag() const override;

private:
    GGame& game;
};
