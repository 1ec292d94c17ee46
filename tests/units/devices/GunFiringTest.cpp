#include "units/devices/Gun.h"

#include "environment/EffectWorld.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/PlayerUnit.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/TurningGun.h"
#include "units/BulletClass.h"
#include "units/BulletEntity.h"
#include "units/weapons/BulletClassRegistry.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Guns of DeviceClass 1 (a fixed slave gun that reloads at once, TracerRatio 4) on a unit 10 above
// the water; the class's muzzle points are set per test.
class GunFiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ClearBulletClasses();
        ASSERT_TRUE(script.Run("Bullets = {[2] = {Type = 'Bullet', Name = 'MG', V0 = 750, Range = 900},\n"
                               "  [3] = {Type = 'Artillery', Name = 'Shell', V0 = 500, Range = 5000}}\n"
                               "DeviceClass = {[1] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'PLANEGUN',"
                               "  Bullet = {{Bullet = 2, ReloadTime = 0, TracerRatio = 4, Ammo = 100}}},\n"
                               "  [2] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'PLANEGUN',"
                               "  Bullet = {{Bullet = 2, ReloadTime = 0, Throw = 0.5, BarrelDelayTime = 0.3}}},\n"
                               "  [3] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'LIGHTARTILLERY',"
                               "  Bullet = {{Bullet = 2, ReloadTime = 0}}},\n"
                               "  [4] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'LIGHTARTILLERY',"
                               "  Bullet = {{Bullet = 3, ReloadTime = 0, Throw = 0.5}}},\n"
                               "  [5] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'PLANEGUN',"
                               "  Bullet = {{Bullet = 2, ReloadTime = 0, PlayerCameraShake = 0.4}}}}"));
        cMatrix4 place;
        place.m[3][1] = 10.0f;
        unit.SetLocalMatrix(place);
        deviceClass = GetDeviceClass(1, false);
        ASSERT_NE(deviceClass, nullptr);
    }
    void TearDown() override {
        // The projectiles go while their owner still stands.
        script.Game().world.worldObjects.reset();
        for (MDeviceClass* held : others)
            held->Release();
        if (deviceClass) deviceClass->Release();
        ClearDeviceClasses();
        ClearBulletClasses();
    }
    MGun* Add(int32_t classIndex = 1) {
        MDeviceClass* chosen = deviceClass;
        if (classIndex != 1) {
            chosen = GetDeviceClass(classIndex, false);
            if (!chosen) return nullptr;
            others.push_back(chosen);
        }
        std::unique_ptr<SEntity> made = chosen->CreateEntity(0);
        auto* gun = dynamic_cast<MGun*>(made.get());
        if (gun) made.release()->SetParent(&unit);
        return gun;
    }

    cScriptErrorCapture errors;
    cGameScript script;
    MVehicle unit;
    MDeviceClass* deviceClass = nullptr;
    std::vector<MDeviceClass*> others;
};

// Projectiles that guns create go into a world of their own; the bullets in it, oldest first.
std::vector<MBulletEntity*> Bullets(GGame& game) {
    if (!game.world.worldObjects) game.world.worldObjects = std::make_unique<WorldOperator>();
    std::vector<MBulletEntity*> bullets;
    for (SEntity* entity = game.world.worldObjects->FirstEntity(); entity; entity = entity->nextInWorld)
        if (auto* bullet = dynamic_cast<MBulletEntity*>(entity)) bullets.push_back(bullet);
    return bullets;
}

} // namespace

TEST_F(GunFiringTest, FourLoadedBarrelsFireInTurnAndTheFourthEndsTheCycle) {
    deviceClass->muzzlePoints = {{-1, 0, 0}, {1, 0, 0}, {-1, 1, 0}, {1, 1, 0}};
    MGun* gun = Add();
    ASSERT_EQ(gun->BarrelCount(), 4);
    // TracerRatio 4 over 4 barrels: the counters start at 0, 1, 2 and 3.
    EXPECT_EQ(gun->fireModeStates[0].tracerCounters, (std::vector<int32_t>{0, 1, 2, 3}));
    // Each barrel's counter falls by one a shot and makes a tracer at 0 or below, then starts
    // again at 4: barrels 0 and 1 at their first shot (0 and 1 fall to -1 and 0), barrel 2 at
    // its second (2, 1, 0), barrel 3 at its third.
    const int32_t expectedEnds[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int32_t expectedBarrels[] = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0};
    const bool expectedTracers[] = {true, true, false, false, false, false, true, false, false, false, false, true};
    for (int32_t shot = 0; shot < 12; ++shot) {
        EXPECT_EQ(gun->FireBarrel(false, 0.0f, 0.0f), expectedEnds[shot]) << shot;
        EXPECT_EQ(gun->nextFireBarrel, expectedBarrels[shot]) << shot;
        EXPECT_EQ(gun->lastProjectileTracer, expectedTracers[shot]) << shot;
    }
    EXPECT_EQ(gun->projectilesCreated, 12);
    // The fire mode's ammunition is carried, never spent.
    EXPECT_EQ(gun->fireModeStates[0].ammo, 100);
}

