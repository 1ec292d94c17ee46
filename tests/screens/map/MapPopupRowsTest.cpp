// What a map popup shows of a unit: the class-icon frame of every ship kind and its sub-types, the
// plane roles and the land units, the damage flags of a ship (flooding and burning only past 0.9, a
// gun out of action), the health a marker shows and the spinning markers of the open objectives.
#include "screens/map/Map.h"
#include "screens/map/MapUnitMarker.h"
#include "screens/map/UnitIconIndex.h"

#include "mission/Objective.h"
#include "mission/Objectives.h"
#include "support/NetTestEntity.h"
#include "units/naval/Ship.h"
#include "units/classes/CruiserClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"

#include <gtest/gtest.h>

TEST(UnitIconIndexTest, EveryShipKindItsSubTypesAndThePlaneRolesHaveTheirFrame) {
    struct sCase {
        VehicleKind kind;
        const char* flag;
        int32_t icon;
    };
    const sCase cases[] = {
        {VehicleKind::BattleShip, "", 2},       {VehicleKind::BattleShip, "battlecruiser", 23},
        {VehicleKind::Cruiser, "", 4},          {VehicleKind::Cruiser, "heavy", 3},
        {VehicleKind::MotherShip, "", 5},       {VehicleKind::MotherShip, "escort", 6},
        {VehicleKind::Destroyer, "", 8},        {VehicleKind::LandingShip, "", 10},
        {VehicleKind::LandingShip, "lcvp", 26}, {VehicleKind::LandingShip, "lsm", 27},
        {VehicleKind::Cargo, "", 21},           {VehicleKind::Cargo, "troops", 22},
        {VehicleKind::TorpedoBoat, "", 13},     {VehicleKind::Submarine, "", 16},
    };
    for (const sCase& c : cases) {
        cRefPtr<MShipClass> cls;
        cls.Attach(CreateShipClassOfKind(c.kind));
        const std::string flag = c.flag;
        if (flag == "battlecruiser") dynamic_cast<MBattleship&>(*cls).battlecruiser = true;
        if (flag == "heavy") dynamic_cast<MCruiserClass&>(*cls).heavy = true;
        if (flag == "escort") dynamic_cast<MMothershipClass&>(*cls).carrierEscort = true;
        if (flag == "lcvp") dynamic_cast<MLandingShipClass&>(*cls).isLcvp = true;
        if (flag == "lsm") dynamic_cast<MLandingShipClass&>(*cls).isLsm = true;
        if (flag == "troops") dynamic_cast<MCargo&>(*cls).troopTransport = true;
        EXPECT_EQ(GetUnitIconIndex(nullptr, cls.Get()), c.icon) << static_cast<int32_t>(c.kind) << " " << flag;
    }
    const std::pair<VehicleKind, int32_t> planes[] = {
        {VehicleKind::LevelBomber, 1}, {VehicleKind::DiveBomber, 1}, {VehicleKind::TorpedoBomber, 17},
        {VehicleKind::Kamikaze, 11},   {VehicleKind::Fighter, 9},    {VehicleKind::SmallReconPlane, 9}};
    for (const auto& [kind, icon] : planes) {
        MVehicleClass cls(kind);
        EXPECT_EQ(GetUnitIconIndex(nullptr, &cls), icon) << static_cast<int32_t>(kind);
    }
    MVehicleClass dummy(VehicleKind::DummyTargetVehicle);
    EXPECT_EQ(GetUnitIconIndex(nullptr, &dummy), 12);
    EXPECT_EQ(GetUnitIconIndex(nullptr, nullptr), 0) << "neither unit nor class";
    // The payload rows of a plane unit.
    const std::pair<int32_t, int32_t> payloads[] = {{9, 1}, {13, 1}, {10, 17}, {11, 7}, {15, 12}, {18, 14}, {0, 9}};
    for (const auto& [payload, icon] : payloads)
        EXPECT_EQ(PlaneIconByPayload(payload), icon) << payload;
}

TEST(UnitIconIndexTest, BasesAndLandUnitsHaveTheirFrameOnlyWhenNoClassIsGiven) {
    struct sCase {
        int32_t typeCode;
        int32_t icon;
    };
    for (const sCase c : {sCase{70, 15}, sCase{69, 20}, sCase{26, 30}, sCase{25, 25}}) {
        cNetTestEntity unit;
        unit.typeCode = c.typeCode;
        EXPECT_EQ(GetUnitIconIndex(&unit, nullptr), c.icon) << c.typeCode;
        // A class given decides over the unit.
        MVehicleClass fighter(VehicleKind::Fighter);
        EXPECT_EQ(GetUnitIconIndex(&unit, &fighter), 9) << c.typeCode;
    }
}

