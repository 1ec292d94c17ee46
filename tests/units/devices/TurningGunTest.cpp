#include "units/devices/TurningGun.h"

#include "net/messages/WeaponMsgs.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "support/OpenPlatform.h"
#include "support/ReceivedMessage.h"
#include "support/ScriptFolder.h"
#include "units/Vehicle.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kFiveDegrees = 0.087266463f;

// A unit whose platform 0 turns and fires within [-1, 1] horizontally and [-0.2, 0.8] vertically,
// carrying guns of DeviceClass 1 (single turning, turn rate 1 rad/s), 2 (rapid turning, 1 rad/s)
// and 3 (single turning that cannot turn).
class TurningGunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run(
            "DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY', HorzRotSpeed = 1,"
            "  VertRotSpeed = 1, Bullet = {{ReloadTime = 4, Ammo = 30}, {ReloadTime = 6, Ammo = 8}}},\n"
            "  [2] = {Type = 'Rapid_Turning_Gun', Function = 'FLAK', HorzRotSpeed = 1, VertRotSpeed = 1,"
            "  Bullet = {{ReloadTime = 1}}},\n"
            "  [3] = {Type = 'Single_Turning_Gun', Function = 'TORPEDO', Bullet = {{ReloadTime = 1}}}}"));
        vehicleClass = new MVehicleClass(3, cString("Testboat"));
        auto* platform = NewOpenPlatform();
        platform->restHorzAngle = 0.5f;
        platform->restVertAngle = 0.1f;
        vehicleClass->platforms.push_back(platform);
        // Platform 1 is fixed: it has no open window.
        vehicleClass->platforms.push_back(new MPlatformDef());
        unit.SetVehicleClass(vehicleClass);
        // Above the water, where artillery may fire.
        cMatrix4 place;
        place.m[3][1] = 10.0f;
        unit.SetLocalMatrix(place);
    }
    void TearDown() override {
        for (MDeviceClass* held : classes)
            held->Release();
        ClearDeviceClasses();
        if (vehicleClass) vehicleClass->Release();
    }

    template <class G> G* Add(int32_t classIndex, int32_t platformIndex = 0) {
        MDeviceClass* deviceClass = GetDeviceClass(classIndex, true);
        if (!deviceClass) return nullptr;
        classes.push_back(deviceClass);
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(platformIndex);
        auto* gun = dynamic_cast<G*>(made.get());
        if (gun) made.release()->SetParent(&unit);
        return gun;
    }

    cScriptErrorCapture errors;
    cGameScript script;
    MVehicleClass* vehicleClass = nullptr;
    std::vector<MDeviceClass*> classes;
    MVehicle unit;
};

} // namespace

TEST_F(TurningGunTest, EachGunKindMakesItsEntity) {
    EXPECT_EQ(Add<MSTGunEntity>(1)->TypeCode(), 36);
    EXPECT_EQ(Add<MRTGunEntity>(2)->TypeCode(), 35);
    MTurningGun* turret = Add<MTurningGun>(1);
    for (int32_t code : {0, 4, 30, 32, 34, 36})
        EXPECT_TRUE(turret->IsType(code)) << code;
    EXPECT_FALSE(turret->IsType(35));
}

TEST_F(TurningGunTest, TheTurretStartsAtItsRestAnglesAndTurnsWithinItsWindows) {
    MSTGunEntity* single = Add<MSTGunEntity>(1);
    single->InitModel();
    EXPECT_FLOAT_EQ(single->horizontalAngle, 0.5f);
    EXPECT_FLOAT_EQ(single->targetVert, 0.1f);
    // Outside the windows, or a class that cannot turn: no target.
    EXPECT_FALSE(single->SetTarget(2.0f, 0.0f));
    EXPECT_FALSE(Add<MSTGunEntity>(3)->SetTarget(0.0f, 0.0f));
    EXPECT_TRUE(single->SetTarget(0.2f, 0.1f));
    EXPECT_FLOAT_EQ(single->aimTime, -1.0f);
    single->horizontalAngle = 1.4f;
    EXPECT_FALSE(single->CanFire(false));
    single->horizontalAngle = 0.0f;
    EXPECT_TRUE(single->CanFire(false));
    single->holdFire = true;
    EXPECT_FALSE(single->CanFire(false));

    // The ship's reset sends every turret home.
    single->targetHorz = -0.7f;
    EXPECT_TRUE(single->SetTargetToDefault());
    EXPECT_FLOAT_EQ(single->targetHorz, 0.5f);
}

