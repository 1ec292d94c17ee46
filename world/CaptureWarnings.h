#pragma once
// The warnings of a multiplayer match's command buildings: a ship in or out of capture range, and
// a building that changed hands, as the local party sees it. The command buildings hand over what
// they know of themselves; the ids are composed here and reported when Warnings.lua defines them.
#include "core/String.h"

#include <cstdint>

class SEntity;
class WarningManager;

// A command building changed hands.
struct CaptureChange {
    SEntity* building = nullptr;
    // The building answers the command building's type code (others compose no middle word).
    bool commandBuilding = true;
    // Its party now, the party recorded at its last knock-out (2 until the first), and its party
    // and owner player before the change.
    int32_t party = 2;
    int32_t knockoutParty = 2;
    int32_t partyBefore = 2;
    int32_t ownerBefore = -1;
    // Its owner player now; a base (rather than a supply point).
    int32_t owner = -1;
    bool base = false;
    // The player's controlled unit is a ship inside the building's capture radius.
    bool playerShipInRange = false;
    // How many command buildings of the scene the local player owns.
    int32_t localBuildings = 0;
};

// The warning id of the change as the local party and player see it; empty when there is nothing
// to say.
cString CaptureChangeId(const CaptureChange& change, int32_t localParty, int32_t localPlayer);
// Reports the change's warning in a running multiplayer match while the building's warnings are on
// and the reporting gate is open; an id Warnings.lua lacks is logged and dropped.
void OnCaptureChange(WarningManager& manager, const CaptureChange& change, bool multiplayer);

// What a command building's capture range tells: a unit left it (building null), or a building is
// being captured (unit null) with the local player's ship found inside its capture radius or not.
struct CaptureRange {
    const SEntity* building = nullptr;
    const SEntity* unit = nullptr;
    // The unit's owner player is the local player.
    bool unitOfLocalPlayer = false;
    bool base = false;
    // The party recorded at the building's last knock-out is the local party.
    bool knockoutPartyIsLocal = false;
    // A ship of the local player (no landing ship) lies inside the building's capture radius.
    bool localShipInRadius = false;
};

// "captureshiprange" for the local player's unit that left the range; "captureship" followed by
// "base" or "supply" and "own" or "nmy" for a building the local player's ship captures; empty
// otherwise (both or neither given).
cString CaptureRangeId(const CaptureRange& range);
// Reports it in a running multiplayer match while the reporting gate is open.
void OnCapture(WarningManager& manager, const CaptureRange& range, bool multiplayer);
