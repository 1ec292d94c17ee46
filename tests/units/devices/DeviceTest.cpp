#include "units/devices/Device.h"

#include "environment/EffectRegistry.h"
#include "core/RefCounted.h"
#include "environment/Effect.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/WeaponMsgs.h"
#include "scene/3dNode.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClassRegistry.h"
#include "world/Globals.h"
#include "units/devices/DeviceClass.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"
#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A unit carrying one catapult mount of DeviceClass[1], which explodes as effect 5.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run("Effects = {[5] = {Q = {Type = 'Flare'}}}\n"
                               "DeviceClass = {[1] = {Type = 'Catapult', ExplosionEfx = 5}}"));
        deviceClass = GetDeviceClass(1, false);
        ASSERT_NE(deviceClass, nullptr);
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(3);
        device = dynamic_cast<MDevice*>(made.get());
        ASSERT_NE(device, nullptr);
        made.release()->SetParent(&unit);
        unit.active = true;
    }
    void TearDown() override {
        deviceClass->Release();
        ClearDeviceClasses();
    }

    cScriptErrorCapture errors;
    cGameScript script;
    MVehicle unit;
    MDeviceClass* deviceClass = nullptr;
    MDevice* device = nullptr;
};

TEST_F(DeviceTest, ADeviceAnswersItsFamilyAndConsumesRoleMessages) {
    for (int32_t code : {0, 1, 2, 4, 30, 40})
        EXPECT_TRUE(device->IsType(code)) << code;
    EXPECT_FALSE(device->IsType(5));
    MGunSetFireModeMsg message;
    message.type = MT_ROLEAVAILABLE;
    EXPECT_TRUE(device->HandleMessage(message));
    // The catapult is a gun; a device that is not takes no fire order and has no flags of its own.
    MDevice plain;
    message.type = MT_ROLEAVAILABLE;
    EXPECT_TRUE(plain.HandleMessage(message));
    message.type = MT_GUN_FIRE;
    EXPECT_FALSE(plain.HandleMessage(message));
    bool value = true;
    EXPECT_FALSE(plain.GetFlag("destroyed", 0, value));
    EXPECT_FALSE(plain.SetFlag("destroyed", 0));
}

TEST_F(DeviceTest, ADeathByHarmExplodesOnlyWhileTheUnitIsInPlay) {
    cEffectRegistry* effects = GetEffectRegistry();
    effects->Clear();
    // The mount's model hangs 10 above the unit; the explosion point is carried into its frame.
    cRefPtr<c3dNode> model;
    model.Attach(new c3dNode(cString("gun")));
    cMatrix4 lifted;
    lifted.m[3][1] = 10.0f;
    model->SetLocalMatrix(lifted);
    device->modelNode = model.Get();
    device->modelPoints = {{1, 2, 3}};
    device->hp = 0.5f;
    device->TakeDamage(1.0f);
    EXPECT_TRUE(device->killed);
    device->killReason = KillReason::kHarm;
    device->OnDeath();
    ASSERT_EQ(effects->EffectCount(), 1);
    cEffect* explosion = effects->EffectAt(0);
    EXPECT_EQ(explosion->Definition(), deviceClass->ExplosionEffect());
    EXPECT_EQ(explosion->AttachedNode(), model.Get());
    EXPECT_EQ(explosion->LocalMatrix().Translation(), (cVector3{1, -8, 3}));
    EXPECT_EQ(explosion->WorldMatrix().Translation(), (cVector3{1, 2, 3}));
    EXPECT_EQ(device->LastAnimation().CStr(), std::string("destroyed"));
    // The device let it go: it plays out and leaves the registry once it is empty.
    EXPECT_EQ(explosion->RefCount(), 1);
    EXPECT_TRUE(explosion->autoRelease);
    // Its one quiet element starts at the first update and has run out at the second.
    effects->Update(0.1f, nullptr);
    EXPECT_EQ(effects->EffectCount(), 1);
    effects->Update(0.1f, nullptr);
    EXPECT_EQ(effects->EffectCount(), 0);

    for (void (*spoil)(MVehicle&) : {+[](MVehicle& u) { u.active = false; }, +[](MVehicle& u) { u.deadMeat = true; },
                                     +[](MVehicle& u) { u.detached = true; }, +[](MVehicle& u) { u.killed = true; }}) {
        unit.active = true;
        unit.deadMeat = unit.detached = unit.killed = false;
        spoil(unit);
        device->OnDeath();
    }
    EXPECT_EQ(effects->EffectCount(), 0);
    unit.active = true;
    unit.deadMeat = unit.detached = unit.killed = false;
    device->killReason = KillReason::kSoft;
    device->OnDeath();
    EXPECT_EQ(effects->EffectCount(), 0);
    device->modelNode = nullptr;
}

