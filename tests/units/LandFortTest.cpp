#include "units/LandFort.h"

#include "environment/EffectRegistry.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/Stationary.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/LandFortClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/Device.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Forts of a plain class and of a fortress class, each with two mounts of DeviceClass[1].
class LandFortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run("VehicleClass = {[11] = {Type = 'LandFort'},\n"
                               "  [12] = {Type = 'landfort', Fortress = true},\n"
                               "  [13] = {Type = 'LandFort', Fortress = 'yes'},\n"
                               "  [14] = {Type = 'LandFort', HP = 300, Armour = 8, DamageModelChangeDelay = 2.5},\n"
                               "  [15] = {Type = 'LandFort', DamageModelChangeDelay = 'soon'}}\n"
                               "DeviceClass = {[1] = {Type = 'Catapult'}}"));
        deviceClass = GetDeviceClass(1, false);
        ASSERT_NE(deviceClass, nullptr);
    }
    void TearDown() override {
        forts.clear();
        deviceClass->Release();
        ClearDeviceClasses();
        ResetVehicleClasses();
        GetEffectRegistry()->Clear();
    }

    MLandFort* MakeFort(int32_t classIndex) {
        MVehicleClass* fortClass = GetVehicleClass(classIndex, false);
        EXPECT_NE(dynamic_cast<MLandFortClass*>(fortClass), nullptr);
        if (!fortClass) return nullptr;
        std::unique_ptr<SEntity> made = fortClass->CreateInstance(0);
        auto* fort = dynamic_cast<MLandFort*>(made.get());
        EXPECT_NE(fort, nullptr);
        if (!fort) return nullptr;
        made.release();
        forts.emplace_back(fort);
        fort->active = true;
        for (int32_t i = 0; i < 2; ++i)
            deviceClass->CreateEntity(0).release()->SetParent(fort);
        return fort;
    }

    // The mount dies in combat, as the processing pass runs it.
    static void Destroy(SEntity* mount, int32_t reason = KillReason::kHarm) {
        mount->killReason = reason;
        mount->deadMeat = mount->killed = true;
        mount->OnDeath();
    }

    cScriptErrorCapture errors;
    cGameScript script;
    MDeviceClass* deviceClass = nullptr;
    std::vector<std::unique_ptr<MLandFort>> forts;
};

TEST_F(LandFortTest, AFortAnswersItsKindAndCategory) {
    MLandFort* fort = MakeFort(11);
    ASSERT_NE(fort, nullptr);
    for (int32_t code : {0, 1, 2, 4, 5, 27})
        EXPECT_TRUE(fort->IsType(code)) << code;
    EXPECT_FALSE(fort->IsType(6));
    EXPECT_EQ(fort->GetCategory(), 15);
    EXPECT_FALSE(fort->IsFortress());
    // The scene's template gets a fort of the class.
    MVehicleClass* fortClass = GetVehicleClass(12, false);
    std::unique_ptr<SEntity> placed(fortClass->CreateUnit());
    auto* placedFort = dynamic_cast<MLandFort*>(placed.get());
    ASSERT_NE(placedFort, nullptr);
    EXPECT_EQ(placedFort->VehicleClass(), fortClass);
    EXPECT_TRUE(placedFort->IsFortress());
}

TEST_F(LandFortTest, TheLastMountLostInCombatBringsTheFortDown) {
    struct sCase {
        const char* what;
        int32_t classIndex;
        int32_t reason;
        bool falls;
    };
    const sCase cases[] = {
        {"a plain fort", 11, KillReason::kHarm, true},
        {"a fortress keeps fighting", 12, KillReason::kHarm, false},
        {"\"Fortress\" that is no boolean counts as clear", 13, KillReason::kHarm, true},
        {"mounts removed without harm give no notice", 11, KillReason::kSoft, false},
    };
    for (const sCase& c : cases) {
        MLandFort* fort = MakeFort(c.classIndex);
        ASSERT_NE(fort, nullptr) << c.what;
        Destroy(fort->firstChild, c.reason);
        EXPECT_FALSE(fort->killed) << c.what;
        Destroy(fort->firstChild->nextSibling, c.reason);
        EXPECT_EQ(fort->killed, c.falls) << c.what;
        if (c.falls) EXPECT_EQ(fort->killReason, KillReason::kHarm) << c.what;
    }
}

TEST_F(LandFortTest, AStationaryFortIsAPropOfItsClass) {
    auto* fortClass = dynamic_cast<MLandFortClass*>(GetVehicleClass(14, false));
    ASSERT_NE(fortClass, nullptr);
    std::unique_ptr<MStationary> prop(fortClass->CreateStationary());
    EXPECT_EQ(prop->hitPoints, 300.0f);
    EXPECT_EQ(prop->armour, 8.0f);
    EXPECT_EQ(prop->variantDelay, 2.5f);
    EXPECT_EQ(prop->fakeExplosionGroup, -1);
    EXPECT_TRUE(prop->IsType(MStationary::kTypeCode));
    // A delay that is no number reads 0.
    auto* other = dynamic_cast<MLandFortClass*>(GetVehicleClass(15, false));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->damageModelChangeDelay, 0.0f);
}

TEST_F(LandFortTest, ADeadFortIgnoresTheNotice) {
    MLandFort* fort = MakeFort(11);
    ASSERT_NE(fort, nullptr);
    fort->deadMeat = true;
    Destroy(fort->firstChild);
    Destroy(fort->firstChild->nextSibling);
    EXPECT_FALSE(fort->killed);
}

} // namespace
