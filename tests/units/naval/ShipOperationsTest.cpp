// Where an attacker aims at a ship: its working aim points by weight, else a point of the hull box
// that narrows toward bow and stern.
#include "ai/NavigatorBot.h"
#include "core/math/Matrix4.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "support/HitGeometry.h"
#include "units/Bullet.h"
#include "units/naval/Ship.h"
#include "units/air/bot/PilotTargetTracker.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/ShipClass.h"
#include "units/devices/CatapultMount.h"
#include "units/devices/DeviceKinds.h"
#include "units/devices/Gun.h"
#include "units/naval/HullAimPoints.h"
#include "units/weapons/GunnerAim.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/scene/EntityModel.h"

#include "ShipFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using ShipAimPointTest = ShipFixture;

TEST_F(ShipAimPointTest, WithoutChanceAPointOfTheHullBoxNarrowingTowardTheEnds) {
    MDestroyerShip& s = Launch();
    s.aimPoints[MShip::kAimEngineRoom] = {{0.0f, 1.0f, -20.0f}, true};
    const cVector3 centre{0.0f, 2.0f, 0.0f};
    for (int32_t i = 0; i < 2000; ++i) {
        const cVector3 p = s.GetAimPoint({1.0f, 1.0f, 1.0f}, centre, 0.0f, 1.0f, 1.0f, 1.0f);
        // Length 100, width 10, height 9.
        const float z = std::fabs(p.z) / 50.0f;
        ASSERT_LE(z, 1.0f + 1e-5f);
        const float taper = z <= 0.6f ? 1.0f : 1.0f - 0.9f * (z - 0.6f) / 0.4f;
        ASSERT_LE(std::fabs(p.x), taper * 5.0f + 1e-4f) << p.z;
        ASSERT_GE(p.y, 2.0f);
        ASSERT_LE(p.y, 2.0f + 9.0f / 4.0f + 1e-5f);
    }
}

// A plane's target tracker takes its point from the ship: the selector is the chance of a vital
// section and the weights are the engine room's, the magazine's and the fuel tank's, in that order.
TEST_F(ShipAimPointTest, APlanesTrackerAimsAtTheSectionItsWeightsChoose) {
    MDestroyerShip& s = Launch();
    const std::array<cVector3, 3> points = {{{1, 3, 10}, {2, 2, -5}, {3, 1, -30}}};
    for (size_t i = 0; i < 3; ++i)
        s.aimPoints[i] = {points[i], true};
    const std::pair<std::array<float, 3>, size_t> cases[] = {
        {{1, 0, 0}, MShip::kAimEngineRoom}, {{0, 1, 0}, MShip::kAimMagazine}, {{0, 0, 1}, MShip::kAimFuelTank}};
    for (const auto& [weights, section] : cases) {
        PilotTargetTracker tracker;
        tracker.selector = 1.0f;
        for (size_t k = 0; k < 3; ++k)
            tracker.weights[k] = weights[k];
        tracker.SetTarget(&s);
        EXPECT_EQ(tracker.Offset().x, points[section].x) << section;
        EXPECT_EQ(tracker.Offset().z, points[section].z) << section;
    }
}

TEST_F(ShipAimPointTest, WithFullChanceTheWorkingAimPointsComeBackByTheirWeights) {
    MDestroyerShip& s = Launch();
    const std::array<cVector3, 3> points = {{{0, 3, 10}, {0, 2, -5}, {0, 1, -30}}};
    for (size_t i = 0; i < 3; ++i)
        s.aimPoints[i] = {points[i], true};
    const auto count = [&](std::array<int32_t, 3>& hits) {
        hits = {};
        for (int32_t i = 0; i < 3000; ++i) {
            const cVector3 p = s.GetAimPoint({1, 1, 1}, {}, 1.0f, 1.0f, 1.0f, 1.0f);
            for (size_t k = 0; k < 3; ++k)
                if (p.z == points[k].z) ++hits[k];
        }
    };
    std::array<int32_t, 3> hits{};
    count(hits);
    for (int32_t h : hits) {
        EXPECT_GT(h, 850);
        EXPECT_LT(h, 1150);
    }
    // A jammed engine room (failure kind 5) is never chosen.
    s.damageControl.AddEngineJam();
    count(hits);
    EXPECT_EQ(hits[MShip::kAimEngineRoom], 0);
    EXPECT_EQ(hits[0] + hits[1], 3000);
    // No valid point left: the hull box.
    for (auto& aim : s.aimPoints)
        aim.valid = false;
    count(hits);
    EXPECT_LT(hits[0] + hits[1] + hits[2], 10);
}

