#include "environment/EffectDef.h"
#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/ReconClass.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VehicleClassReaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetVehicleClasses();
        ClearDeviceClasses();
    }

    // Builds the class of the entry text (a "VehicleClass" entry body) under index 1.
    MVehicleClass* Load(const std::string& body) {
        ResetVehicleClasses();
        EXPECT_TRUE(script.Run("VehicleClass = {[1] = {Type = 'Destroyer', " + body + "}}"));
        return GetVehicleClass(1, true);
    }

    cScriptErrorCapture errors;
    cGameScript script;
};

} // namespace

TEST_F(VehicleClassReaderTest, AnEmptyEntryGivesTheDefaults) {
    MVehicleClass* c = Load("");
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->width, 0.0f);
    EXPECT_FLOAT_EQ(c->mass, 1.0f);
    EXPECT_FLOAT_EQ(c->HitPoints(), 100.0f);
    EXPECT_EQ(c->ExplosionType(), -1);
    EXPECT_EQ(c->catapultLaunchedClass, -1);
    EXPECT_EQ(c->specialRole, 0);
    EXPECT_TRUE(c->platforms.empty());
    EXPECT_TRUE(c->equipments.empty());
    EXPECT_FLOAT_EQ(c->reconModifierSquared, 1.0f);
    EXPECT_EQ(c->movieCameraPositions, nullptr);
    EXPECT_TRUE(c->repairable);
    EXPECT_TRUE(c->flagSlots.empty());
    EXPECT_EQ(c->soundEffects[0], nullptr);
}

TEST_F(VehicleClassReaderTest, ScalarKeys) {
    MVehicleClass* c = Load("Name = 'units.x', HP = 250, Armour = 12, Unique = true, ExplosionType = 4, "
                            "Width = 10, Length = 100, Height = 8, Mass = 'heavy', Cost = 300.7, "
                            "CockpitCameraPos = {1, 2, 3}, SpecRole = 'bomberpilot', ReconModifier = 1.5, "
                            "Repair = false, Catapult = {}");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->Name().CStr(), "units.x");
    EXPECT_FLOAT_EQ(c->HitPoints(), 250.0f);
    // The "Armour" key; a ship class answers GetArmour with its underwater armour, not given here.
    EXPECT_FLOAT_EQ(c->Armour(), 12.0f);
    EXPECT_FLOAT_EQ(c->GetArmour(), 0.0f);
    EXPECT_TRUE(c->IsUnique());
    EXPECT_EQ(c->ExplosionType(), 4);
    // A missing TotalHeight is the Height; a mistyped Mass its default.
    EXPECT_FLOAT_EQ(c->totalHeight, 8.0f);
    EXPECT_FLOAT_EQ(c->mass, 1.0f);
    EXPECT_EQ(c->cost, 300);
    EXPECT_FLOAT_EQ(c->cockpitCameraPos.z, 3.0f);
    EXPECT_EQ(c->specialRole, MVehicleClass::kRoleBomberPilot);
    EXPECT_FLOAT_EQ(c->reconModifierSquared, 2.25f);
    EXPECT_FALSE(c->repairable);
    // An empty catapult table: no launched class, equipment 0.
    EXPECT_EQ(c->catapultLaunchedClass, -1);
    EXPECT_EQ(c->catapultEquipment, 0);

    c = Load("SpecRole = 'FlyingControll', Catapult = {LaunchedClass = 31, LaunchStock = 4, MaxLaunchedPlanes = 2, "
             "Equipment = 3}, TotalHeight = 20, Height = 8");
    EXPECT_EQ(c->specialRole, 0);
    EXPECT_EQ(c->catapultLaunchedClass, 31);
    EXPECT_EQ(c->catapultLaunchStock, 4);
    EXPECT_EQ(c->catapultMaxLaunchedPlanes, 2);
    EXPECT_EQ(c->catapultEquipment, 3);
    EXPECT_FLOAT_EQ(c->totalHeight, 20.0f);
}

