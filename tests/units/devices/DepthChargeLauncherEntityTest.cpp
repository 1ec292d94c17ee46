// The depth-charge launcher on a unit: a fire request throws one charge from every barrel in turn
// and stops after the last, a salvo once begun cannot be switched off from outside, and each
// barrel throws on its own side of the cone around the aim.
#include "units/devices/DepthChargeLauncherEntity.h"

#include "support/GameScript.h"
#include "support/OpenPlatform.h"
#include "support/ScriptFolder.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/weapons/BulletClassRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A unit 10 m above the water whose platform 0 may turn and fire anywhere ahead, carrying the
// launcher of DeviceClass 1 (barrels that reload at once, no projectile class).
class DepthChargeLauncherEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ClearBulletClasses();
        ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Depth_Charge_Launcher', Function = 'DEPTHCHARGELAUNCHER',"
                               "  HorzRotSpeed = 1, VertRotSpeed = 1, MultiBulletConeAngle = 0.2,"
                               "  Bullet = {{ReloadTime = 0}}}}"));
        vehicleClass = new MVehicleClass(3, cString("Testboat"));
        auto* platform = NewOpenPlatform();
        vehicleClass->platforms.push_back(platform);
        unit.SetVehicleClass(vehicleClass);
        cMatrix4 place;
        place.m[3][1] = 10.0f;
        unit.SetLocalMatrix(place);
        deviceClass = GetDeviceClass(1, false);
        ASSERT_NE(deviceClass, nullptr);
    }
    void TearDown() override {
        if (deviceClass) deviceClass->Release();
        ClearDeviceClasses();
        ClearBulletClasses();
        if (vehicleClass) vehicleClass->Release();
    }
    MDepthChargeLauncherEntity* Add(int32_t barrels) {
        deviceClass->muzzlePoints.assign(static_cast<size_t>(barrels), cVector3{});
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        auto* launcher = dynamic_cast<MDepthChargeLauncherEntity*>(made.get());
        if (launcher) made.release()->SetParent(&unit);
        return launcher;
    }
    // One world step of the launcher: without a session the fire message its continuous fire
    // posts is handled at once, so the shot is made within the step.
    static void Step(MDepthChargeLauncherEntity& launcher) { launcher.StepInWorld(0.05f); }

    cScriptErrorCapture errors;
    cGameScript script;
    MVehicleClass* vehicleClass = nullptr;
    MDeviceClass* deviceClass = nullptr;
    MVehicle unit;
};

} // namespace

TEST_F(DepthChargeLauncherEntityTest, TheKindMakesALauncherOfTypeCode39) {
    MDepthChargeLauncherEntity* launcher = Add(1);
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->TypeCode(), 39);
    for (int32_t code : {32, 34, 36, 39})
        EXPECT_TRUE(launcher->IsType(code)) << code;
    EXPECT_FALSE(launcher->salvoRunning);
}

TEST_F(DepthChargeLauncherEntityTest, OneRequestThrowsOneChargeFromEachBarrelAndStops) {
    for (int32_t barrels : {1, 3, 4}) {
        MDepthChargeLauncherEntity* launcher = Add(barrels);
        ASSERT_EQ(launcher->BarrelCount(), barrels);
        launcher->InitModel();
        launcher->RequestFire();
        ASSERT_TRUE(launcher->continuousFire) << barrels;
        std::vector<int32_t> fired;
        for (int32_t step = 0; step < 10 && launcher->continuousFire; ++step) {
            const int32_t before = launcher->shotsFired;
            Step(*launcher);
            if (launcher->shotsFired != before) fired.push_back(launcher->lastFiredBarrel);
        }
        std::vector<int32_t> expected;
        for (int32_t b = 0; b < barrels; ++b)
            expected.push_back(b);
        EXPECT_EQ(fired, expected) << barrels;
        EXPECT_FALSE(launcher->continuousFire) << barrels;
        EXPECT_FALSE(launcher->salvoRunning) << barrels;
    }
}

TEST_F(DepthChargeLauncherEntityTest, ASalvoUnderWayIsNotCutShortFromOutside) {
    MDepthChargeLauncherEntity* launcher = Add(3);
    launcher->InitModel();
    launcher->RequestFire();
    Step(*launcher);
    // Only past the first barrel does the salvo count as running: before that an order to stop
    // still stops it.
    Step(*launcher);
    ASSERT_EQ(launcher->lastFiredBarrel, 1);
    EXPECT_TRUE(launcher->salvoRunning);
    launcher->SetContinuousFire(false);
    EXPECT_TRUE(launcher->continuousFire);
    Step(*launcher);
    EXPECT_EQ(launcher->lastFiredBarrel, 2);
    EXPECT_FALSE(launcher->continuousFire);

    // Not running: switching off works, and clears a pending request.
    MDepthChargeLauncherEntity* idle = Add(3);
    idle->InitModel();
    idle->RequestFire();
    idle->fireRequested = true;
    idle->SetContinuousFire(false);
    EXPECT_FALSE(idle->continuousFire);
    EXPECT_FALSE(idle->fireRequested);
}

TEST_F(DepthChargeLauncherEntityTest, EachBarrelThrowsOnItsOwnSideOfTheCone) {
    // Aim along +z: the cone's axes are +x (cos) and +y (sin); cone 0.2, not normalised.
    MDepthChargeLauncherEntity* four = Add(4);
    const cVector3 aim{0.0f, 0.0f, 1.0f};
    struct Case {
        int32_t barrel;
        cVector3 expected;
    };
    for (const Case& c : {Case{0, {0.2f, 0.0f, 1.0f}}, Case{1, {0.0f, 0.2f, 1.0f}}, Case{2, {-0.2f, 0.0f, 1.0f}},
                          Case{3, {0.0f, -0.2f, 1.0f}}}) {
        const cVector3 d = four->BarrelDirection(aim, c.barrel);
        EXPECT_NEAR(d.x, c.expected.x, 1e-6f) << c.barrel;
        EXPECT_NEAR(d.y, c.expected.y, 1e-6f) << c.barrel;
        EXPECT_NEAR(d.z, c.expected.z, 1e-6f) << c.barrel;
    }
    // A single barrel throws at angle 0 too: to the cone's side, not along the aim.
    const cVector3 one = Add(1)->BarrelDirection({1.0f, 0.0f, 0.0f}, 0);
    // Aim along +x: the cone's cos axis is cross(up, x) = -z.
    EXPECT_NEAR(one.x, 1.0f, 1e-6f);
    EXPECT_NEAR(one.z, -0.2f, 1e-6f);
}