TEST_F(GunFiringTest, AGroupOfTwoSharesItsSlots) {
    // Group of 2 with tracer interval 2 (TracerRatio 4 / 2): C = 4 slots; gun 0 fires projectiles
    // in slots 0 (tracer) and 3, gun 1 in slots 1 and 2 (tracer).
    Bullets(script.Game());
    MGun* guns[2] = {Add(), Add()};
    for (int32_t k = 0; k < 2; ++k) {
        guns[k]->SetDelayGroup(2, k);
        guns[k]->fireModeStates[0].tracerInterval = 2;
        guns[k]->BuildGroupPatterns();
    }
    struct cSlot {
        bool created;
        bool tracer;
    };
    const cSlot expected[2][4] = {{{true, true}, {false, false}, {false, false}, {true, false}},
                                  {{false, false}, {true, false}, {true, true}, {false, false}}};
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t slot = 0; slot < 4; ++slot) {
            const int32_t before = guns[k]->projectilesCreated;
            guns[k]->FireShot({}, {}, {0, 0, 1}, false);
            EXPECT_EQ(guns[k]->projectilesCreated - before, expected[k][slot].created ? 1 : 0) << k << slot;
            if (expected[k][slot].created) {
                EXPECT_EQ(guns[k]->lastProjectileTracer, expected[k][slot].tracer);
            }
        }
    EXPECT_EQ(guns[0]->delayGroupCounter, 0);
    // Each of the four projectiles stands for both guns; a gun outside a group for itself.
    std::vector<MBulletEntity*> made = Bullets(script.Game());
    ASSERT_EQ(made.size(), 4u);
    for (MBulletEntity* bullet : made)
        EXPECT_FLOAT_EQ(bullet->part.GetHitDamageMul(), 2.0f);
    Add()->FireShot({}, {}, {0, 0, 1}, false);
    made = Bullets(script.Game());
    ASSERT_EQ(made.size(), 5u);
    EXPECT_FLOAT_EQ(made.back()->part.GetHitDamageMul(), 1.0f);

    // A group index whose patterns were never built creates nothing; size 0 counts as 1.
    MGun* unbuilt = Add();
    unbuilt->SetDelayGroup(0, 0);
    EXPECT_EQ(unbuilt->delayGroupSize, 1);
    unbuilt->FireShot({}, {}, {0, 0, 1}, false);
    EXPECT_EQ(unbuilt->projectilesCreated, 0);
}

TEST_F(GunFiringTest, TheShotIsDispersedWithinTheThrowAndTheArtilleryWaitsItsTurn) {
    Bullets(script.Game());
    MGun* gun = Add(2);
    ASSERT_NE(gun, nullptr);
    // The gun looks along +z with up +y and right +x. A given dispersion of radius 0.2 leans the
    // shot by 0.2 towards up at azimuth 0 and towards right at a quarter turn.
    struct cGiven {
        float azimuth;
        cVector3 lean;
    };
    for (const cGiven& c : {cGiven{0.0f, {0.0f, 0.2f, 0.0f}}, cGiven{1.5707964f, {0.2f, 0.0f, 0.0f}},
                            cGiven{3.1415927f, {0.0f, -0.2f, 0.0f}}}) {
        gun->FireBarrel(true, c.azimuth, 0.2f);
        const cVector3 v = Bullets(script.Game()).back()->part.velocity;
        ASSERT_GT(v.z, 0.0f);
        EXPECT_NEAR(v.x / v.z, c.lean.x, 1e-5f) << c.azimuth;
        EXPECT_NEAR(v.y / v.z, c.lean.y, 1e-5f) << c.azimuth;
        // The next barrel may fire after the fire mode's barrel delay.
        EXPECT_FLOAT_EQ(gun->barrelDelay, 0.3f);
        gun->barrelDelay = 0.0f;
    }
    // A drawn dispersion: a radius up to tan(0.5) = 0.5463, beyond the angle 0.5 itself.
    float widest = 0.0f;
    for (int32_t shot = 0; shot < 200; ++shot) {
        gun->FireBarrel(false, 0.0f, 0.0f);
        ASSERT_GE(gun->throwRadius, 0.0f);
        ASSERT_LE(gun->throwRadius, 0.5463025f);
        ASSERT_GE(gun->throwAzimuth, 0.0f);
        ASSERT_LE(gun->throwAzimuth, 6.2831855f);
        widest = std::max(widest, gun->throwRadius);
    }
    EXPECT_GT(widest, 0.5f);

    // A light artillery shot holds the unit's other artillery for 0.075 to 0.225 s.
    MGun* artillery = Add(3);
    ASSERT_NE(artillery, nullptr);
    for (int32_t shot = 0; shot < 20; ++shot) {
        unit.artilleryPause = 0.0f;
        artillery->FireBarrel(false, 0.0f, 0.0f);
        EXPECT_GE(unit.artilleryPause, 0.075f) << shot;
        EXPECT_LE(unit.artilleryPause, 0.225f) << shot;
    }
}

