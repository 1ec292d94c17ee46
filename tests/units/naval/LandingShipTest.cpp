// A landing ship: its class keys, the choice of its landing point (and the navigator's choice of it
// again), the ground contact that opens it, its ramp, what it does to its building while it lies
// open, and the ids its messages carry.
#include "units/naval/LandingShip.h"

#include "ai/NavigatorBot.h"
#include "ai/ship/LandCommand.h"
#include "ai/ship/NavigatorCore.h"
#include "core/SingletonRegistry.h"
#include "net/MultiPlayer.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"
#include "support/GameScript.h"
#include "support/WarningManagerCleanup.h"
#include "units/GameUnit.h"
#include "units/UnitOrderType.h"
#include "units/WarningUnits.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/Gun.h"
#include "units/ground/LandFort.h"
#include "units/naval/ShipGameUnit.h"
#include "units/traffic/TrafficManager.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"
#include "world/update/WorldClock.h"

#include "ShipFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kLandingStep = 0.05f;

class LandingShipTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        landingClass.Attach(new MLandingShipClass());
        MLandingShipClass& c = *landingClass.Get();
        SetUpTestSlowClass(c, 60.0f, 10.0f, 6.0f, 500000.0f);
        c.landedDamage = 30;
        c.landedCapturePower = 50;
        c.capturePower = 20;
        ASSERT_TRUE(c.Validate());
    }
    void TearDown() override {
        landingShips.clear();
        buildings.clear();
        forts.clear();
        points.clear();
        ResetVehicleClasses();
        ShipFixture::TearDown();
    }

    MLandingShip& LandingShip(int32_t party, const cVector3& at) {
        landingShips.push_back(std::make_unique<MLandingShip>());
        MLandingShip& s = *landingShips.back();
        s.SetVehicleClass(landingClass.Get());
        s.party = party;
        s.active = true;
        cMatrix4 pose;
        pose.SetTranslation(at);
        s.AddToScene(nullptr, &world, pose);
        s.InitLandingParts(nullptr);
        return s;
    }
    // A building of the party at the point with a landing range and landing points 20 m south of
    // it, 10 m apart.
    MCommandBuilding& Building(int32_t party, const cVector3& at, int32_t range, int32_t pointCount) {
        buildings.push_back(std::make_unique<MCommandBuilding>());
        MCommandBuilding& b = *buildings.back();
        b.party = party;
        b.active = true;
        b.landingRange = range;
        for (int32_t i = 0; i < pointCount; ++i)
            b.AddLandingPoint(&Point(at + cVector3{static_cast<float>(10 * i), 0.0f, -20.0f}));
        cMatrix4 pose;
        pose.SetTranslation(at);
        b.AddToScene(nullptr, &world, pose);
        return b;
    }
    LandingPoint& Point(const cVector3& at) {
        points.push_back(std::make_unique<LandingPoint>());
        cMatrix4 pose;
        pose.SetTranslation(at);
        points.back()->AddToScene(nullptr, &world, pose);
        return *points.back();
    }
    // A ship on its way to the first landing point of a foreign building.
    MLandingShip& Approaching(MCommandBuilding*& building) {
        building = &Building(0, {0.0f, 0.0f, 300.0f}, 500, 1);
        MLandingShip& s = LandingShip(1, {0.0f, 0.0f, 0.0f});
        EXPECT_EQ(s.StartLanding(), MLandingShip::kStarted);
        return s;
    }

    cGameScript script;
    WorldOperator world;
    cRefPtr<MLandingShipClass> landingClass;
    std::vector<std::unique_ptr<LandingPoint>> points;
    std::vector<std::unique_ptr<MCommandBuilding>> buildings;
    std::vector<std::unique_ptr<MLandFort>> forts;
    std::vector<std::unique_ptr<MLandingShip>> landingShips;
};

} // namespace