TEST_F(VehicleClassReaderTest, SoundEffectsAreMadeEvenWithoutAnEntry) {
    ASSERT_TRUE(script.Run("Effects = {[5] = {Name = 'Engine'}}"));
    MVehicleClass* c = Load("SoundEfx = {EngineSoundEfx = 5, WindEfx = 77, TooFastEfx = 0, SonarPing = 2.5}");
    ASSERT_NE(c, nullptr);
    const auto at = [&](VehicleSoundEffect which) { return c->soundEffects[static_cast<int32_t>(which)]; };
    ASSERT_NE(at(VehicleSoundEffect::Engine), nullptr);
    EXPECT_STREQ(at(VehicleSoundEffect::Engine)->Name().CStr(), "Engine");
    ASSERT_NE(at(VehicleSoundEffect::Wind), nullptr);
    EXPECT_EQ(at(VehicleSoundEffect::Wind)->Id(), 77);
    EXPECT_EQ(at(VehicleSoundEffect::TooFast), nullptr);
    EXPECT_EQ(at(VehicleSoundEffect::SonarPing), nullptr);
}

TEST_F(VehicleClassReaderTest, Platforms) {
    ASSERT_TRUE(script.Run("DeviceClass = {[40] = {Type = 'Single_Turning_Gun', Name = 'gun'}, [41] = {Type = "
                           "'Rapid_Turning_Gun', Name = 'aa'}}"));
    MVehicleClass* c =
        Load("Platforms = {"
             "  [0] = {Name = 'Front', MainPlatform = true, Gun = {40, 41}, DefaultGun = 40, RestAngles = {0.5, 0.1},"
             "         DirectorFollowPlatforms = {2, 3}, Windows = {"
             "           {MinHorzAngle = -1.5708, MaxHorzAngle = 1.5708, MinVertAngle = 0, MaxVertAngle = 0.5}}},"
             "  [2] = {PilotFires = true, ForwardAim = 0.25, UseBayDoor = 1, Gun = {41}, RestAngles = {1}, Windows = {"
             "           {MinHorzAngle = -1.5708, MaxHorzAngle = 1.5718, MaxVertAngle = 0.3, Nofire = true}}},"
             "  [-3] = {Name = 'Negative'}, [1000000000] = {Name = 'Far'}, Extra = {Name = 'Text'},"
             "}");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->platforms.size(), 3u);
    EXPECT_EQ(c->GetPlatform(1), nullptr);
    EXPECT_EQ(c->GetPlatform(-1), nullptr);
    const MPlatformDef* front = c->GetPlatform(0);
    ASSERT_NE(front, nullptr);
    EXPECT_STREQ(front->name.CStr(), "Front");
    EXPECT_TRUE(front->mainPlatform);
    EXPECT_FALSE(front->pilotFires);
    EXPECT_EQ(front->gunList, (std::vector<int32_t>{40, 41}));
    EXPECT_EQ(front->defaultGun, 40);
    // One class per gun, then the default gun once more.
    ASSERT_EQ(front->MountClasses().size(), 3u);
    EXPECT_EQ(front->MountClasses()[2], front->MountClasses()[0]);
    EXPECT_EQ(front->MountClasses()[0]->RegistryIndex(), 40);
    EXPECT_EQ(front->followList, (std::vector<int32_t>{2, 3}));
    EXPECT_FLOAT_EQ(front->restHorzAngle, 0.5f);
    EXPECT_FLOAT_EQ(front->restVertAngle, 0.1f);
    // A window a hair wider than half the circle is narrowed, and its elevation limit of 0.5
    // lifted to 45.1 degrees.
    ASSERT_EQ(front->Windows().size(), 3u);
    EXPECT_NEAR(front->Windows()[1].maxHorz, 1.5698f, 1e-6f);
    EXPECT_FLOAT_EQ(front->Windows()[1].maxVert, 0.78714347f);
    EXPECT_EQ(front->Windows()[1].flags, 3);

    const MPlatformDef* rear = c->GetPlatform(2);
    ASSERT_NE(rear, nullptr);
    EXPECT_TRUE(rear->pilotFires);
    EXPECT_FLOAT_EQ(rear->forwardAim, 0.25f);
    EXPECT_TRUE(rear->usesBayDoor);
    EXPECT_EQ(rear->defaultGun, 41);
    EXPECT_EQ(rear->MountClasses().size(), 2u);
    EXPECT_FLOAT_EQ(rear->restHorzAngle, 1.0f);
    EXPECT_FLOAT_EQ(rear->restVertAngle, 0.0f);
    // Width 3.1426 keeps its range; 0.3 is below 20 degrees and stays.
    ASSERT_EQ(rear->Windows().size(), 3u);
    EXPECT_FLOAT_EQ(rear->Windows()[1].maxHorz, 1.5718f);
    EXPECT_FLOAT_EQ(rear->Windows()[1].maxVert, 0.3f);
    EXPECT_EQ(rear->Windows()[1].flags, 1);
    EXPECT_EQ(c->GetPlatform(0)->restHorzAngle, 0.5f);

    // Without "Gun" or "DefaultGun": no default gun, no rest angle.
    c = Load("Platforms = {[0] = {}}");
    EXPECT_EQ(c->GetPlatform(0)->defaultGun, -1);
    EXPECT_EQ(c->GetPlatform(0)->restHorzAngle, MPlatformDef::kNoAngle);
    EXPECT_TRUE(c->GetPlatform(0)->HasNoWindows());
}

