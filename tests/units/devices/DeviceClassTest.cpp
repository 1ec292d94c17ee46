#include "units/devices/DeviceClass.h"

#include "environment/EffectRegistry.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/ClassRefs.h"
#include "units/devices/DeviceKinds.h"
#include "units/devices/Gun.h"
#include "core/RefCounted.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "units/BulletClass.h"
#include "units/weapons/BulletClassRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A gun class given a model of point sets without a file.
class cTestDeviceClass : public MSTGun {
public:
    void UseModel(cSceneGeometryResource* model) { SetRef(meshResource, model); }
};

class DeviceClassTest : public ::testing::Test {
protected:
    void SetUp() override { ClearDeviceClasses(); }
    void TearDown() override { ClearDeviceClasses(); }

    // One entry at DeviceClass[1] of the given Lua table text.
    MDeviceClass* Build(const std::string& entry) {
        EXPECT_TRUE(script.Run("DeviceClass = {[1] = " + entry + "}"));
        return CreateDeviceClass(1, false);
    }

    cScriptErrorCapture errors;
    cGameScript script;
};

TEST_F(DeviceClassTest, TheTypeTextPicksTheKindWithItsIdsAndPreset) {
    struct cCase {
        const char* type;
        const char* className;
        int32_t typeId;
        std::set<int32_t> kinds;
        int32_t function;
    };
    const cCase cases[] = {
        {"Rapid_Fixed_Slave_Gun", "MRFSGun", 33, {4, 30, 32, 33}, -1},
        {"rapid_turning_gun", "MRTGun", 35, {4, 30, 32, 34, 35}, -1},
        {"Single_Turning_Gun", "MSTGun", 36, {4, 30, 32, 34, 36}, -1},
        {"BombPlatform", "MBombPlatform", 37, {4, 30, 32, 37}, 10},
        {"MULTIBOMBPLATFORM", "MMultipleBombPlatform", 38, {4, 30, 32, 37, 38}, 10},
        {"Depth_Charge_Launcher", "MDepthChargeLauncher", 39, {4, 30, 32, 34, 36, 39}, -1},
        {"catapult", "MCatapult", 40, {4, 30, 32, 40}, 11},
        {"CATAPULT", "MCatapult", 40, {4, 30, 32, 40}, 11},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.type);
        ClearDeviceClasses();
        MDeviceClass* deviceClass = Build(std::string("{Type = '") + c.type + "'}");
        ASSERT_NE(deviceClass, nullptr);
        EXPECT_EQ(std::string(deviceClass->GetClassName()), c.className);
        EXPECT_EQ(deviceClass->GetTypeId(), c.typeId);
        for (int32_t id = 0; id < 45; ++id)
            EXPECT_EQ(deviceClass->IsKindOf(id), c.kinds.count(id) != 0) << id;
        EXPECT_EQ(deviceClass->function, c.function);
        deviceClass->Release();
    }
}

TEST_F(DeviceClassTest, AnUnknownTypeBuildsNothingButIsMarkedGot) {
    EXPECT_EQ(Build("{Type = 'Trebuchet'}"), nullptr);
    EXPECT_EQ(script.Text("DeviceClass[1].Got"), "true");
    EXPECT_EQ(GetDeviceClassRegistry()->At(1), nullptr);
    EXPECT_EQ(Build("{}"), nullptr);
    EXPECT_EQ(script.Context().GetTop(), 0);
}

