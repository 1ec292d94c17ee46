#pragma once
// The warning manager's view of the units: how the local player's party sees them, their class and
// category words and whether a ship is a small craft. Stateless; the game registers it with
// SetWarningUnitInfo while a scene runs.
#include "world/WarningDisplay.h"

class cWarningUnits : public cWarningUnitInfo {
public:
    // The local player's party (party 0 without a local player, as the recon relation takes it).
    int32_t LocalParty() const override;
    int32_t ReconRelation(const SEntity* entity) const override;
    bool IsIdentified(const SEntity* entity) const override;
    bool IsSmallCraft(const SEntity* entity) const override;
    cString ClassName(const SEntity* entity) const override;
    cString CategoryName(const SEntity* entity) const override;
    // The radio messages live above the units: the game's view (a subclass) asks for them.
    bool IsRadioMessage(const cString&) const override { return false; }
    bool IsPlayerUnit(const SEntity* entity) const override;
    const SEntity* OwnerUnit(const SEntity* entity) const override;
    // The world's ships with an order queued, and its squadrons at their leading plane.
    void AirRaidUnits(std::vector<PlacedUnit>& ships, std::vector<PlacedUnit>& aircraft) const override;
    int32_t ReconRelationOf(int32_t party, const SEntity* entity) const override;
    int32_t SquadronPlanes(const SEntity* plane) const override;
    bool CommandBuildingOf(const SEntity* entity, BuildingUnderAttack& out) const override;
    // The vehicle's owner slot, else the owner the scene gave it.
    int32_t OwnerPlayerSlot(const SEntity* entity) const override;
    const char* LossWarningKey(const SEntity* entity) const override;
};

// The one view the game registers.
const cWarningUnits* GetWarningUnits();