TEST_F(VehicleClassReaderTest, APlatformReadsItsFirstFiringWindowsUpToTheLimitInOrder) {
    // 300 sectors in order with gaps wider than the angle tolerance, each splitting the remainder
    // of the closed circle in three.
    std::string windows;
    for (int i = 0; i < 300; ++i)
        windows += "{MinHorzAngle = " + std::to_string(-3.1 + 0.0205 * i) +
                   ", MaxHorzAngle = " + std::to_string(-3.1 + 0.0205 * i + 0.0105) + ", MaxVertAngle = 0.2},";
    cDebugLogCapture log;
    MVehicleClass* c = Load("Platforms = {[0] = {Windows = {" + windows + "}}}");
    ASSERT_NE(c, nullptr);
    const MPlatformDef* platform = c->GetPlatform(0);
    ASSERT_NE(platform, nullptr);
    const size_t kept = static_cast<size_t>(MPlatformDef::kMaxWindowEntries);
    ASSERT_EQ(platform->Windows().size(), 1 + 2 * kept);
    for (size_t i = 0; i < kept; ++i) {
        EXPECT_NEAR(platform->Windows()[1 + 2 * i].minHorz, -3.1f + 0.0205f * static_cast<float>(i), 1e-5f) << i;
        EXPECT_EQ(platform->Windows()[1 + 2 * i].flags, 3) << i;
    }
    EXPECT_TRUE(log.Has("Platform 0: more than 256 firing windows; the rest is not read\n"));
}

