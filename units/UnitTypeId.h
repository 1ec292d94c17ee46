#pragma once
// The number of every unit kind, used system-wide: the vehicle class reports it, the entity answers
// IsType for it and data tables name unit kinds by a text that is parsed into it.
#include <cstdint>

class cScriptValue;

using UnitTypeId = int32_t;

namespace UnitType {
// Groups answered by IsType besides a unit's own id.
constexpr UnitTypeId kFragile = 4;
constexpr UnitTypeId kVehicle = 5;
constexpr UnitTypeId kShip = 6;
constexpr UnitTypeId kPlane = 15;

constexpr UnitTypeId kDestroyer = 7;
constexpr UnitTypeId kSubmarine = 8;
constexpr UnitTypeId kMothership = 9;
constexpr UnitTypeId kCruiser = 10;
constexpr UnitTypeId kCargo = 11;
constexpr UnitTypeId kLandingShip = 12;
constexpr UnitTypeId kBattleship = 13;
constexpr UnitTypeId kTorpedoBoat = 14;
constexpr UnitTypeId kLevelBomber = 16;
constexpr UnitTypeId kTorpedoBomber = 17;
constexpr UnitTypeId kDiveBomber = 18;
constexpr UnitTypeId kFighter = 19;
constexpr UnitTypeId kReconPlane = 20;
constexpr UnitTypeId kSmallReconPlane = 21;
constexpr UnitTypeId kLargeReconPlane = 22;
constexpr UnitTypeId kKamikaze = 23;
constexpr UnitTypeId kLandVehicle = 25;
constexpr UnitTypeId kLandFort = 27;
constexpr UnitTypeId kCommandBuilding = 28;
constexpr UnitTypeId kDummyTarget = 53;
constexpr UnitTypeId kAirfield = 69;
constexpr UnitTypeId kShipyard = 70;
} // namespace UnitType

// One unit kind: its id, the name its class object reports and its unit category.
struct UnitTypeInfo {
    UnitTypeId id;
    const char* className;
    int32_t category;
};

// The unit kind of the id, or null for an id that names no unit kind (groups included).
const UnitTypeInfo* FindUnitTypeInfo(UnitTypeId id);

// The id of the unit type name ("Destroyer" ... "LandFort"), compared without case in the table's
// order; the default for nil and for any text (or number) that names none.
UnitTypeId ParseUnitTypeName(const cScriptValue& value, UnitTypeId defaultId);
// The same on a plain text; null gives the default.
UnitTypeId ParseUnitTypeName(const char* name, UnitTypeId defaultId);