TEST_F(DeviceClassTest, ReferencesGrowTheRegistryAndTheLastReleaseEmptiesTheSlot) {
    ASSERT_TRUE(script.Run("DeviceClass = {[3] = {Type = 'Catapult'}, [700] = {Type = 'Catapult'}}"));
    MDeviceClass* first = CreateDeviceClass(3, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_EQ(CreateDeviceClass(3, true), first);
    EXPECT_EQ(first->RefCount(), 2);
    MDeviceClassRegistry* registry = GetDeviceClassRegistry();
    EXPECT_EQ(registry->Count(), 4);

    MDeviceClass* far = CreateDeviceClass(700, false);
    EXPECT_EQ(registry->Count(), 701);
    for (int32_t i : {0, 1, 2, 4, 699})
        EXPECT_EQ(registry->At(i), nullptr) << i;
    far->Release();

    first->Release();
    EXPECT_EQ(registry->At(3), first);
    first->Release();
    EXPECT_EQ(registry->At(3), nullptr);
    // The entry is still there: the next request builds a new class.
    MDeviceClass* again = CreateDeviceClass(3, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(registry->At(3), again);
    again->Release();
    // A negative index names no slot.
    EXPECT_EQ(CreateDeviceClass(-1, true), nullptr);
}

TEST_F(DeviceClassTest, GetDeviceClassPreparesOnce) {
    MDeviceClass* built = Build("{Type = 'Single_Turning_Gun'}");
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->IsPrepared());
    EXPECT_EQ(GetDeviceClass(1, false), built);
    EXPECT_TRUE(built->IsPrepared());
    EXPECT_EQ(GetDeviceClass(1, true), built);
    EXPECT_EQ(built->RefCount(), 2);
    built->Release();
    built->Release();
}

TEST_F(DeviceClassTest, LoadReadsTheDeviceKeysWithTheirDefaults) {
    ASSERT_TRUE(script.Run("Effects = {[7] = {}, [12] = {}}"));
    MDeviceClass* gun = Build("{Type = 'Rapid_Turning_Gun', Function = 'flak', ExplosionEfx = 7, Armour = 2,\n"
                              " BarrelRecoil = {BackSpeedStart = -1, BackSpeedFact = 0.5, DistMax = -1.2,"
                              " FrontSpeedStart = 0.3},\n"
                              " Bullet = {{ReloadTime = 4, TracerRatio = 3.9, FireEfx = 12.5, Ammo = 40},\n"
                              "           {ReloadTime = {2, 6}, Wind = 0.5, FireEfx = 12}}}");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->function, 5);
    ASSERT_TRUE(gun->HasExplosionEffect());
    EXPECT_EQ(gun->ExplosionEffect()->Id(), 7);
    EXPECT_FLOAT_EQ(gun->GetArmour(), 2.0f);
    EXPECT_FLOAT_EQ(gun->distMax, -1.2f);
    EXPECT_TRUE(gun->shadowCastEnable);
    EXPECT_FALSE(gun->reflectionEnable);
    ASSERT_EQ(gun->fireModes.Count(), 2);
    const MFireMode& first = *gun->fireModes.At(0);
    EXPECT_FLOAT_EQ(first.reloadMin, 4.0f);
    EXPECT_FLOAT_EQ(first.reloadMax, 4.0f);
    EXPECT_EQ(first.tracerRatio, 3);
    EXPECT_FLOAT_EQ(first.wind, 0.1f);
    EXPECT_EQ(first.fireEffect, nullptr);
    EXPECT_EQ(first.ammo, 40);
    const MFireMode& second = *gun->fireModes.At(1);
    EXPECT_FLOAT_EQ(second.reloadMin, 2.0f);
    EXPECT_FLOAT_EQ(second.reloadMax, 6.0f);
    ASSERT_NE(second.fireEffect, nullptr);
    EXPECT_EQ(second.fireEffect->Id(), 12);
    gun->Release();

    // No recoil, no fire modes, no explosion; a bomb platform keeps its preset without "Function".
    MDeviceClass* platform = Build("{Type = 'BombPlatform', Function = 'nonsense'}");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->function, 10);
    EXPECT_EQ(platform->distMax, 0.0f);
    EXPECT_EQ(platform->GetDefaultFireMode(), nullptr);
    EXPECT_FALSE(platform->HasExplosionEffect());
    platform->Release();
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(DeviceClassTest, PrepareHandsEachFireModeItsPreparedProjectileClass) {
    ClearBulletClasses();
    ASSERT_TRUE(script.Run("Bullets = {[3] = {Type = 'Artillery', Name = 'Shell', V0 = 700, Range = 1800},\n"
                           "           [4] = {Type = 'Artillery', Name = 'Refused', V0 = 700, Range = -5}}"));
    struct cCase {
        const char* bullets;
        bool hasClass;
        float maxRange;
    };
    // No fire modes: range 1; a refused class, a missing entry, index -1 and 1e6: no class.
    const cCase cases[] = {{"{{Bullet = 3}, {Bullet = 4}}", true, 1800.0f}, {"nil", false, 1.0f},
                           {"{{Bullet = 4}}", false, 0.0f},            {"{{Bullet = 9}}", false, 0.0f},
                           {"{{Bullet = -1}}", false, 0.0f},           {"{{Bullet = 1e6}}", false, 0.0f}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.bullets);
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run(std::string("DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Bullet = ") +
                               c.bullets + "}}"));
        MDeviceClass* gun = GetDeviceClass(1, false);
        ASSERT_NE(gun, nullptr);
        ASSERT_TRUE(gun->IsPrepared());
        EXPECT_EQ(gun->GetDefaultBulletClass() != nullptr, c.hasClass);
        if (c.hasClass) {
            EXPECT_TRUE(gun->GetDefaultBulletClass()->Prepared());
            EXPECT_EQ(gun->fireModes.At(1)->bulletClass, nullptr);
        }
        EXPECT_FLOAT_EQ(gun->GetDefaultBulletMaxRange(), c.maxRange);
        EXPECT_TRUE(gun->LoadResources());
        gun->Release();
    }
    EXPECT_EQ(script.Text("Bullets[3].Got"), "true");
    ClearBulletClasses();
}

