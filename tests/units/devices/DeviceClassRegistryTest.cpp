#include "units/devices/DeviceClassRegistry.h"

#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/devices/DeviceClass.h"

#include <gtest/gtest.h>

namespace {

class DeviceClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run("DeviceClass = {\n"
                               "  [1] = {Type = 'Rapid_Turning_Gun'},\n"
                               "  [2] = {Type = 'Single_Turning_Gun'},\n"
                               "  [3] = {Type = 'Catapult'},\n"
                               "  [5] = {Type = 'BombPlatform', Got = false},\n"
                               "  [6] = 'not a class',\n"
                               "  foo = {Type = 'Catapult'},\n"
                               "  [2.5] = {Type = 'Catapult'},\n"
                               "}\n"));
    }

    cScriptErrorCapture errors;
    cGameScript script;
};

} // namespace

TEST_F(DeviceClassRegistryTest, BuildingAClassMarksItsEntryAndListsItOnce) {
    MDeviceClass* gun = CreateDeviceClass(3, false);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->RegistryIndex(), 3);
    EXPECT_EQ(gun->GetTypeId(), 40);
    EXPECT_EQ(script.Text("DeviceClass[3].Got"), "true");
    EXPECT_EQ(script.Text("DeviceClass[2].Got"), "nil");
    MDeviceClassRegistry* registry = GetDeviceClassRegistry();
    EXPECT_EQ(registry->Count(), 4);
    EXPECT_EQ(registry->At(3), gun);

    EXPECT_EQ(CreateDeviceClass(3, false), gun);
    EXPECT_EQ(gun->RefCount(), 1);
    EXPECT_EQ(CreateDeviceClass(3, true), gun);
    EXPECT_EQ(gun->RefCount(), 2);
    gun->Release();
    gun->Release();
    EXPECT_EQ(registry->At(3), nullptr);
    EXPECT_EQ(registry->Count(), 4);
    EXPECT_EQ(script.Context().GetTop(), 0);
}

TEST_F(DeviceClassRegistryTest, EntriesThatAreNoClassesBuildNothing) {
    for (int32_t index : {-1, 0, 4, 6, MDeviceClassRegistry::kMaxClasses, INT32_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(CreateDeviceClass(index, false), nullptr);
    }
    EXPECT_EQ(script.Keys("DeviceClass"), "1,2,2.5,3,5,6,foo");
    // Asking grows the list to the index asked for; refused indices leave it alone.
    MDeviceClassRegistry* registry = GetDeviceClassRegistry();
    EXPECT_EQ(registry->Count(), 7);
    for (int32_t i = 0; i < registry->Count(); ++i)
        EXPECT_EQ(registry->At(i), nullptr);
    ASSERT_TRUE(script.Run("DeviceClass = nil"));
    EXPECT_EQ(CreateDeviceClass(1, false), nullptr);
    EXPECT_EQ(script.Context().GetTop(), 0);
}

TEST_F(DeviceClassRegistryTest, AClassDestroyedAfterTheClearStepGrowsTheListAgain) {
    MDeviceClass* first = CreateDeviceClass(1, false);
    MDeviceClass* third = CreateDeviceClass(3, false);
    ASSERT_TRUE(first && third);
    ClearDeviceClasses();
    EXPECT_EQ(GetDeviceClassRegistry()->Count(), 0);
    // The classes themselves are untouched by the clear step.
    EXPECT_EQ(third->RegistryIndex(), 3);
    third->Release();
    MDeviceClassRegistry* registry = GetDeviceClassRegistry();
    EXPECT_EQ(registry->Count(), 4);
    for (int32_t i = 0; i < registry->Count(); ++i)
        EXPECT_EQ(registry->At(i), nullptr);
    first->Release();
    EXPECT_EQ(registry->Count(), 4);
}

TEST_F(DeviceClassRegistryTest, TheReleaseDropsExactlyTheEntriesNoClassWasBuiltFrom) {
    MDeviceClass* built = CreateDeviceClass(1, false);
    ASSERT_NE(built, nullptr);
    ReleaseUnusedDeviceClasses();
    // 1 was built and 5 holds a boolean; "foo" and 2.5 are no indices the release may name.
    EXPECT_EQ(script.Keys("DeviceClass"), "1,2.5,5,foo");
    EXPECT_EQ(CreateDeviceClass(1, false), built);
    EXPECT_EQ(CreateDeviceClass(2, false), nullptr);
    built->Release();
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(script.Context().GetTop(), 0);
}

TEST_F(DeviceClassRegistryTest, AMissingTableReleasesNothing) {
    for (const char* definition : {"DeviceClass = nil", "DeviceClass = 3", "DeviceClass = {}"}) {
        SCOPED_TRACE(definition);
        ASSERT_TRUE(script.Run(definition));
        ReleaseUnusedDeviceClasses();
        EXPECT_EQ(script.Context().GetTop(), 0);
    }
    EXPECT_EQ(errors.Count(), 0);
}