TEST_F(DeviceTest, AMountWithoutModelExplodesAtItsOwnOriginInTheWorld) {
    cEffectRegistry* effects = GetEffectRegistry();
    effects->Clear();
    cMatrix4 place;
    place.m[3][0] = 4.0f;
    device->SetLocalMatrix(place);
    device->killReason = KillReason::kHarm;
    device->OnDeath();
    ASSERT_EQ(effects->EffectCount(), 1);
    EXPECT_EQ(effects->EffectAt(0)->AttachedNode(), nullptr);
    EXPECT_EQ(effects->EffectAt(0)->WorldMatrix().Translation(), (cVector3{4, 0, 0}));
    effects->Clear();
}

TEST_F(DeviceTest, AProjectileHitsOnlyTheMountsOfSubmarines) {
    SGameEntity projectile(true, 0);
    projectile.SetTypeCode(44);
    HitRecord hit;
    hit.sourceEntity = &projectile;
    EXPECT_FALSE(device->HandleHit(hit));
    unit.SetTypeCode(8);
    EXPECT_TRUE(device->HandleHit(hit));
}

TEST_F(DeviceTest, APlayersOwnMountTakesTheDifficultysShareOfDamage) {
    GetGlobals()->playerDamageDivisors = {0.5f, 0.25f, 1.0f};
    script.Game().Profile().difficulty = 1;
    device->maxHP = device->hp = 100.0f;
    ASSERT_EQ(GetDifficultyIndex(), 1);
    script.Game().SetLocalPlayerSlot(0);
    unit.roleOwner[0] = 0;
    device->TakeDamage(40.0f);
    EXPECT_FLOAT_EQ(device->hp, 90.0f);
    // Another player's unit takes the full amount.
    unit.roleOwner[0] = 1;
    device->TakeDamage(40.0f);
    EXPECT_FLOAT_EQ(device->hp, 50.0f);
    GetGlobals()->playerDamageDivisors.clear();
}

TEST_F(DeviceTest, TheSaveHoldsTheClassAndPlatformAndARestoredMountReadsItsPlatformBack) {
    device->platformIndex = 4;
    ASSERT_TRUE(script.Run("_savedata = {_entities = {{}}}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("_savedata").Field("_entities").Index(1));
        device->Save(writer);
    }
    EXPECT_EQ(script.Text("_savedata._entities[1].deviceclass"), "1");
    EXPECT_EQ(script.Text("_savedata._entities[1]._device.platform"), "4");
    std::unique_ptr<SEntity> made = deviceClass->CreateEntity(3);
    auto* restored = dynamic_cast<MDevice*>(made.get());
    ASSERT_NE(restored, nullptr);
    restored->SetPropertySource(SEntityPropertySource::ForSave(1));
    restored->ReadProperties();
    EXPECT_EQ(restored->platformIndex, 4);
    // Scene-file properties carry no platform: it stays as the unit set it.
    std::unique_ptr<SEntity> other = deviceClass->CreateEntity(3);
    auto* placed = dynamic_cast<MDevice*>(other.get());
    placed->platformIndex = 2;
    placed->SetPropertySource(std::make_unique<SEntityPropertySource>(CPropTree()));
    placed->ReadProperties();
    EXPECT_EQ(placed->platformIndex, 2);
}

} // namespace