TEST_F(DeviceClassTest, MuzzlePointsComeFromFireObjects) {
    struct cCase {
        std::vector<std::pair<int32_t, std::vector<cVector3>>> fire;
        std::vector<cVector3> muzzles;
        int32_t barrels;
    };
    // "fire" 0 gives all its points; else 1, 2, ... up to the first gap; none: one barrel.
    const cCase cases[] = {
        {{{0, {{1, 0, 0}, {2, 0, 0}}}, {1, {{9, 9, 9}}}}, {{1, 0, 0}, {2, 0, 0}}, 2},
        {{{1, {{1, 0, 0}, {5, 5, 5}}}, {2, {{2, 0, 0}}}, {4, {{4, 0, 0}}}}, {{1, 0, 0}, {2, 0, 0}}, 2},
        {{}, {}, 1},
    };
    for (const cCase& c : cases) {
        cTestDeviceClass deviceClass;
        cRefPtr<cSceneGeometryResource> model;
        model.Attach(new cSceneGeometryResource(cString("gun.mmod")));
        for (const auto& [number, points] : c.fire) {
            MAux* aux = new MAux();
            aux->identifier = "fire";
            aux->index = number;
            aux->points = points;
            model->AddResource(aux);
        }
        deviceClass.UseModel(model.Get());
        deviceClass.InitModelPoints();
        EXPECT_EQ(deviceClass.muzzlePoints, c.muzzles);
        EXPECT_EQ(deviceClass.BarrelCount(), c.barrels);
        EXPECT_EQ(deviceClass.MuzzlePointCount(), static_cast<int32_t>(c.muzzles.size()));
    }
}