TEST_F(LandingShipTest, TheClassReadsItsKeysWithExactSubTypes) {
    ASSERT_TRUE(script.Run("VehicleClass = {\n"
                           "  [40] = {Type = 'LandingShip', SubType = 'LCVP', LandedDamage = 7,\n"
                           "          LandedCapturePower = 45, LandingTroopType = 3},\n"
                           "  [41] = {Type = 'LandingShip', SubType = 'lcvp', Rocketer = true},\n"
                           "  [42] = {Type = 'LandingShip', SubType = 'LSM'}}"));
    const auto* lcvp = dynamic_cast<const MLandingShipClass*>(GetVehicleClass(40, false));
    const auto* lower = dynamic_cast<const MLandingShipClass*>(GetVehicleClass(41, false));
    const auto* lsm = dynamic_cast<const MLandingShipClass*>(GetVehicleClass(42, false));
    ASSERT_TRUE(lcvp && lower && lsm);
    EXPECT_TRUE(lcvp->isLcvp && !lcvp->isLsm && !lcvp->isOtherSubType);
    EXPECT_EQ(lcvp->landedDamage, 7);
    EXPECT_EQ(lcvp->landedCapturePower, 45);
    EXPECT_EQ(lcvp->landingTroopType, 3);
    EXPECT_TRUE(lcvp->HasLandingShips());
    // The sub-type is compared with its case; a rocket ship may not land troops.
    EXPECT_TRUE(!lower->isLcvp && lower->isOtherSubType);
    EXPECT_FALSE(lower->HasLandingShips());
    EXPECT_EQ(lower->landingTroopType, 1);
    EXPECT_TRUE(lsm->isLsm && !lsm->isOtherSubType);
    // The weapon rule: 8 weapons with 4 rockets is none, with 5 it is; 7 rockets alone are too few.
    EXPECT_FALSE(MLandingShip::CountsAsRocketShip(8, 4));
    EXPECT_TRUE(MLandingShip::CountsAsRocketShip(8, 5));
    EXPECT_FALSE(MLandingShip::CountsAsRocketShip(7, 7));
}

TEST_F(LandingShipTest, AShipOfMostlyRocketArtilleryIsARocketShip) {
    // Rocket launchers as light artillery (group 2) and as flak (group 5, not an artillery
    // group), a gun in each of the other three artillery groups, and a launcher whose name has
    // the wrong case.
    ClearDeviceClasses();
    ASSERT_TRUE(
        script.Run("DeviceClass = {"
                   " [1] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY', Name = 'Rocket launcher'},"
                   " [2] = {Type = 'Single_Turning_Gun', Function = 'MEDIUMARTILLERY', Name = 'Gun 5in'},"
                   " [3] = {Type = 'Single_Turning_Gun', Function = 'HEAVYARTILLERY', Name = 'Gun 8in'},"
                   " [4] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERYFLAK', Name = 'Gun 3in'},"
                   " [5] = {Type = 'Single_Turning_Gun', Function = 'FLAK', Name = 'Rocket flak'},"
                   " [6] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY', Name = 'rocket rail'}}"));
    std::array<MDeviceClass*, 6> classes{};
    for (int32_t index = 1; index <= 6; ++index) {
        classes[static_cast<size_t>(index - 1)] = GetDeviceClass(index, true);
        ASSERT_NE(classes[static_cast<size_t>(index - 1)], nullptr);
    }
    struct Case {
        std::array<int32_t, 6> mounts; // of each class 1..6
        bool rocketShip;
    };
    const Case cases[] = {
        {{4, 2, 1, 1, 0, 0}, false}, // 8 weapons, 4 rockets: half is not enough
        {{5, 1, 1, 1, 0, 0}, true},  // 8 weapons, 5 rockets
        {{7, 0, 0, 0, 0, 0}, false}, // all rockets but only 7
        {{5, 1, 1, 0, 4, 0}, false}, // the flak launchers count in no group: 7 weapons
        {{4, 1, 1, 1, 0, 2}, false}, // "rocket" in lower case is no rocket: 4 of 9
        {{6, 1, 1, 1, 0, 0}, true},  // 9 weapons, 6 rockets
    };
    for (const Case& c : cases) {
        MLandingShip& s = LandingShip(1, {0.0f, 0.0f, 0.0f});
        for (size_t cls = 0; cls < classes.size(); ++cls) {
            for (int32_t n = 0; n < c.mounts[cls]; ++n) {
                std::unique_ptr<SEntity> made = classes[cls]->CreateEntity(0);
                ASSERT_NE(dynamic_cast<MGun*>(made.get()), nullptr);
                made.release()->SetParent(&s);
            }
        }
        s.RebuildGunLists();
        EXPECT_EQ(s.IsRocketShip(), c.rocketShip)
            << c.mounts[0] << " launchers, " << c.mounts[4] << " flak, " << c.mounts[5] << " lower case";
    }
    landingShips.clear();
    for (MDeviceClass* cls : classes)
        cls->Release();
    ClearDeviceClasses();
}