TEST_F(TurningGunTest, AFixedMountWithoutAModelFiresWhereItPoints) {
    MSTGunEntity* fixed = Add<MSTGunEntity>(1, 1);
    fixed->horizontalAngle = fixed->verticalAngle = 0.4f;
    fixed->InitModel();
    // The window of no width lies along the mount's forward axis (identity mount: 0, 0).
    EXPECT_FLOAT_EQ(fixed->horizontalAngle, 0.0f);
    EXPECT_FLOAT_EQ(fixed->verticalAngle, 0.0f);
    EXPECT_TRUE(fixed->Platform()->CanFireAt(0.0f, 0.0f));
    EXPECT_FALSE(fixed->Platform()->CanFireAt(0.1f, 0.0f));
    // A second gun of the platform finds the window and adds none.
    const size_t windows = fixed->Platform()->Windows().size();
    Add<MSTGunEntity>(1, 1)->InitModel();
    EXPECT_EQ(fixed->Platform()->Windows().size(), windows);
}

TEST_F(TurningGunTest, AFixedMountTurnedAndRaisedFiresAlongItsForwardAxis) {
    // A mount turned 30 degrees and raised 30 degrees: forward (-0.433, 0.5, 0.75), so the
    // window lies at atan2(0.433, 0.75) = 0.5236 across and atan2(0.5, 0.75) = 0.5880 up.
    auto* platform = new MPlatformDef();
    platform->mountMatrix.SetAxis(0, {0.8660254f, 0.0f, 0.5f});
    platform->mountMatrix.SetAxis(1, {0.25f, 0.8660254f, -0.4330127f});
    platform->mountMatrix.SetAxis(2, {-0.4330127f, 0.5f, 0.75f});
    vehicleClass->platforms.push_back(platform);
    MSTGunEntity* fixed = Add<MSTGunEntity>(1, 2);
    fixed->InitModel();
    EXPECT_NEAR(fixed->horizontalAngle, 0.5235988f, 1e-5f);
    EXPECT_NEAR(fixed->verticalAngle, 0.5880026f, 1e-5f);
    EXPECT_TRUE(platform->CanFireAt(0.5235988f, 0.5880026f));
    EXPECT_FALSE(platform->CanFireAt(-0.5235988f, 0.5880026f));
}

TEST_F(TurningGunTest, WithoutRestAnglesTheTurretStartsInTheMiddleOfTheFirstFiringWindow) {
    // A window it may only turn in comes first; the window it may also fire in spans
    // [0.2, 0.6] across and [0, 0.4] up: its middle is (0.4, 0.2).
    auto* platform = new MPlatformDef();
    MFiringWindow turnOnly;
    turnOnly.flags = MFiringWindow::kOpen;
    turnOnly.minHorz = -3.0f;
    turnOnly.maxHorz = -2.0f;
    turnOnly.minVert = -0.5f;
    turnOnly.maxVert = 0.5f;
    platform->AddWindow(turnOnly);
    MFiringWindow firing;
    firing.flags = MFiringWindow::kOpen | MFiringWindow::kFire;
    firing.minHorz = 0.2f;
    firing.maxHorz = 0.6f;
    firing.minVert = 0.0f;
    firing.maxVert = 0.4f;
    platform->AddWindow(firing);
    vehicleClass->platforms.push_back(platform);
    MSTGunEntity* gun = Add<MSTGunEntity>(1, 2);
    gun->InitModel();
    EXPECT_NEAR(gun->horizontalAngle, 0.4f, 1e-6f);
    EXPECT_NEAR(gun->verticalAngle, 0.2f, 1e-6f);
    EXPECT_NEAR(gun->committedHorz, 0.4f, 1e-6f);
    EXPECT_NEAR(gun->targetVert, 0.2f, 1e-6f);
}