TEST(MapMarkerDamageTest, FloodingAndBurningCountPastNineTenthsAndHealthIsTheUnitsOwn) {
    cRefPtr<MShipClass> cls;
    cls.Attach(CreateShipClassOfKind(VehicleKind::Destroyer));
    MDestroyerShip ship;
    ship.SetVehicleClass(cls.Get());
    MapUnitMarker marker(&ship);
    struct sCase {
        float leak, fire;
        bool flooding, burning;
    };
    for (const sCase c :
         {sCase{0.95f, 0.9f, true, false}, sCase{0.9f, 0.91f, false, true}, sCase{0.0f, 0.0f, false, false}}) {
        ship.damageControl.SetLeak(c.leak);
        ship.damageControl.SetFire(c.fire);
        const MapUnitMarker::sDamageFlags flags = marker.GetDamageFlags();
        EXPECT_EQ(flags.flooding, c.flooding) << c.leak;
        EXPECT_EQ(flags.burning, c.burning) << c.fire;
        EXPECT_FALSE(flags.deviceFailure);
        EXPECT_FALSE(flags.special) << "a surface ship";
        EXPECT_EQ(flags.Any(), c.flooding || c.burning);
        EXPECT_EQ(flags.Get(0), c.flooding);
        EXPECT_EQ(flags.Get(1), c.burning);
    }
    // A unit that is no ship has no damage flags.
    cNetTestEntity building;
    EXPECT_FALSE(MapUnitMarker(&building).GetDamageFlags().Any());
    EXPECT_FLOAT_EQ(GetMarkerHealth(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(GetMarkerHealth(&ship), ship.GetHpFraction());
}

TEST(MapObjectiveMarkersTest, OpenObjectivesSpinTheHighlightedOneTwiceAsFastAndHiddenOnesNeverShow) {
    GIMap map;
    map.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
    MObjectives objectives(0);
    objectives.Add(cString("primary"), cString("text"), MObjective::kPrimary, true);
    objectives.AddPosition(cString("primary"), {100.0f, 5.0f, 200.0f});
    objectives.Add(cString("secondary"), cString("text"), MObjective::kSecondary, true);
    objectives.AddPosition(cString("secondary"), {-300.0f, 0.0f, 40.0f});
    objectives.Add(cString("hidden"), cString("text"), MObjective::kHidden, true);
    objectives.AddPosition(cString("hidden"), {0.0f, 0.0f, 0.0f});
    objectives.Add(cString("done"), cString("text"), MObjective::kPrimary, true);
    objectives.AddPosition(cString("done"), {0.0f, 0.0f, 0.0f});
    objectives.Completed(cString("done"), cString(), true);
    map.objectives = &objectives;
    map.UpdateObjectiveMarkers(2.0f);
    const auto& markers = map.ObjectiveMarkers();
    ASSERT_EQ(markers.size(), 2u) << "a hidden objective never shows; a completed one no longer";
    EXPECT_TRUE(markers[0].primary);
    EXPECT_FALSE(markers[1].primary);
    // 0.3925 rad a second, 0.4 alpha when not highlighted; placed on the stored point.
    EXPECT_NEAR(markers[0].angle, 0.785f, 1e-5f);
    EXPECT_FLOAT_EQ(markers[0].alpha, 0.4f);
    EXPECT_FLOAT_EQ(markers[1].placed.x, -300.0f);
    EXPECT_FLOAT_EQ(markers[0].placed.y, 5.0f);
    // The highlighted angle runs at 0.785 rad a second and wraps past two pi.
    EXPECT_NEAR(map.spinHighlighted, 1.57f, 1e-5f);
    map.UpdateObjectiveMarkers(8.0f);
    EXPECT_NEAR(map.spinNormal, 0.785f + 3.14f, 1e-4f);
    EXPECT_NEAR(map.spinHighlighted, 1.57f + 6.28f - 6.2831853f, 1e-4f);
    EXPECT_EQ(map.ObjectiveMarkers().size(), 2u) << "made afresh, not added again";
}