TEST(FireModeArrayTest, ReserveIsExactAndCopiesHoldTheSharedRumble) {
    MFireModeArray modes;
    modes.Reserve(0);
    EXPECT_EQ(modes.Capacity(), 1);
    modes.Resize(3);
    EXPECT_EQ(modes.Count(), 3);
    EXPECT_EQ(modes.At(3), nullptr);
    EXPECT_EQ(modes.At(-1), nullptr);
    modes.Resize(1);
    EXPECT_EQ(modes.Count(), 1);
    modes.Clear();
    EXPECT_EQ(modes.Count(), 0);

    // The registry holds one reference, the test another.
    auto* rumble = new cEffect();
    rumble->AddRef();
    {
        MFireMode mode;
        mode.contRumbleInstance = rumble;
        rumble->AddRef();
        MFireMode copy = mode;
        EXPECT_EQ(rumble->RefCount(), 4);
    }
    // Both records stopped the rumble, kept it alive for its last frames and released it.
    EXPECT_EQ(rumble->RefCount(), 2);
    EXPECT_TRUE(rumble->stopped);
    EXPECT_TRUE(rumble->keepAlive);
    // Appending doubles the storage: every move to larger storage copies the modes, and each copy
    // holds its own reference, given back when the old storage goes.
    {
        MFireModeArray grown;
        MFireMode mode;
        mode.contRumbleInstance = rumble;
        rumble->AddRef();
        mode.ammo = 7;
        for (int32_t i = 0; i < 100; ++i) {
            mode.tracerRatio = i;
            grown.Append(mode);
        }
        EXPECT_EQ(grown.Count(), 100);
        EXPECT_EQ(grown.Capacity(), 128);
        EXPECT_EQ(rumble->RefCount(), 2 + 1 + 100);
        for (int32_t i = 0; i < 100; ++i)
            EXPECT_EQ(grown.At(i)->tracerRatio, i);
        grown.Clear();
        EXPECT_EQ(rumble->RefCount(), 3);
    }
    rumble->keepAlive = false;
    rumble->Release();
    GetEffectRegistry()->Clear();
}

TEST_F(DeviceClassTest, FireModesKeepTheirTableOrderAndAGunKeepsOneStatePerMode) {
    ASSERT_TRUE(script.Run("local modes = {}\n"
                           "for i = 1, 300 do modes[i] = { Ammo = i * 10, ReloadTime = { i, i + 1 } } end\n"
                           "DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Bullet = modes}}"));
    MDeviceClass* deviceClass = CreateDeviceClass(1, false);
    ASSERT_NE(deviceClass, nullptr);
    ASSERT_EQ(deviceClass->fireModes.Count(), 300);
    for (int32_t i = 0; i < 300; ++i) {
        EXPECT_EQ(deviceClass->fireModes.At(i)->ammo, (i + 1) * 10) << i;
        EXPECT_FLOAT_EQ(deviceClass->fireModes.At(i)->reloadMax, i + 2.0f) << i;
    }
    {
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        auto* gun = dynamic_cast<MGun*>(made.get());
        ASSERT_NE(gun, nullptr);
        ASSERT_EQ(gun->fireModeStates.size(), 300u);
        EXPECT_EQ(gun->fireModeStates[299].ammo, 3000);
        gun->SetFireMode(299, true);
        EXPECT_EQ(gun->FireModeIndex(), 299);
        gun->SetFireMode(300, true);
        EXPECT_EQ(gun->FireModeIndex(), 299) << "a mode the class does not have is ignored";
    }
    deviceClass->Release();
}

TEST(ClassRefsTest, HelpersCountAndFormatIntFitsOrRefuses) {
    struct cCounted : cRefCounted {};
    auto* object = new cCounted();
    cCounted* copy = CopyRef(object);
    EXPECT_EQ(object->RefCount(), 2);
    cCounted* held = nullptr;
    SetClassRef(held, object);
    SetClassRef(held, object);
    EXPECT_EQ(object->RefCount(), 3);
    DropClassRef(held);
    EXPECT_EQ(held, nullptr);
    DropRef(copy);
    EXPECT_EQ(object->RefCount(), 1);
    object->Release();

    char buffer[20];
    EXPECT_EQ(FormatInt(buffer, sizeof buffer, "DeviceClass[%d]=nil", 12), 19);
    EXPECT_STREQ(buffer, "DeviceClass[12]=nil");
    EXPECT_EQ(FormatInt(buffer, 8, "DeviceClass[%d]=nil", 12), -1);
    EXPECT_STREQ(buffer, "");
}

} // namespace
