// A ship's catapult: the plane it spawns, the launch sequence that turns, raises and throws, the
// arcs that bound its heading, a client that hears of a launch late, and its stock.
#include "../air/PlaneFixture.h"

#include "core/BitWriter.h"
#include "core/math/Matrix4.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "core/properties/TypedValue.h"
#include "net/messages/WeaponMsgs.h"
#include "script/proptree/PropTree.h"
#include "units/Vehicle.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/CatapultMount.h"
#include "units/devices/DeviceKinds.h"
#include "world/scene/PropRead.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr float kStep = 0.05f;
constexpr int32_t kFirstStep = 100;

// A unit at the origin with one catapult on platform 0 (firing arc [-1.5, 1.5], rest 0): the rail
// turns at 0.5 rad/s, rises 0.5 rad at 0.25 rad/s, and its carriage rests 3 m aft. The ship may
// have one launched plane out; each spawn is a demo fighter on the rail.
class CatapultTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        planeClass.Attach(MakeClass(kFighterKeys));
        savedStep = GetWorldClock().stepCounter;
        GetWorldClock().stepCounter = kFirstStep;
        savedSpawner = MCatapultMount::Spawner();
        MCatapultMount::Spawner() = [this](MCatapultMount&, const CPropTree& table, const cMatrix4&,
                                           const char*) -> SEntity* {
            spawnType = PropRead::Int(table, "Type");
            spawnValues = {PropRead::Int(table, "WingCount"),     PropRead::Int(table, "State"),
                           PropRead::Int(table, "PlaneParentID"), PropRead::Int(table, "Equipment"),
                           PropRead::Int(table, "Behaviour"),     PropRead::Int(table, "Party"),
                           PropRead::Int(table, "Skill")};
            plane = MakePlane(planeClass.Get(), 10.0f, 0.0f);
            plane->SetStateRaw(3);
            return plane.get();
        };

        shipClass.Attach(new MVehicleClass());
        shipClass->catapultMaxLaunchedPlanes = 1;
        shipClass->catapultLaunchedClass = 5;
        shipClass->catapultEquipment = 2;
        shipClass->catapultLaunchStock = 3;
        auto* platform = new MPlatformDef();
        platform->restHorzAngle = 0.0f;
        MFiringWindow window;
        window.flags = MFiringWindow::kOpen | MFiringWindow::kFire;
        window.minHorz = -1.5f;
        window.maxHorz = 1.5f;
        window.maxVert = 1.0f;
        platform->AddWindow(window);
        shipClass->platforms.push_back(platform);
        ship.SetVehicleClass(shipClass.Get());
        ship.party = 1;
        ship.active = true;

        catapultClass.Attach(new MCatapult());
        catapultClass->horzRotSpeed = 0.5f;
        catapultClass->vertRotSpeed = 0.25f;
        catapultClass->vertRotAngle = 0.5f;
        catapultClass->planeStartPosZ = -3.0f;
        std::unique_ptr<SEntity> made = catapultClass->CreateEntity(0);
        catapult = static_cast<MCatapultMount*>(made.release());
        catapult->active = true;
        catapult->SetParent(&ship);
        catapult->InitModel();
    }
    void TearDown() override {
        MCatapultMount::Spawner() = savedSpawner;
        GetWorldClock().stepCounter = savedStep;
        PlaneTest::TearDown();
    }

    // One world step at the clock's next step number, then the frame's pose.
    void Step() {
        catapult->StepInWorld(kStep);
        catapult->UpdateFrame(kStep);
        ++GetWorldClock().stepCounter;
    }
    // Steps until the next step is the one m seconds into the launch (m counted from the launch's
    // first step).
    void StepUntil(float m) {
        while (static_cast<float>(GetWorldClock().stepCounter - kFirstStep) * kStep < m - 1e-4f)
            Step();
    }

    cRefPtr<MPlaneClass> planeClass;
    cRefPtr<MVehicleClass> shipClass;
    cRefPtr<MCatapult> catapultClass;
    MVehicle ship;
    MCatapultMount* catapult = nullptr;
    std::unique_ptr<MPlane> plane;
    int32_t spawnType = -1;
    std::array<int32_t, 7> spawnValues{};
    int32_t savedStep = 0;
    MCatapultMount::PlaneSpawner savedSpawner;
};