TEST_F(ShipAimPointTest, TheAimPointsComeFromTheHullsZonesAndTheGunnersAimAtThem) {
    MDestroyerShip& s = Launch();
    TestModelTree model({"hull"});
    cRefPtr<MGeomMesh> magazine = WallMesh(-2.0f, "magazine");
    cRefPtr<MGeomMesh> engine = WallMesh(7.0f, "EngineRoom");
    cRefPtr<MGeomMesh> body = WallMesh(3.0f);
    ASSERT_TRUE(magazine && engine && body);
    model.AddGeometry(body, model.Node("hull"));
    model.AddGeometry(magazine, model.Node("hull"));
    model.AddGeometry(engine, model.Node("hull"));
    s.SetEntityModel(std::make_unique<MEntityModel>(&s, model.instance.Get()));
    s.aimPoints[MShip::kAimFuelTank] = {{1.0f, 1.0f, 1.0f}, true};
    FindHullAimPoints(s);
    EXPECT_TRUE(s.aimPoints[MShip::kAimMagazine].valid);
    EXPECT_FLOAT_EQ(s.aimPoints[MShip::kAimMagazine].point.x, -2.0f);
    EXPECT_FLOAT_EQ(s.aimPoints[MShip::kAimMagazine].point.y, 0.0f);
    EXPECT_TRUE(s.aimPoints[MShip::kAimEngineRoom].valid);
    EXPECT_FLOAT_EQ(s.aimPoints[MShip::kAimEngineRoom].point.x, 7.0f);
    EXPECT_FALSE(s.aimPoints[MShip::kAimFuelTank].valid) << "a zone the model lacks is absent";

    // The gunners' choice on a ship is the ship's: the magazine alone by weight, the hull without
    // a chance.
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(ChooseAimPoint(s, {0.6f, 0.6f, 0.6f}, {}, 1.0f, 0.0f, 1.0f, 1.0f).x, -2.0f);
    for (int32_t i = 0; i < 200; ++i) {
        const cVector3 p = ChooseAimPoint(s, {0.6f, 0.6f, 0.6f}, {}, -1.0f, 1.0f, 1.0f, 1.0f);
        // Width 10, height 9, length 100: x within 3, y in [0, 1.35], z within 30.
        ASSERT_LE(std::fabs(p.x), 3.0f + 1e-4f);
        ASSERT_GE(p.y, 0.0f);
        ASSERT_LE(p.y, 1.35f + 1e-4f);
        ASSERT_LE(std::fabs(p.z), 30.0f + 1e-4f);
    }
    s.SetEntityModel(nullptr);
}

using ShipUnitOperationsTest = ShipFixture;

TEST_F(ShipUnitOperationsTest, TheNameOnScreenIsTheGivenOneEvenEmptyElseTheClassName) {
    shipClass->SetName(cString("Vigilant class"));
    MDestroyerShip& s = Launch();
    EXPECT_STREQ(s.GetGuiName(), "Vigilant class");
    s.SetGuiName(cString("Harrier"), 0);
    EXPECT_STREQ(s.GetGuiName(), "Harrier");
    // A name given empty stays empty: it does not fall back to the class or the entity name.
    s.SetName("ship_04");
    s.SetGuiName(cString(""), 0);
    EXPECT_STREQ(s.GetGuiName(), "");
}

TEST_F(ShipUnitOperationsTest, OnlyProjectilesOfSurfaceShipsAreOfInterest) {
    MDestroyerShip& s = Launch();
    struct Case {
        int32_t launcherType;
        int32_t kind;
        bool interesting;
    };
    const Case cases[] = {
        {7, 1, true},   // destroyer
        {10, 1, true},  // cruiser
        {9, 1, true},   // mothership
        {8, 1, false},  // submarine
        {15, 1, false}, // plane
        {7, 2, false},  // another kind of record
    };
    for (const Case& c : cases) {
        MShip launcher(c.launcherType, true, 0);
        MBullet shell;
        shell.part.SetOwner(&launcher);
        EXPECT_EQ(s.IsTargetOfInterest({c.kind, &shell}), c.interesting) << c.launcherType << " " << c.kind;
    }
    // Not a projectile, no entity, a launcher that is gone.
    MShip other(7, true, 0);
    EXPECT_FALSE(s.IsTargetOfInterest({1, &other}));
    EXPECT_FALSE(s.IsTargetOfInterest({1, nullptr}));
    MBullet orphan;
    {
        MShip gone(7, true, 0);
        orphan.part.SetOwner(&gone);
    }
    EXPECT_FALSE(s.IsTargetOfInterest({1, &orphan}));
}