TEST_F(LandingShipTest, StartLandingPicksTheNearestFreePointOrTellsWhyNot) {
    MLandingShip& first = LandingShip(1, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(first.StartLanding(), MLandingShip::kNoBuilding);
    Building(1, {0.0f, 0.0f, 100.0f}, 500, 2);
    EXPECT_EQ(first.StartLanding(), MLandingShip::kOnlyOwnBuildings);
    // 600 m off with a range of 500: out of range; at exactly 500 it qualifies.
    MCommandBuilding& foreign = Building(0, {0.0f, 0.0f, 600.0f}, 500, 0);
    EXPECT_EQ(first.StartLanding(), MLandingShip::kNoneInRange);
    EXPECT_FALSE(first.CanStartLanding());
    foreign.SetLocalMatrix([] {
        cMatrix4 m;
        m.SetTranslation({0.0f, 0.0f, 500.0f});
        return m;
    }());
    foreign.UpdateWorldMatrix();
    EXPECT_EQ(first.StartLanding(), MLandingShip::kNoFreeLandingPoint);
    EXPECT_EQ(first.GetLandingPoint(), nullptr);

    // Two free points, the second nearer to the first ship.
    LandingPoint& west = Point({-100.0f, 0.0f, 480.0f});
    LandingPoint& east = Point({10.0f, 0.0f, 480.0f});
    foreign.AddLandingPoint(&west);
    foreign.AddLandingPoint(&east);
    EXPECT_TRUE(first.CanStartLanding());
    EXPECT_EQ(first.StartLanding(), MLandingShip::kStarted);
    EXPECT_EQ(first.GetLandingPoint(), &east);
    EXPECT_EQ(first.GetCommandBuilding(), &foreign);
    EXPECT_EQ(east.GetOccupant(), &first);
    EXPECT_EQ(first.StartLanding(), MLandingShip::kAlreadyLanding);
    EXPECT_FALSE(first.CanStartLanding());
    MLandingShip& second = LandingShip(1, {0.0f, 0.0f, 10.0f});
    EXPECT_EQ(second.StartLanding(), MLandingShip::kStarted);
    EXPECT_EQ(second.GetLandingPoint(), &west);
    MLandingShip& third = LandingShip(1, {0.0f, 0.0f, 20.0f});
    EXPECT_EQ(third.StartLanding(), MLandingShip::kNoFreeLandingPoint);
    EXPECT_EQ(third.GetLandingPoint(), nullptr);
}

TEST_F(LandingShipTest, TheLandingDelayFollowsTheSpawnPhase) {
    MCommandBuilding& building = Building(0, {0.0f, 0.0f, 300.0f}, 500, 1);
    MLandingShip& s = LandingShip(1, {0.0f, 0.0f, 0.0f});
    s.spawnPhase = 2;
    float low = 10.0f;
    float high = 0.0f;
    for (int32_t i = 0; i < 200; ++i) {
        s.SetLandingTarget(building.LandingPoints()[0], &building);
        low = std::min(low, s.GetLandingDelay());
        high = std::max(high, s.GetLandingDelay());
    }
    EXPECT_GE(low, 3.0f);
    EXPECT_LE(high, 4.125f);
    // The draws spread over the range rather than sitting at one end.
    EXPECT_LT(low, 3.3f);
    EXPECT_GT(high, 3.8f);
}

TEST_F(LandingShipTest, EachTwoSecondCountdownEndsInItsFortyFirstStep) {
    MCommandBuilding* building = nullptr;
    MLandingShip& s = Approaching(building);
    // The landing point's troops walk a path from wherever the ship's bow comes to lie.
    GamePath trail;
    trail.AddToScene(nullptr, &world, cMatrix4{});
    trail.path.AddPoint({0.0f, 0.0f, 400.0f});
    trail.path.AddPoint({0.0f, 0.0f, 500.0f});
    building->LandingPoints()[0]->landingPaths.push_back({&trail, nullptr, nullptr, nullptr});
    float now = 100.0f;
    int32_t opened = 0;
    int32_t rampOpen = 0;
    int32_t landed = 0;
    for (int32_t step = 1; step <= 120 && !landed; ++step, now += kLandingStep) {
        s.StepLanding(kLandingStep, now, true);
        if (s.nyitva && !opened) opened = step;
        if (s.rampaElfordulas == 1.0f && !rampOpen) rampOpen = step;
        if (s.partraszalltunk) landed = step;
    }
    // The first touch starts the 2 s countdown; 0.05 s steps in single precision end it in its
    // 41st step, and the ramp's 2 s the same; the troops land in the step after.
    EXPECT_EQ(opened, 1 + 41);
    EXPECT_EQ(rampOpen, opened + 40);
    EXPECT_EQ(landed, rampOpen + 1);
    EXPECT_TRUE(s.horgony);
    EXPECT_TRUE(s.gyorsPartraszallas);
    EXPECT_EQ(s.rampaElfordulas, 1.0f);
    // Without a ramp part the troops leave from the ship itself.
    EXPECT_EQ(s.horgonyPont.z, s.GetWorldPosition().z);
    // The path starts at the bow: half the 60 m length ahead of the ship.
    EXPECT_FLOAT_EQ(trail.path.GetPoint(0).z, 30.0f);
    EXPECT_FLOAT_EQ(trail.path.GetPoint(1).z, 500.0f);
    building->LandingPoints()[0]->landingPaths.clear();
}

TEST_F(LandingShipTest, FlickeringGroundContactNeverOpensTheShip) {
    MCommandBuilding* building = nullptr;
    MLandingShip& s = Approaching(building);
    float now = 100.0f;
    // A touch every other second: on the ground for a second, then afloat for one; each change
    // restarts the 2 s countdown.
    for (int32_t step = 0; step < 400; ++step, now += kLandingStep)
        s.StepLanding(kLandingStep, now, step % 40 == 0);
    EXPECT_FALSE(s.nyitva);
    EXPECT_EQ(s.rampaElfordulas, 0.0f);
    // A touch once a second keeps a ship on the ground: the countdown of its first touch runs on
    // and it opens two seconds after it (steps of 0.25 s, exact in single precision).
    MLandingShip& bumping = LandingShip(1, {-50.0f, 0.0f, 0.0f});
    bumping.SetLandingTarget(building->LandingPoints()[0], building);
    int32_t opened = 0;
    for (int32_t step = 0; step <= 16 && !opened; ++step) {
        bumping.StepLanding(0.25f, 200.0f + 0.25f * static_cast<float>(step), step % 4 == 0);
        if (bumping.nyitva) opened = step;
    }
    EXPECT_EQ(opened, 8);
    // A ship never on the ground runs no countdown.
    MLandingShip& afloat = LandingShip(1, {50.0f, 0.0f, 0.0f});
    afloat.SetLandingTarget(building->LandingPoints()[0], building);
    for (int32_t step = 0; step < 100; ++step, now += kLandingStep)
        afloat.StepLanding(kLandingStep, now, false);
    EXPECT_FALSE(afloat.nyitva);
    EXPECT_EQ(afloat.nyitzarTimer, 0.0f);
}

TEST_F(LandingShipTest, AnOpenShipWearsItsBuildingDownBeyondTheArmourAndLeavesOnceItIsTaken) {
    MCommandBuilding* building = nullptr;
    MLandingShip& s = Approaching(building);
    building->maxHP = building->hp = 1000.0f;
    building->armour = 40.0f;
    s.UpdateLanded(kLandingStep);
    EXPECT_EQ(building->hp, 1000.0f);
    s.OpenAndAnchor();
    // Armour 40 against 30: nothing.
    s.UpdateLanded(kLandingStep);
    EXPECT_EQ(building->hp, 1000.0f);
    // Armour 10: 20 per second, 1.0 per step.
    building->armour = 10.0f;
    s.UpdateLanded(kLandingStep);
    EXPECT_FLOAT_EQ(building->hp, 999.0f);
    EXPECT_FALSE(s.removalPending);
    // The building becomes the ship's party: the ship goes.
    building->party = s.party;
    s.UpdateLanded(kLandingStep);
    EXPECT_TRUE(s.removedAfterLanding);
}

TEST_F(LandingShipTest, AnOpenShipCountsItsLandedPowerThroughItsLandingPointOnly) {
    MCommandBuilding& building = Building(2, {0.0f, 0.0f, 200.0f}, 500, 1);
    building.captureRange = 500;
    building.captureValue = 1000;
    building.captureDecay = 0.0f;
    MLandingShip& s = LandingShip(1, {0.0f, 0.0f, 0.0f});
    s.landingCommanderPlayer = 3;
    // Afloat in range it is a ship like any other: its capture power.
    building.EvaluateCapture();
    EXPECT_EQ(building.captureProgress, -20.0f);
    ASSERT_EQ(s.StartLanding(), MLandingShip::kStarted);
    s.OpenAndAnchor();
    // Open at its point: the landed power, not the ship's power as well.
    building.EvaluateCapture();
    EXPECT_EQ(building.captureProgress, -70.0f);
    // An open ship of another building's point counts nothing here.
    building.LandingPoints()[0]->SetOccupant(nullptr);
    building.EvaluateCapture();
    EXPECT_EQ(building.captureProgress, -70.0f);
}

TEST_F(LandingShipTest, MessagesNamingAnythingButALandingPointAndABuildingStartNothing) {
    MCommandBuilding& building = Building(0, {0.0f, 0.0f, 300.0f}, 500, 1);
    MLandingShip& s = LandingShip(1, {0.0f, 0.0f, 0.0f});
    LandingPoint* point = building.LandingPoints()[0];
    // A fort where the landing point should be, and the landing point where the building should be.
    MLandFort& fort = *forts.emplace_back(std::make_unique<MLandFort>());
    fort.AddToScene(nullptr, &world, cMatrix4{});
    MLandingShipStartLandingMsg start;
    start.entityId = s.Id();
    start.firstId = fort.Id();
    start.secondId = building.Id();
    EXPECT_TRUE(s.HandleMessage(start));
    start.firstId = point->Id();
    start.secondId = point->Id();
    EXPECT_TRUE(s.HandleMessage(start));
    EXPECT_EQ(s.GetLandingPoint(), nullptr);
    EXPECT_EQ(point->GetOccupant(), nullptr);
    // The right pair starts the landing and frees the ship's roles.
    s.roleAvailable[0] = 2;
    start.secondId = building.Id();
    EXPECT_TRUE(s.HandleMessage(start));
    EXPECT_EQ(s.GetLandingPoint(), point);
    EXPECT_EQ(point->GetOccupant(), &s);
    EXPECT_EQ(s.roleAvailable[0], 8);

    // The creation message carries the target and the spawn phase.
    s.spawnPhase = 3;
    MLandingShipCreateMsg create;
    s.FillCreateMessage(create);
    EXPECT_EQ(create.firstId, point->Id());
    EXPECT_EQ(create.secondId, building.Id());
    EXPECT_EQ(create.value, 3);
}

TEST_F(LandingShipTest, ASavedRecordIsReadBackAndABadOneIsClampedOrRefused) {
    ASSERT_TRUE(script.Run("Good = { nyitva = true, horgony = true, partraszalltunk = true, rampaElfordulas = 0.6,\n"
                           "  lastTalaj = 41.5, nyitzarTimer = 0.75, horgonyPont = { 120, 0.5, -340 },\n"
                           "  horgonyMatrix = { {0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {120, 0, -340, 1} } }\n"
                           "Bad = { nyitva = 'yes', horgony = true, partraszallas = 7, rampaElfordulas = 1e30,\n"
                           "  lastTalaj = 0/0, nyitzarTimer = 1e30, horgonyPont = { 0/0, 0, 0 } }\n"
                           "Low = { rampaElfordulas = -5, nyitzarTimer = 'soon' }\n"
                           "Skewed = { horgony = true, horgonyPont = { 120, 0.5, -340 },\n"
                           "  horgonyMatrix = { {0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {120, 1/0, -340, 1} } }"));
    const cScriptValue globals = script.Context().Globals();
    MLandingShip& good = LandingShip(1, {5.0f, 0.0f, 6.0f});
    good.ReadSaveRecord(globals.Field("Good"));
    EXPECT_TRUE(good.nyitva && good.horgony && good.partraszalltunk);
    EXPECT_FALSE(good.partraszallas || good.gyorsPartraszallas);
    EXPECT_FLOAT_EQ(good.rampaElfordulas, 0.6f);
    EXPECT_FLOAT_EQ(good.lastTalaj, 41.5f);
    EXPECT_FLOAT_EQ(good.nyitzarTimer, 0.75f);
    EXPECT_FLOAT_EQ(good.horgonyPont.x, 120.0f);
    EXPECT_FLOAT_EQ(good.horgonyPont.z, -340.0f);
    EXPECT_FLOAT_EQ(good.horgonyMatrix.m[0][2], 1.0f);
    EXPECT_FLOAT_EQ(good.horgonyMatrix.m[3][2], -340.0f);

    // Text for a flag and no numbers keep what the ship had; the ramp stops at open, the timer at
    // its start, and an anchor that is no place holds the ship where it lies.
    MLandingShip& bad = LandingShip(1, {5.0f, 0.0f, 6.0f});
    cMatrix4 pose;
    pose.SetTranslation({5.0f, 0.0f, 6.0f});
    bad.SetLocalMatrix(pose);
    bad.ReadSaveRecord(globals.Field("Bad"));
    EXPECT_FALSE(bad.nyitva);
    EXPECT_FALSE(bad.partraszallas);
    EXPECT_TRUE(bad.horgony);
    EXPECT_FLOAT_EQ(bad.rampaElfordulas, 1.0f);
    EXPECT_FLOAT_EQ(bad.lastTalaj, -1e10f);
    EXPECT_FLOAT_EQ(bad.nyitzarTimer, 2.0f);
    EXPECT_FLOAT_EQ(bad.horgonyPont.x, 5.0f);
    EXPECT_FLOAT_EQ(bad.horgonyPont.z, 6.0f);
    EXPECT_FLOAT_EQ(bad.horgonyMatrix.m[3][2], 6.0f);

    // A good place with a matrix that is none is refused as a whole.
    MLandingShip& skewed = LandingShip(1, {5.0f, 0.0f, 6.0f});
    skewed.SetLocalMatrix(pose);
    skewed.ReadSaveRecord(globals.Field("Skewed"));
    EXPECT_FLOAT_EQ(skewed.horgonyPont.x, 5.0f);
    EXPECT_FLOAT_EQ(skewed.horgonyMatrix.m[3][0], 5.0f);
    EXPECT_FLOAT_EQ(skewed.horgonyMatrix.m[3][1], 0.0f);

    MLandingShip& low = LandingShip(1, {0.0f, 0.0f, 0.0f});
    low.nyitzarTimer = 1.25f;
    low.ReadSaveRecord(globals.Field("Low"));
    EXPECT_FLOAT_EQ(low.rampaElfordulas, 0.0f);
    EXPECT_FLOAT_EQ(low.nyitzarTimer, 1.25f);
}

TEST_F(LandingShipTest, ItsTroopsAreRegisteredAtTheirPointAndWithdrawWhenItSinks) {
    g_World->traffic = std::make_unique<TrafficManager>();
    TrafficManager& traffic = *GetTrafficManager();
    landingClass->landingTroopType = 3;
    MCommandBuilding& building = Building(0, {0.0f, 0.0f, 300.0f}, 500, 2);
    MLandingShip& first = LandingShip(1, {0.0f, 0.0f, 0.0f});
    MLandingShip& second = LandingShip(1, {30.0f, 0.0f, 0.0f});
    ASSERT_EQ(first.StartLanding(), MLandingShip::kStarted);
    ASSERT_EQ(second.StartLanding(), MLandingShip::kStarted);
    TrafficManager::TroopLanding entry;
    ASSERT_TRUE(traffic.FindLanding(first.GetLandingPoint(), entry));
    EXPECT_EQ(entry.ship, &first);
    EXPECT_EQ(entry.building, &building);
    EXPECT_EQ(entry.troopType, 3);
    // Moved to the other ship's point, the first ship's landing replaces the entries of both.
    LandingPoint* secondPoint = second.GetLandingPoint();
    LandingPoint* firstPoint = first.GetLandingPoint();
    first.SetLandingTarget(secondPoint, &building);
    ASSERT_TRUE(traffic.FindLanding(secondPoint, entry));
    EXPECT_EQ(entry.ship, &first);
    EXPECT_FALSE(traffic.FindLanding(firstPoint, entry));
    second.SetLandingTarget(firstPoint, &building);
    // The sunk ship's troops go back; the other's stay.
    first.OnKilled();
    EXPECT_FALSE(traffic.FindLanding(secondPoint, entry));
    ASSERT_TRUE(traffic.FindLanding(firstPoint, entry));
    EXPECT_EQ(entry.ship, &second);
    g_World->traffic.reset();
}

TEST_F(LandingShipTest, AnIdleShipThatCouldLandWarnsItsLocalPlayerInAMatch) {
    g_World->SetLocalPlayerSlot(0);
    SetWarningUnitInfo(GetWarningUnits());
    WarningManager* manager = GetWarningManager();
    manager->Texts().messages[cString("captureshiprange")] = {cString("m")};
    GetWorldClock().worldTime = 10.0f;
    const auto warned = [&](MLandingShip& ship) {
        manager->ClearQueue();
        ship.StepLanding(kLandingStep, 10.0f, false);
        const std::vector<cString> ids = manager->WaitingIds();
        return ids.size() == 1 && std::string(ids[0].CStr()) == "captureshiprange";
    };
    MCommandBuilding& building = Building(0, {0.0f, 0.0f, 300.0f}, 500, 1);
    MLandingShip& ship = LandingShip(1, {0.0f, 0.0f, 0.0f});
    // The owner slot alone (SetOwner would give the ship the slot's party too).
    ship.owner = 0;
    ship.CreateCommandPart();
    ship.gameUnit->SetCommand(&g_orderKinds.stop, OrderTarget(cVector3{}));
    ASSERT_EQ(ship.GetActiveOrder(), &g_orderKinds.stop);
    // Single play: no word.
    EXPECT_FALSE(warned(ship));
    g_World->session.SetMode(MMultiPlayer::kModeHost);
    g_World->SetLocalPlayerSlot(0);
    EXPECT_TRUE(warned(ship));
    // Another player's ship, an order with a target, no free landing point: none.
    ship.owner = 3;
    EXPECT_FALSE(warned(ship));
    ship.owner = 0;
    EXPECT_TRUE(warned(ship));
    MLandingShip& moving = LandingShip(1, {10.0f, 0.0f, 0.0f});
    moving.owner = 0;
    moving.CreateCommandPart();
    moving.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 800.0f}));
    ASSERT_EQ(moving.GetActiveOrder(), &g_orderKinds.moveto);
    EXPECT_FALSE(warned(moving));
    building.ReserveNearestLandingPoint(&building);
    EXPECT_FALSE(warned(ship));

    g_World->session.SetMode(MMultiPlayer::kModeNone);
    DeleteWarningManager(manager);
    GetWorldClock().worldTime = 0.0f;
}