TEST_F(CatapultTest, TheLaunchTurnsRaisesAndThrowsThePlaneAtFiveSeconds) {
    // A heading 1.0 from rest: h = 1.0 / 0.5 = 2, v = 0.5 / 0.25 + 1 = 3, l = 3, s = 4.5.
    const MCatapultMount::Timing t = catapult->LaunchTiming(1.0f);
    EXPECT_FLOAT_EQ(t.h, 2.0f);
    EXPECT_FLOAT_EQ(t.v, 3.0f);
    EXPECT_FLOAT_EQ(t.l, 3.0f);
    EXPECT_FLOAT_EQ(t.s, 4.5f);
    EXPECT_EQ(catapult->ammo, 3);

    ship.SetSkillLevel(3);
    catapult->Launch(1.0f);
    ASSERT_TRUE(catapult->startLaunch);
    Step();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(catapult->launchTick, kFirstStep);
    EXPECT_EQ(catapult->ammo, 2);
    EXPECT_FALSE(catapult->startLaunch);
    // The one-plane squadron of the ship's launch class, on the rail, of the ship's side and skill.
    EXPECT_EQ(spawnType, 5);
    EXPECT_EQ(spawnValues, (std::array<int32_t, 7>{1, 3, ship.Id(), 2, 1, 1, 3}));

    // The ship counts the plane once the launch is more than a second old.
    StepUntil(1.0f);
    Step();
    EXPECT_EQ(ship.CountLaunchedUnits(), 0);
    Step();
    EXPECT_EQ(ship.CountLaunchedUnits(), 1);

    // The rail turns at its 0.5 rad/s from 1 s on, and rises at 0.25 rad/s from 2 s on.
    StepUntil(2.0f);
    EXPECT_NEAR(catapult->yaw, 0.5f, 0.03f);
    EXPECT_NEAR(catapult->pitch, 0.0f, 1e-5f);
    StepUntil(3.0f);
    EXPECT_NEAR(catapult->pitch, 0.25f, 0.015f);
    // Turned by 3 s and raised by 4 s; the carriage waits at home until 4.5 s.
    StepUntil(4.5f);
    EXPECT_NEAR(catapult->yaw, 1.0f, 1e-5f);
    EXPECT_NEAR(catapult->pitch, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(catapult->carriage, -3.0f);
    Step();
    EXPECT_FLOAT_EQ(catapult->carriageSpeed, 0.0f);
    Step();
    // m = 4.55: 0.05 x 70 + 10.
    EXPECT_NEAR(catapult->carriageSpeed, 13.5f, 1e-3f);
    EXPECT_NEAR(catapult->carriage, -3.0f + 13.5f * kStep, 1e-4f);
    StepUntil(5.0f);
    EXPECT_NEAR(catapult->carriageSpeed, 41.5f, 1e-3f);
    EXPECT_EQ(catapult->GetPlaneOnCatapult(), plane.get());
    // The plane sits on the rail: 2 m above the catapult at the carriage, turned by the rail.
    const float cy = std::cos(1.0f), sy = std::sin(1.0f), cp = std::cos(0.5f), sp = std::sin(0.5f);
    const cVector3 forward = plane->GetWorldMatrix().Axis(2);
    EXPECT_NEAR(forward.x, sy * cp, 1e-4f);
    EXPECT_NEAR(forward.y, sp, 1e-4f);
    EXPECT_NEAR(forward.z, cy * cp, 1e-4f);

    // m = 5.0: thrown along its nose with the carriage's speed (and the take-off's 0.8 push).
    Step();
    EXPECT_EQ(catapult->GetPlaneOnCatapult(), nullptr);
    EXPECT_FLOAT_EQ(catapult->carriageSpeed, -4.0f);
    const cVector3 v = plane->Dynamics().V;
    EXPECT_NEAR(v.x, sy * cp * 42.3f, 1e-2f);
    EXPECT_NEAR(v.y, sp * 42.3f, 1e-2f);
    EXPECT_NEAR(v.z, cy * cp * 42.3f, 1e-2f);
    EXPECT_EQ(plane->State(), PlaneState::kFlying);

    // The rail turns home after 5.5 s; the cycle holds the catapult until 8 s.
    StepUntil(7.9f);
    EXPECT_TRUE(catapult->IsLaunching());
    EXPECT_FALSE(catapult->CanFire());
    StepUntil(8.5f);
    EXPECT_FALSE(catapult->IsLaunching());
    EXPECT_FLOAT_EQ(catapult->carriage, -3.0f);
    EXPECT_NEAR(catapult->yaw, 0.0f, 1e-5f);
    EXPECT_NEAR(catapult->pitch, 0.0f, 1e-5f);
    // The ship has its one launched plane out: no further launch.
    EXPECT_FALSE(catapult->CanFire());
    catapult->Launch(0.0f);
    EXPECT_FALSE(catapult->startLaunch);
}

TEST_F(CatapultTest, TheHeadingIsBoundByTheFiringArcs) {
    struct Case {
        float heading, expected;
    };
    // Inside the arc itself; outside it the nearer bound; a full turn comes back into (-pi, pi].
    const Case cases[] = {{0.7f, 0.7f}, {-1.2f, -1.2f}, {2.0f, 1.5f}, {-3.0f, -1.5f}, {0.7f + 6.2831853f, 0.7f}};
    for (const Case& c : cases)
        EXPECT_NEAR(catapult->ClampToArcs(c.heading), c.expected, 1e-4f) << c.heading;
    // A mount without arcs launches along its rest yaw.
    shipClass->platforms.push_back(new MPlatformDef());
    catapult->platformIndex = 1;
    EXPECT_FLOAT_EQ(catapult->ClampToArcs(1.0f), 0.0f);
    // The timing of a clamped heading: 1.5 / 0.5 = 3 against v = 3; a narrow turn keeps l at v.
    EXPECT_FLOAT_EQ(catapult->LaunchTiming(2.0f).h, 4.0f);
    EXPECT_FLOAT_EQ(catapult->LaunchTiming(2.0f).l, 4.0f);
    EXPECT_FLOAT_EQ(catapult->LaunchTiming(10.0f).l, 4.0f);
}

TEST_F(CatapultTest, AClientHearingOfTheLaunchLateJoinsItPartWay) {
    MakePlane(planeClass.Get(), 10.0f, 0.0f).swap(plane);
    GetWorldClock().stepCounter = kFirstStep + 10;
    MCatapultFireMsg message;
    message.entityId = catapult->Id();
    message.launchedId = plane->Id();
    message.value = 1.0f;
    message.tick = kFirstStep;
    EXPECT_TRUE(catapult->HandleMessage(message));
    EXPECT_EQ(catapult->launchTick, kFirstStep);
    EXPECT_FLOAT_EQ(catapult->reloadTime[0], 7.5f);
    EXPECT_EQ(catapult->LaunchedUnit(), plane.get());
    EXPECT_FLOAT_EQ(catapult->launchHeading, 1.0f);
    EXPECT_EQ(catapult->ammo, 2);
    // A tick from the future starts now; one from long ago at most a cycle back; a heading that
    // is not finite leaves along the rest yaw.
    for (const auto& [tick, expected] : {std::pair{kFirstStep + 40, kFirstStep + 10}, std::pair{30000, kFirstStep + 10},
                                         std::pair{kFirstStep + 10 - 500, kFirstStep + 10 - 160}}) {
        message.tick = tick;
        message.value = std::nanf("");
        catapult->HandleMessage(message);
        EXPECT_EQ(catapult->launchTick, expected) << tick;
        EXPECT_FLOAT_EQ(catapult->launchHeading, 0.0f);
    }
}

TEST_F(CatapultTest, AnEmptyCatapultWaitsForItsRefill) {
    catapult->SetAmmo(1);
    catapult->Launch(0.0f);
    Step();
    EXPECT_EQ(catapult->ammo, 0);
    StepUntil(9.0f);
    EXPECT_FALSE(catapult->IsLaunching());
    // Its plane gone from the ship's count, it still has none to launch.
    for (auto& slot : ship.launchSlots)
        slot.reset();
    EXPECT_FALSE(catapult->CanFire());

    // Saved empty, it comes back with its barrel blocked: Refill restores the stock and frees
    // the barrel.
    ASSERT_EQ(context.DoString("Saved = {_catapult = {ammo = 0, orgAmmo = 4, startLaunch = false, launchTick = -1}}"),
              0);
    catapult->reloadTime[0] = 0.0f;
    catapult->LoadSavedGun(context.Globals().Field("Saved"));
    EXPECT_EQ(catapult->reloadTime[0], MGun::kNoReload);
    EXPECT_FALSE(catapult->CanFire());
    catapult->Refill();
    EXPECT_EQ(catapult->ammo, 4);
    EXPECT_FLOAT_EQ(catapult->reloadTime[0], 0.0f);
    EXPECT_TRUE(catapult->CanFire());
}

// Writes the catapult's seeds of the fuzz target FuzzUnitMessages. Run by hand with
// --gtest_also_run_disabled_tests.
TEST(CatapultFuzzSeeds, DISABLED_WriteSeeds) {
    std::vector<uint8_t> bytes(1124, 0);
    cBitWriter writer(bytes.data(), 1124);
    MCatapultFireMsg fire;
    fire.entityId = 1;
    fire.launchedId = 1;
    fire.value = 1.0f;
    fire.Write(writer);
    fire.value = std::nanf("");
    fire.Write(writer);
    fire.value = 1e30f;
    fire.launchedId = 4095;
    fire.Write(writer);
    MVehicleAddLaunchedMsg added;
    added.launchedId = 2;
    added.Write(writer);
    const std::filesystem::path folder =
        std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus/FuzzUnitMessages";
    std::ofstream(folder / "MT_CATAPULT_FIRE", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), writer.GetBytesUsed());
}

} // namespace

