#include "units/UnitTypeId.h"

#include "script/ScriptValue.h"

#include <iterator>
#include <strings.h>

namespace {

constexpr UnitTypeInfo kUnitTypes[] = {
    {UnitType::kDestroyer, "MDestroyer", 1},
    {UnitType::kSubmarine, "MSubmarine", 13},
    {UnitType::kMothership, "MMothership", 0},
    {UnitType::kCruiser, "MCruiser", 4},
    {UnitType::kCargo, "MCargo", 5},
    {UnitType::kLandingShip, "MLandingShip", 6},
    {UnitType::kBattleship, "MBattleship", 3},
    {UnitType::kTorpedoBoat, "MTorpedoBoat", 2},
    {UnitType::kLevelBomber, "MPlaneBomber", 7},
    {UnitType::kTorpedoBomber, "MPlaneTorpedoBomber", 9},
    {UnitType::kDiveBomber, "MPlaneDiveBomber", 8},
    {UnitType::kFighter, "MPlaneFighter", 10},
    {UnitType::kReconPlane, "MReconPlane", 11},
    {UnitType::kSmallReconPlane, "MSmallReconPlane", 11},
    {UnitType::kLargeReconPlane, "MLargeReconPlane", 11},
    {UnitType::kKamikaze, "MPlaneKamikaze", 12},
    {UnitType::kLandVehicle, "MLandVehicle", 14},
    {UnitType::kLandFort, "MLandFort", 15},
    {UnitType::kCommandBuilding, "MCommandBuilding", 15},
    {UnitType::kDummyTarget, "MDummyTarget", 19},
    {UnitType::kAirfield, "MAirfield", 16},
    {UnitType::kShipyard, "MShipyard", 17},
};

struct TypeName {
    const char* name;
    UnitTypeId id;
};

// The parser's names in the order they are tried.
constexpr TypeName kParsedTypeNames[] = {
    {"Destroyer", 7},   {"Cruiser", 10},       {"LandingShip", 12}, {"Cargo", 11},      {"BattleShip", 13},
    {"Submarine", 8},   {"TorpedoBoat", 14},   {"MotherShip", 9},   {"ReconPlane", 20}, {"Fighter", 19},
    {"DiveBomber", 18}, {"TorpedoBomber", 17}, {"Kamikaze", 23},    {"Bomber", 16},     {"AirField", 69},
    {"Shipyard", 70},   {"LandVehicle", 25},   {"LandFort", 27},
};

} // namespace

const UnitTypeInfo* FindUnitTypeInfo(UnitTypeId id) {
    for (const UnitTypeInfo& info : kUnitTypes)
        if (info.id == id) return &info;
    return nullptr;
}

UnitTypeId ParseUnitTypeName(const char* name, UnitTypeId defaultId) {
    if (!name) return defaultId;
    for (const TypeName& entry : kParsedTypeNames)
        if (strcasecmp(entry.name, name) == 0) return entry.id;
    return defaultId;
}

UnitTypeId ParseUnitTypeName(const cScriptValue& value, UnitTypeId defaultId) {
    if (value.IsInvalid() || value.IsNil()) return defaultId;
    // Only strings and numbers have a text; a number's text names no kind.
    if (!value.IsString()) return defaultId;
    return ParseUnitTypeName(value.ToString(), defaultId);
}