TEST_F(LandingShipTest, ASmallShipHidesItsSoldiersAsTheTroopsLandAndABigOneKeepsThem) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big);
        landingClass->bigLandingShip = big;
        MCommandBuilding& building = Building(0, {big ? 1000.0f : 0.0f, 0.0f, 300.0f}, 500, 1);
        MLandingShip& s = LandingShip(1, {big ? 1000.0f : 0.0f, 0.0f, 0.0f});
        ASSERT_EQ(s.StartLanding(), MLandingShip::kStarted);
        ASSERT_EQ(s.GetCommandBuilding(), &building);
        cRefPtr<c3dNode> root(new c3dNode(cString("hull")));
        c3dNode* soldiers = new c3dNode(cString("soldiers"));
        root->AddChild(soldiers);
        s.modelRoot = root.Get();
        float now = 100.0f;
        for (int32_t step = 0; step < 200 && !s.partraszalltunk; ++step, now += kLandingStep)
            s.StepLanding(kLandingStep, now, true);
        ASSERT_TRUE(s.partraszalltunk);
        EXPECT_EQ(soldiers->GetDissolve(), big ? 1.0f : 0.0f);
        s.modelRoot = nullptr;
    }
}

TEST_F(LandingShipTest, TheLandCommandChoosesItsZoneAgainFromItsBuilding) {
    // Points 20 m south of the building at x 0 and 10.
    MCommandBuilding& building = Building(0, {0.0f, 0.0f, 300.0f}, 500, 2);
    const std::vector<LandingPoint*> places = building.LandingPoints();
    ASSERT_EQ(places.size(), 2u);
    MLandingShip& first = LandingShip(1, {0.0f, 0.0f, 0.0f});
    MLandingShip& second = LandingShip(1, {20.0f, 0.0f, 0.0f});
    // Without a zone the order's building picks the nearest free place and assigns it.
    EXPECT_EQ(LandCommand::ChooseZoneAgain(first, nullptr, &building), places[0]);
    EXPECT_EQ(first.GetLandingPoint(), places[0]);
    EXPECT_EQ(first.GetCommandBuilding(), &building);
    EXPECT_EQ(places[0]->GetOccupant(), &first);
    // The next ship gets the other one.
    EXPECT_EQ(LandCommand::ChooseZoneAgain(second, nullptr, &building), places[1]);
    EXPECT_EQ(places[1]->GetOccupant(), &second);
    // With a zone its own building answers, and the place the ship holds stays its own.
    EXPECT_EQ(LandCommand::ChooseZoneAgain(first, places[0], nullptr), places[0]);
    EXPECT_EQ(places[0]->GetOccupant(), &first);
    // A ship whose zone was dropped finds none free: it keeps none.
    MLandingShip& third = LandingShip(1, {0.0f, 0.0f, 10.0f});
    EXPECT_EQ(LandCommand::ChooseZoneAgain(third, nullptr, &building), nullptr);
    EXPECT_EQ(third.GetLandingPoint(), nullptr);
    // An order target that is no building chooses nothing.
    EXPECT_EQ(LandCommand::ChooseZoneAgain(third, nullptr, &second), nullptr);
    // Once the first leaves its place, the third moves in.
    building.MoveReservation(&first, nullptr);
    first.AssignLandingPoint(nullptr, nullptr);
    EXPECT_EQ(LandCommand::ChooseZoneAgain(third, nullptr, &building), places[0]);
    EXPECT_EQ(third.GetLandingPoint(), places[0]);
}