TEST_F(GunFiringTest, ShellsSpreadByTheOwnersThrowFactorAndBulletsDoNot) {
    Bullets(script.Game());
    MGun* gun = Add(4);
    MGun* machineGun = Add(2);
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(machineGun, nullptr);
    // A quarter of the throw factor: shells within 0.25 x tan(0.5), bullets still up to tan(0.5).
    unit.throwFactor = 0.25f;
    float widestShell = 0.0f;
    float widestBullet = 0.0f;
    for (int32_t shot = 0; shot < 200; ++shot) {
        unit.artilleryPause = 0.0f;
        gun->barrelDelay = machineGun->barrelDelay = 0.0f;
        gun->FireBarrel(false, 0.0f, 0.0f);
        machineGun->FireBarrel(false, 0.0f, 0.0f);
        widestShell = std::max(widestShell, gun->throwRadius);
        widestBullet = std::max(widestBullet, machineGun->throwRadius);
    }
    EXPECT_LE(widestShell, 0.25f * 0.5463025f);
    EXPECT_GT(widestShell, 0.25f * 0.5f);
    EXPECT_GT(widestBullet, 0.5f);
}

// The running world as the effects see it: the camera jolts it is given.
class cShakeRecorder : public cEffectWorld {
public:
    cOceanSurface* Ocean() const override { return nullptr; }
    bool CameraPosition(cVector3& out) const override {
        out = {};
        return true;
    }
    void AddCameraShake(float value) override { shakes.push_back(value); }
    std::vector<float> shakes;
};

TEST_F(GunFiringTest, OnlyTheShotsOfTheUnitThePlayerCommandsShakeHisCamera) {
    Bullets(script.Game());
    MGun* gun = Add(5);
    ASSERT_NE(gun, nullptr);
    cShakeRecorder effects;
    cEffectWorld* running = cEffectWorld::Current();
    cEffectWorld::SetCurrent(&effects);
    script.Game().world.SetLocalPlayerSlot(0);
    // Another player's unit, then the computer's: no jolt.
    unit.SetRoleOwner(0, 1);
    gun->FireBarrel(false, 0.0f, 0.0f);
    unit.SetRoleOwner(0, SGameEntity::kNoOwner);
    gun->FireBarrel(false, 0.0f, 0.0f);
    EXPECT_TRUE(effects.shakes.empty());
    // The local player's gun on a unit he does not command: none either.
    unit.SetRoleOwner(0, 0);
    gun->FireBarrel(false, 0.0f, 0.0f);
    EXPECT_TRUE(effects.shakes.empty());
    SetPlayerUnit(&unit);
    gun->FireBarrel(false, 0.0f, 0.0f);
    EXPECT_EQ(effects.shakes, (std::vector<float>{0.4f}));
    // The unit he commands, its gun in another player's hand: none.
    unit.SetRoleOwner(0, 1);
    gun->FireBarrel(false, 0.0f, 0.0f);
    EXPECT_EQ(effects.shakes.size(), 1u);
    SetPlayerUnit(nullptr);
    cEffectWorld::SetCurrent(running);
}