TEST_F(VehicleClassReaderTest, GroupsAndEquipments) {
    MVehicleClass* c = Load("GunDelayGroups = {{0, 1}, 'none', {4}},"
                            "Equipments = {{[0] = 12}, {[0] = {Platform = 7, Ammo = 20}, [1] = {8, 30, 12.5}, [2] = {9, 5}},"
                            "              [4] = {[0] = 99}}, DefaultEquipment = 2");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->gunDelayGroups.size(), 2u);
    EXPECT_EQ(c->gunDelayGroups[0], (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(c->gunDelayGroups[1], (std::vector<int32_t>{4}));
    // Equipment 4 follows a gap and is not read.
    ASSERT_EQ(c->GetEquipmentCount(), 2);
    EXPECT_EQ(c->defaultEquipment, 2);
    const MEquipmentItem plain = c->equipments[0][0];
    EXPECT_EQ(plain.platform, 0);
    EXPECT_EQ(plain.mountClass, 12);
    EXPECT_EQ(plain.ammunition, 1);
    EXPECT_FLOAT_EQ(plain.reloadTime, 30.0f);
    ASSERT_EQ(c->equipments[1].size(), 3u);
    for (const MEquipmentItem& item : c->equipments[1]) {
        if (item.platform == 2) {
            // A list without a reload time reloads in 30 s.
            EXPECT_EQ(item.mountClass, 9);
            EXPECT_EQ(item.ammunition, 5);
            EXPECT_FLOAT_EQ(item.reloadTime, 30.0f);
        } else if (item.platform == 0) {
            EXPECT_EQ(item.mountClass, 7);
            EXPECT_EQ(item.ammunition, 20);
            EXPECT_FLOAT_EQ(item.reloadTime, 30.0f);
        } else {
            EXPECT_EQ(item.platform, 1);
            EXPECT_EQ(item.mountClass, 8);
            EXPECT_EQ(item.ammunition, 30);
            EXPECT_FLOAT_EQ(item.reloadTime, 12.5f);
        }
    }
}

TEST_F(VehicleClassReaderTest, MovieCameraPositions) {
    MVehicleClass* c = Load("MovieCameraPositions = {Positions = {"
                            "  [1] = {Name = 'Tail', MaxHorzAngle = 1},"
                            "  [3] = {Name = 'Top', MinVertAngle = -0.5, MaxVertAngle = 0.5, PureSnitt = 1},"
                            "  [4] = {Name = 'Pure', MaxHorzAngle = 1, PureSnitt = true},"
                            "  [0] = {Name = 'Zero'}, [300] = {Name = 'Far'}},"
                            " SnittPositions = {Chase = {[1] = 2, [3] = 1}, Low = {[2] = 4}}}");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->movieCameraPositions, nullptr);
    const CameraPositionList& positions = c->movieCameraPositions->positions;
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_STREQ(positions[0].name.CStr(), "Tail");
    EXPECT_FLOAT_EQ(positions[0].minHorzAngle, 0.0f);
    EXPECT_FLOAT_EQ(positions[0].maxHorzAngle, 1.0f);
    EXPECT_FLOAT_EQ(positions[0].maxVertAngle, 1.5707964f);
    EXPECT_FALSE(positions[1].present);
    // Only a boolean true counts as PureSnitt.
    EXPECT_FALSE(positions[2].pureSnitt);
    EXPECT_FLOAT_EQ(positions[2].minHorzAngle, -3.1415927f);
    EXPECT_FLOAT_EQ(positions[2].minVertAngle, -0.5f);
    EXPECT_TRUE(positions[3].pureSnitt);
    EXPECT_EQ(positions[3].name.Length(), 0);
    EXPECT_FLOAT_EQ(positions[3].maxHorzAngle, 3.1415927f);
    const auto& snitts = c->movieCameraPositions->snittPositions;
    EXPECT_EQ(snitts.at("Chase"), (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(snitts.at("Low"), (std::vector<int32_t>{0, 3}));
}

TEST_F(VehicleClassReaderTest, FlagsAndHostileSlotKeys) {
    cDebugLogCapture log;
    MVehicleClass* c = Load("Flags = {[3] = {SizeHorizontal = 4}, [-3] = {}, [0] = {}, [1000000000] = {},"
                            "         [2.5] = {}, Named = {}}");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->flagSlots.size(), 3u);
    EXPECT_FLOAT_EQ(c->flagSlots[0].sizeHorizontal, 0.0f);
    EXPECT_EQ(c->flagSlots[1].texture, nullptr);
    EXPECT_FLOAT_EQ(c->flagSlots[2].sizeHorizontal, 4.0f);
    EXPECT_FLOAT_EQ(c->flagSlots[2].sizeVertical, 1.5f);
    EXPECT_FLOAT_EQ(Load("Flags = {{SizeVertical = 3}}")->flagSlots.at(0).sizeHorizontal, 2.5f);
    EXPECT_TRUE(log.Has("VehicleClass: Flags key -3 is outside 1..255; skipped\n"));
    EXPECT_TRUE(log.Has("VehicleClass: Flags key 1e+09 is outside 1..255; skipped\n"));
    EXPECT_TRUE(log.Has("VehicleClass: Flags key is not a number; skipped\n"));
}

TEST_F(VehicleClassReaderTest, ReconClassByNumber) {
    ASSERT_TRUE(script.Run("ReconClass = {[1] = {Details = {}}}"));
    MVehicleClass* c = Load("ReconClass = 1");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->reconClass.Get(), nullptr);
    EXPECT_EQ(c->reconClass.Get(), GetReconClass(1).Get());
    // Numbers outside the registry give none, as does a missing key.
    EXPECT_EQ(Load("ReconClass = 5000")->reconClass.Get(), nullptr);
    EXPECT_EQ(Load("ReconClass = -1")->reconClass.Get(), nullptr);
    EXPECT_EQ(Load("")->reconClass.Get(), nullptr);
}
