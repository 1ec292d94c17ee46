// The unit pictures' frame of each vehicle class: one per kind, the escort carrier, the
// battlecruiser and the heavy cruiser their own, anything else (and no class) the plain frame 3.
#include "screens/hud/ClassIconFrame.h"

#include "units/classes/AirfieldClass.h"
#include "units/classes/CruiserClass.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipClass.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ClassIconFrameTest, EachKindHasItsFrameAndTheVariantsTheirOwn) {
    auto escortCarrier = std::make_unique<MMothershipClass>();
    escortCarrier->carrierEscort = true;
    auto battlecruiser = std::make_unique<MBattleship>();
    battlecruiser->battlecruiser = true;
    auto heavyCruiser = std::make_unique<MCruiserClass>();
    heavyCruiser->heavy = true;
    const struct {
        const char* what;
        std::unique_ptr<MVehicleClass> owned;
        const MVehicleClass* vehicleClass;
        int32_t frame;
    } cases[] = {
        {"dive bomber", std::make_unique<MPlaneClass>(VehicleKind::DiveBomber), nullptr, 14},
        {"carrier", std::make_unique<MMothershipClass>(), nullptr, 6},
        {"escort carrier", nullptr, escortCarrier.get(), 22},
        {"fighter", std::make_unique<MPlaneClass>(VehicleKind::Fighter), nullptr, 15},
        {"kamikaze", std::make_unique<MPlaneClass>(VehicleKind::Kamikaze), nullptr, 15},
        {"level bomber", std::make_unique<MPlaneClass>(VehicleKind::LevelBomber), nullptr, 17},
        {"torpedo bomber", std::make_unique<MPlaneClass>(VehicleKind::TorpedoBomber), nullptr, 19},
        {"large recon plane", std::make_unique<MPlaneClass>(VehicleKind::LargeReconPlane), nullptr, 16},
        {"small recon plane", std::make_unique<MPlaneClass>(VehicleKind::SmallReconPlane), nullptr, 16},
        {"recon plane of neither size", std::make_unique<MPlaneClass>(VehicleKind::ReconPlane), nullptr, 3},
        {"torpedo boat", std::make_unique<MTorpedoBoat>(), nullptr, 13},
        {"destroyer", std::make_unique<MDestroyer>(), nullptr, 4},
        {"battleship", std::make_unique<MBattleship>(), nullptr, 12},
        {"battlecruiser", nullptr, battlecruiser.get(), 21},
        {"cruiser", std::make_unique<MCruiserClass>(), nullptr, 7},
        {"heavy cruiser", nullptr, heavyCruiser.get(), 8},
        {"submarine", std::make_unique<MSubmarineClass>(), nullptr, 5},
        {"cargo", std::make_unique<MCargo>(), nullptr, 9},
        {"landing ship", std::make_unique<MLandingShipClass>(), nullptr, 11},
        {"airfield", std::make_unique<MAirfieldClass>(), nullptr, 3},
        {"no class", nullptr, nullptr, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetClassIconFrame(c.owned ? c.owned.get() : c.vehicleClass), c.frame) << c.what;
}

TEST(ClassIconFrameTest, UnitWheelFramesOfReinforcementsUnitsAndBaseSlots) {
    MPlaneClass fighter(VehicleKind::Fighter);
    MPlaneClass kamikaze(VehicleKind::Kamikaze);
    MPlaneClass diveBomber(VehicleKind::DiveBomber);
    MPlaneClass torpedoBomber(VehicleKind::TorpedoBomber);
    MPlaneClass recon(VehicleKind::SmallReconPlane);
    MLandingShipClass lsm;
    lsm.isLsm = true;
    MLandingShipClass lander;
    MMothershipClass carrier;
    MDestroyer destroyer;
    MSubmarineClass submarine;
    // A reinforcement still to come: a kamikaze is no fighter there, an LSM has its own frame.
    const struct {
        const MVehicleClass* c;
        int32_t pending, unit;
    } classes[] = {
        {&fighter, 15, 15}, {&kamikaze, 3, 15}, {&diveBomber, 14, 14}, {&torpedoBomber, 19, 19},
        {&recon, 16, 16},   {&lsm, 10, 10},     {&lander, 11, 11},     {&carrier, 6, 6},
        {&destroyer, 4, 4}, {&submarine, 5, 5}, {nullptr, 3, 3},
    };
    for (const auto& c : classes) {
        EXPECT_EQ(GetUnitItemIconFrame(c.c, false, false, false), c.pending) << (c.c ? c.c->GetClassName() : "none");
        EXPECT_EQ(GetUnitItemIconFrame(c.c, true, false, false), c.unit) << (c.c ? c.c->GetClassName() : "none");
    }
    // A squadron on its way to land blinks to its own frame while the phase is clear; a
    // reinforcement still to come cannot be landing.
    EXPECT_EQ(GetUnitItemIconFrame(&torpedoBomber, true, true, false), 33);
    EXPECT_EQ(GetUnitItemIconFrame(&torpedoBomber, true, true, true), 19);
    EXPECT_EQ(GetUnitItemIconFrame(&torpedoBomber, false, true, false), 19);
    // Air-base slots: killed and hangared or landing slots blink to their own frames; a shown
    // plane frame counts.
    const struct {
        int32_t status;
        bool landing, phase;
        const MVehicleClass* c;
        int32_t frame, counted;
    } slots[] = {
        {5, false, false, &fighter, 32, 0},  {5, false, true, &fighter, 15, 1},     {1, false, false, &fighter, 33, 0},
        {3, true, false, &fighter, 33, 0},   {3, false, false, &diveBomber, 14, 1}, {3, false, false, &recon, 17, 1},
        {2, false, false, &kamikaze, 15, 1},
    };
    for (const auto& s : slots) {
        int32_t shown = 0;
        EXPECT_EQ(GetSlotIconFrame(s.status, s.landing, s.c, s.phase, shown), s.frame) << s.status << s.landing;
        EXPECT_EQ(shown, s.counted) << s.status << s.landing;
    }
    EXPECT_EQ(GetBuildSlotIconFrame(0, &destroyer), 0);
    EXPECT_EQ(GetBuildSlotIconFrame(2, &destroyer), 4);
    EXPECT_EQ(GetBuildSlotIconFrame(1, &submarine), 5);
    EXPECT_EQ(GetBuildSlotIconFrame(1, &fighter), 14);
    EXPECT_EQ(GetBuildSlotIconFrame(1, &recon), 16);
}