namespace {

TEST_F(LandingShipTest, TheLandCommandTriesForABetterPlaceOnlyWhenItsRetryTimeRunsOut) {
    // Two places 2 km north, 10 m apart; the ship lies south-west, so the western one is nearer.
    MCommandBuilding& building = Building(0, {0.0f, 0.0f, 2000.0f}, 3000, 2);
    const std::vector<LandingPoint*> places = building.LandingPoints();
    MLandingShip& other = LandingShip(1, {-500.0f, 0.0f, 10.0f});
    MLandingShip& s = LandingShip(1, {-500.0f, 0.0f, 0.0f});
    ASSERT_EQ(LandCommand::ChooseZoneAgain(other, nullptr, &building), places[0]);
    ASSERT_EQ(LandCommand::ChooseZoneAgain(s, nullptr, &building), places[1]);
    // The building lets both reservations go (as when it changes hands): the other ship leaves, ours
    // still heads for the place it was given.
    building.MoveReservation(&other, nullptr);
    other.AssignLandingPoint(nullptr, nullptr);
    building.MoveReservation(&s, nullptr);
    ASSERT_EQ(places[1]->GetOccupant(), nullptr);

    s.CreateCommandPart();
    s.gameUnit->SetCommand(&g_orderKinds.land, OrderTarget(static_cast<SEntity*>(&building)));
    s.navigator->ChooseCommand(&g_orderKinds.land);
    auto& land = static_cast<LandCommand&>(*s.navigator->Core()->Command(NavigatorCommandId::kLand));
    // The first second of the entry's timer keeps the place held.
    land.Update(0.5f);
    EXPECT_NEAR(land.retryTimer, 0.5f, 1e-6f);
    EXPECT_EQ(s.GetLandingPoint(), places[1]);
    // Run out: the building gives the nearer free place, and the next try waits 3 to 5 s.
    land.Update(0.6f);
    EXPECT_EQ(s.GetLandingPoint(), places[0]);
    EXPECT_EQ(places[0]->GetOccupant(), &s);
    const float wait = land.retryTimer;
    EXPECT_GE(wait, LandCommand::kRetryMin);
    EXPECT_LE(wait, LandCommand::kRetryMax);
    land.Update(2.0f);
    EXPECT_NEAR(land.retryTimer, wait - 2.0f, 1e-5f);
    EXPECT_FALSE(land.landed);
}

TEST_F(LandingShipTest, AShipBoundForACommandBuildingIsThereInsideItsCaptureRadiusLessItsLength) {
    // Capture radius 500, ship length 60: there once closer than 440 m, far from the point itself.
    for (const float z : {435.0f, 445.0f}) {
        MCommandBuilding& building = Building(0, {0.0f, 0.0f, z}, 500, 0);
        MLandingShip& s = LandingShip(1, {0.0f, 0.0f, 0.0f});
        s.CreateCommandPart();
        s.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(static_cast<SEntity*>(&building)));
        s.navigator->ChooseCommand(&g_orderKinds.moveto);
        s.navigator->Core()->Command(NavigatorCommandId::kMoveToPos)->Update(0.25f);
        EXPECT_EQ(s.gameUnit->GetCurrentOrder() != &g_orderKinds.moveto, z < 440.0f) << z;
    }
}