TEST_F(ShipUnitOperationsTest, TheWeaponKindEntryIsTheFirstWeaponsFireMode) {
    MDestroyerShip& s = Launch();
    EXPECT_EQ(s.GetWeaponKindEntry(7), nullptr);
    cRefPtr<MDeviceClass> tubes;
    tubes.Attach(MakeDeviceClassOfType("Single_Turning_Gun"));
    ASSERT_TRUE(tubes);
    tubes->function = DeviceFunction::kTorpedo;
    MGun launcher(MGun::kTypeCode, true, 0);
    launcher.SetDeviceClass(tubes.Get());
    s.gunLists[7].push_back(&launcher);
    // A class without fire modes names nothing; with them, the first.
    EXPECT_EQ(s.GetWeaponKindEntry(7), nullptr);
    tubes->fireModes.Resize(2);
    EXPECT_EQ(s.GetWeaponKindEntry(7), tubes->fireModes.At(0));
    for (int32_t kind : {-1, 3, 12, 255})
        EXPECT_EQ(s.GetWeaponKindEntry(kind), nullptr) << kind;
    s.gunLists[7].clear();
}

TEST_F(ShipUnitOperationsTest, TheCatapultFacingTheHeadingLaunchesWhenAllAreReady) {
    MDestroyerShip& s = Launch();
    shipClass->catapultMaxLaunchedPlanes = 4;
    // Platform 0 bears to port, platform 1 to starboard.
    for (const auto& [low, high] : {std::pair{-2.0f, -0.5f}, std::pair{0.5f, 2.0f}}) {
        auto* platform = new MPlatformDef();
        MFiringWindow window;
        window.flags = MFiringWindow::kOpen | MFiringWindow::kFire;
        window.minHorz = low;
        window.maxHorz = high;
        window.maxVert = 1.0f;
        platform->AddWindow(window);
        shipClass->platforms.push_back(platform);
    }
    cRefPtr<MCatapult> catapultClass;
    catapultClass.Attach(new MCatapult());
    const auto mount = [&](int32_t platform) {
        std::unique_ptr<SEntity> made = catapultClass->CreateEntity(platform);
        auto* catapult = static_cast<MCatapultMount*>(made.release());
        catapult->active = true;
        catapult->SetParent(&s);
        catapult->InitModel();
        catapult->SetAmmo(5);
        return catapult;
    };
    // Nothing without a catapult.
    s.launchesLeft = 3;
    s.UseCatapult(0.0f, -1);
    MCatapultMount* port = mount(0);
    MCatapultMount* starboard = mount(1);
    EXPECT_FLOAT_EQ(starboard->LaunchDirection(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(port->LaunchDirection(1.0f), -0.5f);

    s.UseCatapult(1.2f, -1);
    EXPECT_TRUE(starboard->startLaunch);
    EXPECT_FALSE(port->startLaunch);
    EXPECT_FLOAT_EQ(starboard->launchHeading, 1.2f);
    // One catapult in its cycle holds both back.
    starboard->startLaunch = false;
    starboard->reloadTime[0] = 3.0f;
    s.UseCatapult(-1.2f, -1);
    EXPECT_FALSE(port->startLaunch);
    starboard->reloadTime[0] = 0.0f;
    s.UseCatapult(-1.2f, -1);
    EXPECT_TRUE(port->startLaunch);
    // No launches left: nothing.
    port->startLaunch = false;
    s.launchesLeft = 0;
    s.UseCatapult(-1.2f, -1);
    EXPECT_FALSE(port->startLaunch || starboard->startLaunch);

    // The launch request a script or a peer sends: its heading picks the catapult; one that is
    // not finite launches nothing.
    s.launchesLeft = 1;
    MVehicleUnitLaunchMsg request;
    request.entityId = static_cast<uint16_t>(s.Id());
    request.value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(s.HandleMessage(request));
    EXPECT_FALSE(port->startLaunch || starboard->startLaunch);
    request.value = 1.0f;
    EXPECT_TRUE(s.HandleMessage(request));
    EXPECT_TRUE(starboard->startLaunch);
    EXPECT_FALSE(port->startLaunch);
}

TEST_F(ShipUnitOperationsTest, CreatedBotsTakeTheStoredCrewSkill) {
    MDestroyerShip& s = Launch();
    s.navigator.reset();
    s.navigatorSettings = nullptr;
    s.SetSkillLevel(3);
    ASSERT_EQ(s.helperBot, nullptr);
    s.CreateBots();
    ASSERT_NE(s.navigator, nullptr);
    ASSERT_NE(s.helperBot, nullptr);
    EXPECT_EQ(s.navigatorSettings, &s.gameUnit->NavigatorSettings());
    EXPECT_EQ(s.navigator->Level(), 3);
    EXPECT_EQ(s.helperBot->SkillLevel(), 3);
    // Existing bots are kept; a dead ship's crew keeps its skill.
    MUnitHelperBot* bot = s.helperBot.get();
    s.CreateBots();
    EXPECT_EQ(s.helperBot.get(), bot);
    s.deadMeat = true;
    s.SetCrewSkill(1);
    EXPECT_EQ(s.helperBot->SkillLevel(), 3);
}

} // namespace
