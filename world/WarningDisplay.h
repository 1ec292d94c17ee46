#pragma once
// What the warning manager needs of the layers above it: the messages screen that shows and speaks
// warnings (registered by the screen while it exists), and what it asks about units (the local
// party's view of them, their class words) and the radio messages (registered by the game).
#include "core/String.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class SEntity;
struct WarningPart;

class cWarningDisplay {
public:
    virtual ~cWarningDisplay() = default;
    // False while a radio dialogue runs or waits, while a warning is on screen or its speech plays.
    virtual bool CanShowWarning(const std::vector<WarningPart>& parts) = 0;
    virtual void ShowWarning(const std::vector<WarningPart>& parts, SEntity* shortcut, SEntity* reporter) = 0;
    virtual void PlayAmbientWarning(const WarningPart& part, SEntity* entity) = 0;
    // Stops the warning speech and drops the warnings the screen holds.
    virtual void ClearWarnings() = 0;
};

class cWarningUnitInfo {
public:
    virtual ~cWarningUnitInfo() = default;
    // The local player's party (-1 for none).
    virtual int32_t LocalParty() const = 0;
    // How the local party sees the entity: 0 own, 1 enemy, 2 neutral, 3 unknown.
    virtual int32_t ReconRelation(const SEntity* entity) const = 0;
    // Whether the local party has identified the entity (recon level 2 or more).
    virtual bool IsIdentified(const SEntity* entity) const = 0;
    virtual bool IsSmallCraft(const SEntity* entity) const = 0;
    virtual cString ClassName(const SEntity* entity) const = 0;
    // The name of the unit's category ("destroyer", "fighter" ...).
    virtual cString CategoryName(const SEntity* entity) const = 0;
    // Whether a radio message of that id exists (compared without case).
    virtual bool IsRadioMessage(const cString& id) const = 0;
    // Whether the entity is the unit the player controls (a plane of the controlled squadron too).
    virtual bool IsPlayerUnit(const SEntity* entity) const = 0;
    // The unit the entity belongs to (a plane's squadron; null for a plane without one); a unit
    // answers itself.
    virtual const SEntity* OwnerUnit(const SEntity* entity) const { return entity; }

    // A unit the air-raid check looks at, with the point it is measured from.
    struct PlacedUnit {
        SEntity* unit = nullptr;
        cVector3 position;
    };
    // The scene's ships that hold at least one order, and its aircraft units placed at their first
    // plane. None without a scene.
    virtual void AirRaidUnits(std::vector<PlacedUnit>& ships, std::vector<PlacedUnit>& aircraft) const {}
    // How the party sees the entity: 0 own, 1 enemy, 2 neutral, 3 unknown.
    virtual int32_t ReconRelationOf(int32_t party, const SEntity* entity) const { return 3; }
    // The live planes of the plane's squadron; -1 for anything that is no plane of a squadron.
    virtual int32_t SquadronPlanes(const SEntity* plane) const { return -1; }

    // A command building under attack, as its owner's machine is told of it.
    struct BuildingUnderAttack {
        // The owner player slot (8 and 9: neutral).
        int32_t owner = -1;
        // The building is a base (it has spawn points), not a supply depot.
        bool base = false;
        // The command buildings of the scene that the owner holds, this one among them, and
        // those that the local player holds.
        int32_t ownerBuildings = 0;
        int32_t localBuildings = 0;
    };
    // False for anything that is no command building.
    virtual bool CommandBuildingOf(const SEntity* entity, BuildingUnderAttack& out) const { return false; }
    // The player slot (0..7) that owns the unit; -1 for none.
    virtual int32_t OwnerPlayerSlot(const SEntity* entity) const { return -1; }
    // The text key that tells of the loss of a unit of the entity's category ("" for none).
    virtual const char* LossWarningKey(const SEntity* entity) const { return ""; }
};

// The warnings panel's hit text line, registered by the panel while it exists.
class cHitTextDisplay {
public:
    virtual ~cHitTextDisplay() = default;
    // Shows the localised text of the key with the colour (red, green, blue, alpha) and icon frame.
    virtual void ShowHitText(const cString& key, const float colour[4], int32_t iconFrame) = 0;
    virtual void HideHitText() = 0;
};

// The messages screen registers itself while it exists, the game its view of the units; null
// when they go. Without a screen warnings wait and expire unseen; without the units' view every
// unit is unknown and no radio message exists.
void SetWarningDisplay(cWarningDisplay* display);
cWarningDisplay* GetWarningDisplay();
void SetWarningUnitInfo(const cWarningUnitInfo* info);
const cWarningUnitInfo* GetWarningUnitInfo();
void SetHitTextDisplay(cHitTextDisplay* display);
cHitTextDisplay* GetHitTextDisplay();
