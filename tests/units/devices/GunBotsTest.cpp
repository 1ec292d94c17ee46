// The gunner bots a gun makes for itself: which slots its function and its kind fill, with which
// bot class, at its unit's skill level.
#include "units/devices/Gun.h"

#include "core/RefCounted.h"
#include "script/ScriptContext.h"
#include "support/GameScript.h"
#include "units/Bot.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/GunnerThrow.h"
#include "world/entity/GameEntity.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

class GunBotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ReleaseBotClasses();
        ASSERT_TRUE(script.Run("Robots = {}"));
        LoadRobotsFrom(script.Context().Globals().Field("Robots"));
        ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Rapid_Turning_Gun', Function = 'AAMACHINEGUN'},\n"
                               " [2] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'AAMACHINEGUN'},\n"
                               " [3] = {Type = 'Rapid_Turning_Gun', Function = 'FLAK'},\n"
                               " [4] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERYFLAK'},\n"
                               " [5] = {Type = 'Single_Turning_Gun', Function = 'MEDIUMARTILLERY'},\n"
                               " [6] = {Type = 'Single_Turning_Gun', Function = 'HEAVYARTILLERY'},\n"
                               " [7] = {Type = 'Single_Turning_Gun', Function = 'TORPEDO'},\n"
                               " [8] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'DEPTHCHARGE'},\n"
                               " [9] = {Type = 'Depth_Charge_Launcher', Function = 'DEPTHCHARGELAUNCHER'},\n"
                               " [10] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'PLANEGUN'},\n"
                               " [11] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY'}}"));
    }
    void TearDown() override {
        ClearDeviceClasses();
        ReleaseBotClasses();
    }

    // A gun of the class on the unit (which owns it).
    MGun* MakeGun(MVehicle& owner, int32_t classIndex) {
        MDeviceClass* deviceClass = GetDeviceClass(classIndex, false);
        if (!deviceClass) return nullptr;
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        auto* gun = dynamic_cast<MGun*>(made.get());
        if (gun) made.release()->SetParent(&owner);
        return gun;
    }

    // Gunner slot (1..6) -> the name of its bot's class.
    static std::map<int32_t, std::string> Slots(const MGun& gun) {
        std::map<int32_t, std::string> slots;
        for (int32_t group = 1; group <= MGun::kGunnerGroups; ++group) {
            const MBot* bot = gun.gunners[static_cast<size_t>(group - 1)].get();
            if (!bot) continue;
            slots[group] = bot->Class() ? bot->Class()->GetName() : "none";
        }
        return slots;
    }

    cGameScript script;
};

} // namespace

TEST_F(GunBotsTest, EachFunctionFillsItsGunnerSlotsWithTheBotsOfItsKind) {
    struct cCase {
        int32_t deviceClass;
        bool onPlane;
        std::map<int32_t, std::string> slots;
    };
    const cCase cases[] = {
        {1, false, {{1, "AAGunnerBot"}}},
        {1, true, {{1, "TailGunnerBot"}}},
        {2, false, {}},
        {3, false, {{2, "AAFlakBot"}}},
        {4, false, {{2, "AAFlakBot"}, {3, "ArtilleryGunnerBot"}}},
        {5, false, {{3, "ArtilleryGunnerBot"}}},
        {6, false, {{3, "ArtilleryGunnerBot"}}},
        {11, false, {{3, "ArtilleryGunnerBot"}}},
        {7, false, {{4, "TorpedoBot"}}},
        {8, false, {{5, "DepthChargeBot"}}},
        {9, false, {{6, "ArtilleryGunnerBot"}}},
        {10, true, {}},
    };
    for (const cCase& c : cases) {
        MVehicle unit;
        if (c.onPlane) unit.SetTypeCode(EntityType::kPlane);
        unit.SetSkillLevel(4);
        MGun* gun = MakeGun(unit, c.deviceClass);
        ASSERT_NE(gun, nullptr) << c.deviceClass;
        gun->CreateBots();
        EXPECT_EQ(Slots(*gun), c.slots) << "class " << c.deviceClass;
        for (const auto& bot : gun->gunners) {
            if (!bot) continue;
            EXPECT_EQ(bot->Level(), 4) << c.deviceClass;
            EXPECT_EQ(bot->Host(), gun) << c.deviceClass;
        }
    }
}

