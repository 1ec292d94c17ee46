#include "app/ClassTableSteps.h"

#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/BulletClass.h"
#include "units/ClassRegistries.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/DeviceClass.h"

#include <gtest/gtest.h>

namespace {

// Every class table a mission load releases. The vehicle and projectile entries that their
// builders would have read carry "Got" already; device classes are built by the test.
const char* const kDataScript =
    "VehicleClass = {[1] = {Mesh = 'destroyer.mmod', Got = true}, [2] = {}, [3] = {}}\n"
    "DeviceClass = {[1] = {Type = 'Catapult'}, [2] = {Type = 'Catapult'}, [4] = {Got = false}, foo = {}}\n"
    "Bullets = {[1] = {}, [2] = {Mesh = 'shell.mmod', Got = true}, [2.5] = {}}\n"
    "StationaryClass = {Hangar = {}}\n"
    "WreckClass = {Hull = {}}\n"
    "SoldierClass = {Rifleman = {}}\n"
    "BuoyClass = {Red = {Mesh = 'buoy_red.mmod'}, Green = {Mesh = 'buoy_green.mmod'}}\n"
    "CloudClass = {Puffs = {Mesh = 'puffs'}}\n"
    "AnimClass = {Flag = {Radius = 2}, Crane = {Radius = 3}}\n"
    "PlanePartClass = {Wing = {}}\n"
    "MarkerClasses = {Arrow = {}}\n"
    "Effects = {[1] = {}}\n";

const char* const kWholeTables[] = {"StationaryClass", "WreckClass",     "SoldierClass",  "BuoyClass",
                                    "CloudClass",      "PlanePartClass", "MarkerClasses", "Effects"};

class ClassTableStepsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ClearClassRegistries();
        ASSERT_TRUE(script.Run(kDataScript));
    }
    void TearDown() override { ClearClassRegistries(); }

    cScriptErrorCapture errors;
    cGameScript script;
};

} // namespace

TEST_P(ClassTableStepsTest, TheReleaseKeepsBuiltEntriesAndAnimationsAndDropsTheRest) {
    MDeviceClass* device = CreateDeviceClass(2, false);
    ASSERT_NE(device, nullptr);
    MBuoyClass* red = GetBuoyClass("Red");
    MVehicleClass destroyer(1, "Destroyer");
    MVehicleModelClass* model = destroyer.GetVehicleModelClass();
    MBulletClass shell(2, "Shell");

    ReleaseClassTables(GetParam());

    EXPECT_EQ(script.Keys("VehicleClass"), "1");
    EXPECT_EQ(script.Keys("DeviceClass"), "2,4,foo");
    EXPECT_EQ(script.Keys("Bullets"), "2,2.5");
    for (const char* name : kWholeTables)
        EXPECT_EQ(script.Keys(name), "nil") << name;
    EXPECT_EQ(script.Keys("AnimClass"), "Crane,Flag");

    // Classes built before the release still answer; the ones asked for later have defaults,
    // except the animations, whose table stays.
    EXPECT_EQ(GetBuoyClass("red"), red);
    EXPECT_EQ(GetBuoyClass("Green")->MeshName().Length(), 0);
    EXPECT_EQ(destroyer.GetVehicleModelClass(), model);
    EXPECT_EQ(std::string(model->MeshName().CStr()), "destroyer.mmod");
    EXPECT_EQ(std::string(shell.GetAmmoModelClass()->MeshName().CStr()), "shell.mmod");
    EXPECT_FLOAT_EQ(GetAnimClass("Crane")->Radius(), 3.0f);
    EXPECT_EQ(CreateDeviceClass(2, false), device);
    device->Release();
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(script.Context().GetTop(), 0);
}

INSTANTIATE_TEST_SUITE_P(AfterMissionScriptAndAfterCutScene, ClassTableStepsTest, ::testing::Bool());

TEST(ClassTableStepsClearTest, TheClearStepsEmptyEveryRegistry) {
    cGameScript script;
    ASSERT_TRUE(script.Run(kDataScript));
    MDeviceClass* device = CreateDeviceClass(1, false);
    ASSERT_NE(device, nullptr);
    GetBuoyClass("Red");
    GetCloudClass("Puffs");
    GetAnimClass("Flag");
    MBulletClass shell(2, "Shell");
    shell.GetAmmoModelClass();
    MVehicleClass destroyer(1, "Destroyer");
    destroyer.GetVehicleModelClass();

    ClearClassRegistries();
    EXPECT_EQ(GetDeviceClassRegistry()->Count(), 0);
    EXPECT_EQ(GetBuoyClassRegistry()->Count(), 0);
    EXPECT_EQ(GetCloudClassRegistry()->Count(), 0);
    EXPECT_EQ(GetAnimClassRegistry()->Count(), 0);
    EXPECT_EQ(GetAmmoModelClassRegistry()->Count(), 0);
    EXPECT_EQ(GetVehicleModelClassRegistry()->Count(), 0);
    // The device class lives on with its mounts.
    EXPECT_EQ(device->RegistryIndex(), 1);
    device->Release();
}

TEST(ClassTableStepsClearTest, WithoutAGameTheStepsDoNothing) {
    ReleaseClassTables(false);
    ReleaseClassTables(true);
    ClearClassRegistries();
    EXPECT_EQ(GetDeviceClassRegistry()->Count(), 0);
}