TEST_F(CatapultTest, TheRailIsTheShipModelsBaseAndBarrelElseANodeOfItsOwnAtTheMount) {
    shipClass->platforms[0]->mountMatrix.SetTranslation({0.0f, 4.0f, -20.0f});
    // The ship's model carries the catapult: a turning base with the rail (barrel) on it.
    // The trees are let go by Detach at the end.
    auto* model = new c3dNode(cString("ship"));
    auto* base = new c3dNode(cString("base"));
    auto* barrel = new c3dNode(cString("barrel"));
    model->AddChild(base);
    base->AddChild(barrel);
    ship.modelRoot = model;
    std::unique_ptr<SEntity> made = catapultClass->CreateEntity(0);
    auto* drawn = static_cast<MCatapultMount*>(made.get());
    drawn->SetParent(&ship);
    drawn->InitModel();
    EXPECT_EQ(drawn->baseNode, base);
    EXPECT_EQ(drawn->barrelNode, barrel);
    EXPECT_EQ(drawn->OwnNode(), nullptr);
    EXPECT_EQ(base->GetLocalMatrix().Translation(), (cVector3{0.0f, 4.0f, -20.0f}));
    // The base turns with the rail's yaw at the mount, the barrel rises with its pitch.
    drawn->yaw = 0.5f;
    drawn->pitch = 0.3f;
    drawn->UpdateFrame(kStep);
    const cVector3 turned = base->GetLocalMatrix().Axis(2);
    EXPECT_NEAR(turned.x, std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(turned.z, std::cos(0.5f), 1e-5f);
    EXPECT_EQ(base->GetLocalMatrix().Translation(), (cVector3{0.0f, 4.0f, -20.0f}));
    EXPECT_NEAR(barrel->GetLocalMatrix().Axis(2).y, std::sin(0.3f), 1e-5f);
    drawn->SetParent(nullptr);
    made.reset();

    // A ship's model without them: a node of the catapult's own, at the mount under the ship's.
    auto* bare = new c3dNode(cString("ship"));
    ship.modelRoot = bare;
    made = catapultClass->CreateEntity(0);
    auto* own = static_cast<MCatapultMount*>(made.get());
    own->SetParent(&ship);
    own->InitModel();
    ASSERT_NE(own->OwnNode(), nullptr);
    EXPECT_EQ(own->OwnNode()->GetParent(), bare);
    EXPECT_EQ(own->baseNode, own->OwnNode());
    EXPECT_EQ(own->barrelNode, nullptr);
    EXPECT_EQ(own->OwnNode()->GetLocalMatrix().Translation(), (cVector3{0.0f, 4.0f, -20.0f}));
    // It carries both the yaw and the pitch.
    own->yaw = 0.5f;
    own->pitch = 0.3f;
    own->UpdateFrame(kStep);
    EXPECT_NEAR(own->OwnNode()->GetLocalMatrix().Axis(2).y, std::sin(0.3f), 1e-5f);
    EXPECT_NEAR(own->OwnNode()->GetLocalMatrix().Axis(2).x, std::sin(0.5f) * std::cos(0.3f), 1e-5f);
    own->SetParent(nullptr);
    made.reset();
    EXPECT_EQ(bare->GetChildCount(), 0) << "the catapult takes its node with it";
    ship.modelRoot = nullptr;
    model->Detach();
    bare->Detach();
}