// A landing ship waits out its landing delay with its engines stopped, then brings them up over
// one second: 3 s of delay give nothing after 2.5 s, a quarter at 3.25 s and all at 4 s.
TEST_F(LandingShipTest, TheLandCommandHoldsTheShipForItsLandingDelay) {
    MLandingShip& s = LandingShip(1, {0.0f, 0.0f, 0.0f});
    s.landingDelay = 3.0f;
    s.CreateCommandPart();
    s.gameUnit->SetCommand(&g_orderKinds.land, OrderTarget(cVector3{0.0f, 0.0f, 2000.0f}));
    s.navigator->ChooseCommand(&g_orderKinds.land);
    NavigatorCore& core = *s.navigator->Core();
    auto& land = static_cast<LandCommand&>(*core.Command(NavigatorCommandId::kLand));
    EXPECT_EQ(land.throttleTimer, 3.0f);
    const struct { float dt, speedFactor; } steps[] = {{2.5f, 0.0f}, {0.75f, 0.25f}, {0.75f, 1.0f}};
    for (const auto& step : steps) {
        land.Update(step.dt);
        EXPECT_FALSE(land.landed);
        EXPECT_NEAR(core.speedFactor, step.speedFactor, 1e-5f) << land.throttleTimer;
    }
}

TEST_F(LandingShipTest, ALandingShipCountsAsLandedWithin350MetresAndFortyFiveDegreesOrOnceClose) {
    // The ship lies at the origin heading north; the order names a point on a beach.
    const struct {
        cVector2 point;
        bool landed;
        float speedFactor;
    } cases[] = {
        // 340 m dead ahead: landed, the beaching run at full speed.
        {{0.0f, 340.0f}, true, 1.0f},
        // 340 m at 50 degrees: the approach goes on, its engines coming up over the first second
        // (half way after 0.5 s).
        {{260.5f, 218.6f}, false, 0.5f},
        // 100 m abeam: within sqrt(12000) = 109.5 m, landed; 90 degrees off, the run at half speed.
        {{100.0f, 0.0f}, true, 0.5f},
        // 400 m dead ahead: still approaching.
        {{0.0f, 400.0f}, false, 0.5f},
    };
    for (const auto& c : cases) {
        MLandingShip& s = LandingShip(1, {0.0f, 0.0f, 0.0f});
        s.CreateCommandPart();
        s.gameUnit->SetCommand(&g_orderKinds.land, OrderTarget(cVector3{c.point.x, 0.0f, c.point.y}));
        s.navigator->ChooseCommand(&g_orderKinds.land);
        NavigatorCore& core = *s.navigator->Core();
        auto& land = static_cast<LandCommand&>(*core.Command(NavigatorCommandId::kLand));
        land.Update(0.5f);
        EXPECT_EQ(land.landed, c.landed) << c.point.x << ' ' << c.point.y;
        EXPECT_NEAR(core.speedFactor, c.speedFactor, 1e-5f) << c.point.x << ' ' << c.point.y;
    }
}

} // namespace