TEST_F(TurningGunTest, ASingleTurningGunEasesIntoItsTargetAndARapidOneDoesNot) {
    // Rate 1 rad/s over 0.05 s: at most 0.05; five degrees off, a single turning gun turns at
    // 0.5 + 0.5 x 5/10 = 0.75 of that.
    // The same both ways.
    struct cCase {
        int32_t classIndex;
        float target;
        float expectedTurn;
    };
    for (const cCase& c : {cCase{1, kFiveDegrees, 0.0375f}, cCase{2, kFiveDegrees, 0.05f},
                           cCase{1, -kFiveDegrees, -0.0375f}, cCase{2, -kFiveDegrees, -0.05f}}) {
        auto* turret = Add<MTurningGun>(c.classIndex);
        turret->committedHorz = 0.0f;
        turret->targetHorz = c.target;
        turret->TurnStep(0.05f);
        EXPECT_NEAR(turret->horizontalAngle, c.expectedTurn, 1e-5f) << c.classIndex << ' ' << c.target;
        EXPECT_FLOAT_EQ(turret->committedHorz, 0.0f);
        turret->PostStep();
        EXPECT_FLOAT_EQ(turret->committedHorz, turret->horizontalAngle);
    }
    EXPECT_FLOAT_EQ(TurretSlowDown(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(TurretSlowDown(-0.5f), 1.0f);

    // A class that cannot turn jumps to a target the sync gave it.
    auto* fixed = Add<MTurningGun>(3);
    fixed->targetHorz = 0.3f;
    fixed->TurnStep(0.05f);
    EXPECT_FLOAT_EQ(fixed->horizontalAngle, 0.3f);
}

TEST_F(TurningGunTest, TheTurretNeverStepsIntoAClosedArc) {
    auto* turret = Add<MRTGunEntity>(2);
    turret->committedHorz = 0.99f;
    turret->targetHorz = 1.6f;
    for (int32_t step = 0; step < 40; ++step) {
        turret->TurnStep(0.05f);
        ASSERT_TRUE(turret->CanTurnTo(turret->horizontalAngle, turret->verticalAngle)) << step;
        turret->PostStep();
    }
}

TEST_F(TurningGunTest, TheSyncCarriesAnglesToOthersAndJumpsOnlyFarOff) {
    // Ticks between syncs by distance.
    EXPECT_FLOAT_EQ(TurretSyncInterval(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(TurretSyncInterval(300.0f), 3.0f);
    EXPECT_FLOAT_EQ(TurretSyncInterval(550.0f), 6.5f);
    EXPECT_FLOAT_EQ(TurretSyncInterval(2000.0f), 20.0f);
    auto* host = Add<MSTGunEntity>(1);
    EXPECT_TRUE(host->IsSyncDue(3, 300.0f));
    EXPECT_FALSE(host->IsSyncDue(2, 300.0f));

    host->committedHorz = 0.6f;
    host->targetHorz = 0.7f;
    MTGunTurnSyncMsg toController;
    host->BuildSync(toController, true);
    EXPECT_FALSE(Received<MTGunTurnSyncMsg>(toController)->anglesPresent);

    struct cCase {
        float localHorz;
        float expectedHorz;
    };
    // 30 degrees off: left to the turn step; 60 degrees off: jumped.
    for (const cCase& c : {cCase{0.6f - 0.5236f, 0.6f - 0.5236f}, cCase{0.6f - 1.0472f, 0.6f}}) {
        MTGunTurnSyncMsg sync;
        host->syncState = {9.0f, 9.0f, 9.0f, 9.0f};
        host->BuildSync(sync, false);
        std::unique_ptr<MTGunTurnSyncMsg> received = Received<MTGunTurnSyncMsg>(sync);
        ASSERT_TRUE(received->anglesPresent);
        auto* client = Add<MSTGunEntity>(1);
        client->horizontalAngle = client->committedHorz = c.localHorz;
        EXPECT_TRUE(client->ApplySync(*received));
        EXPECT_NEAR(client->horizontalAngle, c.expectedHorz, 0.03f);
        EXPECT_NEAR(client->targetHorz, 0.7f, 0.03f);
        // An older message is ignored.
        received->tick = -5;
        EXPECT_FALSE(client->ApplySync(*received));
    }

    // The local player who holds the unit's captain or gunner role (0 or 1) keeps his own angles;
    // holding another role does not.
    script.Game().world.SetLocalPlayerSlot(2);
    for (int32_t role : {0, 1, 2}) {
        unit.SetRoleOwner(role, 2);
        MTGunTurnSyncMsg sync;
        host->syncState = {9.0f, 9.0f, 9.0f, 9.0f};
        host->BuildSync(sync, false);
        auto* aimed = Add<MSTGunEntity>(1);
        aimed->targetHorz = 0.1f;
        EXPECT_EQ(aimed->ApplySync(*Received<MTGunTurnSyncMsg>(sync)), role == 2) << role;
        EXPECT_NEAR(aimed->targetHorz, role == 2 ? 0.7f : 0.1f, 0.03f) << role;
        unit.SetRoleOwner(role, SGameEntity::kNoOwner);
    }
    script.Game().world.SetLocalPlayerSlot(-1);

    // A target outside the windows drops the message.
    auto* client = Add<MSTGunEntity>(1);
    MTGunTurnSyncMsg outside;
    outside.anglesPresent = true;
    outside.block.angles = {0.0f, 0.0f, 2.5f, 0.0f};
    outside.block.changed = {true, true, true, true};
    EXPECT_FALSE(client->ApplySync(outside));
    EXPECT_FLOAT_EQ(client->targetHorz, 0.0f);
}

TEST_F(TurningGunTest, TheSaveRestoresAnglesBitForBitAndRefusesHostileValues) {
    auto* gun = Add<MSTGunEntity>(1);
    gun->horizontalAngle = 0.1f;
    gun->verticalAngle = -0.15f;
    gun->targetHorz = 0.3f;
    gun->targetVert = 0.2f;
    gun->horzRotDir = 2;
    gun->lastFiredBarrel = 0;
    gun->singleShot = true;
    ASSERT_TRUE(script.Run("saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("saved"));
        gun->Save(writer);
    }
    EXPECT_EQ(script.Text("saved._turningGun.horzAngle"), std::to_string(std::bit_cast<int32_t>(0.1f)));
    EXPECT_EQ(script.Text("saved._singleTurningGun.singleShot"), "true");

    auto* copy = Add<MSTGunEntity>(1);
    copy->LoadSavedGun(script.Context().Globals().Field("saved"));
    EXPECT_EQ(std::bit_cast<int32_t>(copy->horizontalAngle), std::bit_cast<int32_t>(0.1f));
    EXPECT_EQ(copy->committedVert, -0.15f);
    EXPECT_EQ(copy->targetHorz, 0.3f);
    EXPECT_EQ(copy->horzRotDir, 2);
    EXPECT_TRUE(copy->singleShot);

    // NaN and infinite patterns, a non-number and a barrel the gun lacks leave the values alone.
    ASSERT_TRUE(script.Run("saved._turningGun.horzAngle = '2143289344'; saved._turningGun.vertAngle = '2139095040';"
                           "saved._turningGun.tHorzAngle = 'x'; saved._singleTurningGun.lastFiredBarrel = 9"));
    auto* hostile = Add<MSTGunEntity>(1);
    hostile->horizontalAngle = 0.25f;
    hostile->lastFiredBarrel = 0;
    hostile->LoadSavedGun(script.Context().Globals().Field("saved"));
    EXPECT_FLOAT_EQ(hostile->horizontalAngle, 0.25f);
    EXPECT_FLOAT_EQ(hostile->verticalAngle, 0.0f);
    EXPECT_FLOAT_EQ(hostile->targetHorz, 0.0f);
    EXPECT_EQ(hostile->lastFiredBarrel, 0);
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(TurningGunTest, AFireRequestIsTriedUntilAShotIsMade) {
    auto* gun = Add<MSTGunEntity>(1);
    gun->RequestFire();
    gun->reloadTime[0] = 2.0f;
    EXPECT_FALSE(gun->FireIfReady());
    EXPECT_TRUE(gun->fireRequested);
    gun->reloadTime[0] = 0.0f;
    EXPECT_TRUE(gun->FireIfReady());
    EXPECT_FALSE(gun->fireRequested);
    gun->RequestFire();
    gun->SetContinuousFire(false);
    EXPECT_FALSE(gun->fireRequested);
}