TEST(GunFiringMath, TorpedoFansAndMultipleBulletsSpreadAroundTheShot) {
    // Three tubes with Throw 0.2: -0.1, 0 and 0.1; one tube: straight.
    const float fan[] = {-0.1f, 0.0f, 0.1f};
    for (int32_t b = 0; b < 3; ++b)
        EXPECT_NEAR(TorpedoFanAngle(0.2f, b, 3), fan[b], 1e-6f) << b;
    EXPECT_EQ(TorpedoFanAngle(0.2f, 0, 1), 0.0f);

    // Four projectiles on a 0.05 cone around +z: right, up, left, down.
    const cVector3 d{0, 0, 1};
    const cVector3 offsets[] = {{0.05f, 0, 0}, {0, 0.05f, 0}, {-0.05f, 0, 0}, {0, -0.05f, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        const cVector3 spread = MultiBulletDirection(d, 0.05f, i, 4) - d;
        EXPECT_NEAR(spread.x, offsets[i].x, 1e-6f) << i;
        EXPECT_NEAR(spread.y, offsets[i].y, 1e-6f) << i;
        EXPECT_NEAR(spread.z, 0.0f, 1e-6f) << i;
    }
}

TEST(GunFiringMath, TheTargetShotComesDownOnItsAimAndLeadsAMovingTarget) {
    // From 100 m above, 400 m short of the aim, at 400 m/s: the low arc through the aim has
    // 4.905 u^2 + 400 u - 95.095 = 0 for u the tangent of its dip, u = 0.237047, and takes
    // sqrt(1 + u^2) = 1.02770 s. (Aimed straight at the aim it would come down 18.9 m short.)
    const cVector3 start{0, 100, 0};
    const cVector3 aim{0, 0, 400};
    const MTargetShot shot = SolveTargetShot(start, aim, {}, 400.0f, 1.0f);
    EXPECT_NEAR(shot.flightTime, 1.02770f, 1e-4f);
    EXPECT_NEAR(shot.direction.z / -shot.direction.y, 1.0f / 0.237047f, 1e-3f);
    EXPECT_NEAR(shot.direction.x, 0.0f, 1e-6f);
    EXPECT_EQ(shot.start, start);

    // A target moving +x at 5 m/s: the start moves with it over the flight time.
    const MTargetShot led = SolveTargetShot(start, aim, {5, 0, 0}, 400.0f, 1.0f);
    EXPECT_NEAR(led.start.x, 5.0f * led.flightTime, 1e-3f);
    // The aim point moves as far as the start, so the shot keeps its direction.
    EXPECT_NEAR(led.direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(led.direction.z, shot.direction.z, 1e-5f);

    // Rising to the aim: no ballistic steps, straight at the aim (the motion moves both ends).
    const MTargetShot up = SolveTargetShot({0, 0, 0}, {0, 30, 40}, {3, 0, 0}, 100.0f, 1.0f);
    EXPECT_NEAR(up.direction.y, 0.6f, 1e-5f);
    EXPECT_NEAR(up.direction.z, 0.8f, 1e-5f);
    EXPECT_NEAR(up.flightTime, 0.5f, 1e-5f);
}

TEST(GunFiringMath, AFlatTargetShotStillMeetsItsAimAndTheShellsClockSetsItsTime) {
    // A shell of ratio 2 from 8 m above its aim, x = 702.92 m off at 790 m/s (the demo's shot):
    // gravity takes 3.88 m of the 8 m fall over x / (v cos e) = 0.88979 s of shell time (0.44490 s
    // of the world's), so the line dips the other 4.12 m: tan(e) = -0.0058564. Aimed straight at
    // the aim it would come down 185 m short, and once moved out by that miss still 116 m short.
    const cVector3 start{540, 10, 450};
    const cVector3 aim{0, 2, 0};
    const MTargetShot shot = SolveTargetShot(start, aim, {}, 790.0f, 2.0f);
    const float x = std::hypot(540.0f, 450.0f);
    const float horizontal = std::hypot(shot.direction.x, shot.direction.z);
    EXPECT_NEAR(shot.direction.y / horizontal, -0.0058564f, 2e-6f);
    EXPECT_NEAR(shot.direction.x / shot.direction.z, 540.0f / 450.0f, 1e-5f);
    EXPECT_LT(shot.direction.x, 0.0f);
    EXPECT_NEAR(shot.flightTime, 0.44490f, 1e-4f);
    // Where that flight is at x: the aim's height.
    const float t = x / (790.0f * horizontal);
    EXPECT_NEAR(start.y + 790.0f * shot.direction.y * t - 0.5f * 9.81f * t * t, aim.y, 0.01f);

    // Out of reach (20 km at 200 m/s): the farthest shot, 45 degrees up.
    const MTargetShot far = SolveTargetShot({0, 10, 0}, {0, 0, 20000}, {}, 200.0f, 1.0f);
    EXPECT_NEAR(far.direction.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(far.direction.z, std::sqrt(0.5f), 1e-5f);
}
