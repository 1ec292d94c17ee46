#include "units/UnitCategory.h"

#include <strings.h>

namespace {

constexpr const char* kCategoryNames[UnitCat::kCount] = {
    "mothership",  "destroyer",  "torpedoboat",   "battleship", "cruiser",    "cargo",    "landingship",
    "levelbomber", "divebomber", "torpedobomber", "fighter",    "reconplane", "kamikaze", "submarine",
    "landvehicle", "landfort",   "airfield",      "shipyard",   "path",       "other"};

constexpr const char* kDisplayKeys[UnitCat::kCount] = {"globals.unitcat_carrier",
                                                       "globals.unitcat_destroyer",
                                                       "globals.unitcat_torpedoboat",
                                                       "globals.unitcat_battleship",
                                                       "globals.unitcat_cruiser",
                                                       "globals.unitcat_cargo",
                                                       "globals.unitcat_landingship",
                                                       "globals.unitcat_levelbomber",
                                                       "globals.unitcat_divebomber",
                                                       "globals.unitcat_torpedobomber",
                                                       "globals.unitcat_fighter",
                                                       "globals.unitcat_reconplane",
                                                       "globals.unitcat_kamikaze",
                                                       "globals.unitcat_submarine",
                                                       "globals.unitcat_landvehicle",
                                                       "globals.unitcat_landfort",
                                                       "globals.unitcat_airfield",
                                                       "globals.unitcat_shipyard",
                                                       "",
                                                       ""};

constexpr const char* kLostWarningKeys[UnitCat::kCount] = {"globals.warn_carrier_lost",
                                                           "globals.warn_destroyer_lost",
                                                           "globals.warn_torpedoboat_lost",
                                                           "globals.warn_battleship_lost",
                                                           "globals.warn_cruiser_lost",
                                                           "globals.warn_cargo_lost",
                                                           "globals.warn_landingship_lost",
                                                           "globals.warn_levelbomber_lost",
                                                           "globals.warn_divebomber_lost",
                                                           "globals.warn_torpedobomber_lost",
                                                           "globals.warn_fighter_lost",
                                                           "globals.warn_reconplane_lost",
                                                           "globals.warn_kamikaze_lost",
                                                           "globals.warn_submarine_lost",
                                                           "globals.warn_landvehicle_lost",
                                                           "globals.warn_landfort_lost",
                                                           "globals.warn_airfield_lost",
                                                           "globals.warn_shipyard_lost",
                                                           "",
                                                           ""};

struct TypeNameCategory {
    const char* name;
    UnitCategory category;
};

// In the order they are compared.
constexpr TypeNameCategory kTypeNames[] = {
    {"Destroyer", 1},        {"Cruiser", 4},     {"LandingShip", 6}, {"Cargo", 5},         {"BattleShip", 3},
    {"Submarine", 13},       {"TorpedoBoat", 2}, {"MotherShip", 0},  {"ReconPlane", 11},   {"SmallReconPlane", 11},
    {"LargeReconPlane", 11}, {"Fighter", 10},    {"DiveBomber", 8},  {"TorpedoBomber", 9}, {"Kamikaze", 12},
    {"LevelBomber", 7},      {"AirField", 16},   {"Shipyard", 17},   {"LandVehicle", 14},  {"LandFort", 15},
};

const char* Entry(const char* const (&table)[UnitCat::kCount], UnitCategory category) {
    return category >= 0 && category < UnitCat::kCount ? table[category] : "";
}

} // namespace

const char* GetUnitCategoryName(UnitCategory category) {
    return Entry(kCategoryNames, category);
}

const char* GetUnitCategoryDisplayKey(UnitCategory category) {
    return Entry(kDisplayKeys, category);
}

const char* GetUnitCategoryLostWarningKey(UnitCategory category) {
    return Entry(kLostWarningKeys, category);
}

UnitCategory GetUnitCategoryByName(const char* name) {
    if (!name) return UnitCat::kOther;
    for (const TypeNameCategory& entry : kTypeNames)
        if (strcasecmp(entry.name, name) == 0) return entry.category;
    return UnitCat::kOther;
}

UnitCategory GetUnitCategoryByCategoryName(const char* name) {
    if (!name) return UnitCat::kOther;
    // "other" itself is never compared.
    for (UnitCategory category = 0; category < UnitCat::kOther; ++category)
        if (strcasecmp(kCategoryNames[category], name) == 0) return category;
    return UnitCat::kOther;
}