TEST_F(GunBotsTest, AGunKeepsTheBotsItHasAndMakesThemWhenItIsSetUp) {
    MVehicle unit;
    MGun* gun = MakeGun(unit, 4);
    ASSERT_NE(gun, nullptr);
    auto own = std::make_unique<MBot>();
    MBot* kept = own.get();
    gun->gunners[1] = std::move(own);
    gun->Activate();
    EXPECT_EQ(gun->gunners[1].get(), kept);
    ASSERT_NE(gun->gunners[2], nullptr);
    EXPECT_EQ(gun->gunners[2]->Class(), FindBotClass("ArtilleryGunnerBot"));
    EXPECT_EQ(gun->gunners[2]->Level(), 1);

    // Without bot classes (no Robots loaded) the bots are made without one.
    ReleaseBotClasses();
    MGun* torpedo = MakeGun(unit, 7);
    torpedo->CreateBots();
    ASSERT_NE(torpedo->gunners[3], nullptr);
    EXPECT_EQ(torpedo->gunners[3]->Class(), nullptr);
}

TEST_F(GunBotsTest, AComputerGunnerScalesTheThrowOfTheShotsOfItsSeat) {
    ReleaseBotClasses();
    ASSERT_TRUE(script.Run("Robots = {AAGunnerBot = {SPNormal = {BulletThrowMul = 0.5}},\n"
                           " AAFlakBot = {SPNormal = {BulletThrowMul = 0.6}},\n"
                           " ArtillerySubDirectorBot = {SPNormal = {BulletThrowMul = 0.7}},\n"
                           " TorpedoBot = {SPNormal = {BulletThrowMul = 0.8}},\n"
                           " DepthChargeBot = {SPNormal = {AttackDist = 100, BulletThrowMul = 0.9}}}"));
    LoadRobotsFrom(script.Context().Globals().Field("Robots"));
    struct cCase {
        int32_t deviceClass;
        int32_t projectileKind;
        // The seat a human takes (-1: none) and the multiplier then.
        int32_t humanSeat;
        float computer;
        float human;
    };
    const cCase cases[] = {
        {1, ProjectileType::kAAMachineGun, 2, 0.5f, 1.0f},
        {1, ProjectileType::kAAMachineGun, 3, 0.5f, 1.0f},
        {3, ProjectileType::kFlak, 3, 0.6f, 1.0f},
        {4, ProjectileType::kFlak, 4, 0.6f, 0.6f},
        {4, ProjectileType::kLightArtillery, 4, 0.7f, 1.0f},
        {6, ProjectileType::kHeavyArtillery, 3, 0.7f, 0.7f},
        {7, ProjectileType::kTorpedo, 5, 0.8f, 1.0f},
        {8, ProjectileType::kDepthCharge, 7, 0.9f, 1.0f},
        // The launcher's artillery gunner answers for its depth charges.
        {9, ProjectileType::kDepthCharge, 7, 0.7f, 1.0f},
        // A shot of a kind whose gunner the gun lacks, and a plane gun on a ship: no gunner.
        {5, ProjectileType::kFlak, -1, 1.0f, 1.0f},
        {10, ProjectileType::kBullet, -1, 1.0f, 1.0f},
    };
    for (const cCase& c : cases) {
        MVehicle unit;
        unit.SetSkillLevel(1);
        for (int32_t& owner : unit.roleOwner)
            owner = SGameEntity::kNoOwner;
        MGun* gun = MakeGun(unit, c.deviceClass);
        ASSERT_NE(gun, nullptr) << c.deviceClass;
        gun->CreateBots();
        EXPECT_FLOAT_EQ(GunnerThrowMul(*gun, c.projectileKind), c.computer) << "class " << c.deviceClass;
        if (c.humanSeat < 0) continue;
        unit.roleOwner[c.humanSeat] = 0;
        EXPECT_FLOAT_EQ(GunnerThrowMul(*gun, c.projectileKind), c.human)
            << "class " << c.deviceClass << " seat " << c.humanSeat;
    }
}
