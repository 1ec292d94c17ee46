// Bomb platforms built from real "DeviceClass" and "Bullets" tables: the drop requests of a plane's
// and a ship's platform (RepeatTime 0.6), the release cue, the reload after the countdown (30 s,
// and half that with the device reload-time multiplier at 2), the multiple platform's
// placeholders and their real bombs, and hostile slot numbers.
#include "units/weapons/BombPlatformEntity.h"

#include "app/ClassTableSteps.h"
#include "net/messages/WeaponMsgs.h"
#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceKinds.h"
#include "units/net/NetEntity.h"
#include "units/weapons/BombEntity.h"
#include "world/GameWorld.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr float kBombPlatformStep = 0.05f;

// A unit that answers the plane's type code when asked to be one.
class Unit : public MVehicle {
public:
    bool IsType(int32_t code) const override { return (plane && code == EntityType::kPlane) || MVehicle::IsType(code); }
    bool plane = false;
};

class BombPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearClassRegistries();
        ASSERT_TRUE(script.Run("Bullets = {[3] = {Type = 'Bomb', Name = 'Bomb 250kg', FlyTime = 30}}\n"
                               "local many = {}\n"
                               "for i = 1, 45 do many[i] = {platform = i - 1} end\n"
                               "DeviceClass = {\n"
                               "  [1] = {Type = 'BombPlatform', Function = 'BOMBPLATFORM', RepeatTime = 0.6,\n"
                               "         Bullet = {{Bullet = 3}}},\n"
                               "  [2] = {Type = 'MultiBombPlatform', Function = 'BOMBPLATFORM',\n"
                               "         Platforms = {{platform = 0}, {platform = 1}, {platform = 2}},\n"
                               "         Bullet = {{Bullet = 3}}},\n"
                               "  [3] = {Type = 'MultiBombPlatform', Platforms = many, Bullet = {{Bullet = 3}}},\n"
                               "  [4] = {Type = 'BombPlatform', Bullet = {{Bullet = 9}}},\n"
                               "}\n"));
        unit.active = true;
        GetWorldClock().worldTime = 0.0f;
    }
    void TearDown() override {
        released.clear();
        for (MDeviceClass* cls : classes)
            cls->Release();
        ClearClassRegistries();
    }

    // A platform of DeviceClass[index] on the unit (which owns it).
    template <class P> P* Make(int32_t index) {
        MDeviceClass* cls = GetDeviceClass(index, false);
        if (!cls) return nullptr;
        // The first request hands its reference over; later ones add none.
        if (std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
        std::unique_ptr<SEntity> made = cls->CreateEntity(0);
        P* platform = dynamic_cast<P*>(made.get());
        if (!platform) return nullptr;
        made.release()->SetParent(&unit);
        platform->sessionOverride = 0;
        return platform;
    }

    // One world step of the platform; a bomb it released is kept (the world would own it).
    void Step(MBombPlatformEntity& platform) {
        MBombEntity* before = platform.HangingBomb();
        platform.StepInWorld(kBombPlatformStep);
        if (before && before->parent != &platform) released.emplace_back(before);
    }

    cGameScript script;
    Unit unit;
    std::vector<MDeviceClass*> classes;
    std::vector<std::unique_ptr<SEntity>> released;
};

} // namespace

TEST_F(BombPlatformTest, APlanesPlatformDropsEveryRepeatTimeAndAShipsOnce) {
    for (const bool plane : {true, false}) {
        unit.plane = plane;
        auto* platform = Make<MBombPlatformEntity>(1);
        ASSERT_NE(platform, nullptr);
        platform->SetAmmo(3);
        platform->GenerateBomb();
        EXPECT_EQ(platform->CountHanging(), 1);
        EXPECT_EQ(platform->ammo, 2);
        EXPECT_EQ(platform->GetTotalAmmo(), 3);
        // Two bombs after the next, 0.6 s apart.
        EXPECT_FLOAT_EQ(platform->GetRemainingDropTime(), 1.2f);
        platform->DropBombs(1.02f);
        std::vector<int32_t> dropSteps;
        for (int32_t i = 1; i <= 120; ++i) {
            const int32_t before = platform->drops;
            Step(*platform);
            if (platform->drops != before) dropSteps.push_back(i);
        }
        ASSERT_FALSE(dropSteps.empty());
        // The first drop 1.02 s on; a plane's next ones about 0.6 s apart until the stock is gone.
        EXPECT_EQ(dropSteps[0], 21) << plane;
        if (plane) {
            ASSERT_EQ(dropSteps.size(), 3u);
            for (size_t i = 1; i < dropSteps.size(); ++i) {
                const float gap = static_cast<float>(dropSteps[i] - dropSteps[i - 1]) * kBombPlatformStep;
                EXPECT_GE(gap, 0.6f - 1e-4f);
                EXPECT_LE(gap, 0.65f + 1e-4f);
            }
            EXPECT_TRUE(platform->IsEmpty());
        } else {
            EXPECT_EQ(dropSteps.size(), 1u);
            EXPECT_EQ(platform->ammo, 1);
        }
        EXPECT_FALSE(platform->dropBombs);
        ASSERT_FALSE(released.empty());
        EXPECT_TRUE(static_cast<MBombEntity*>(released.front().get())->IsFlying());
        released.clear();
    }
}

TEST_F(BombPlatformTest, ARepeatTimeBelowOneSecondGivesAOneSecondReload) {
    auto* platform = Make<MBombPlatformEntity>(1);
    ASSERT_NE(platform, nullptr);
    EXPECT_FLOAT_EQ(platform->reloadPeriod, 30.0f);
    EXPECT_FLOAT_EQ(platform->GetReloadCountdown(), 30.0f);
    platform->SetRepeatTime(0.2f);
    EXPECT_FLOAT_EQ(platform->reloadPeriod, 1.0f);
    platform->SetRepeatTime(12.0f);
    EXPECT_FLOAT_EQ(platform->GetReloadCountdown(), 12.0f);
}

TEST_F(BombPlatformTest, AReleaseWithinAFewTenthsOfTheLastHasNoCue) {
    auto* platform = Make<MBombPlatformEntity>(1);
    ASSERT_NE(platform, nullptr);
    platform->SetAmmo(3);
    platform->GenerateBomb();
    const struct {
        float time;
        bool cue;
    } drops[] = {{10.0f, true}, {10.2f, false}, {10.6f, true}};
    for (const auto& d : drops) {
        GetWorldClock().worldTime = d.time;
        MBombEntity* bomb = platform->HangingBomb();
        ASSERT_NE(bomb, nullptr);
        platform->DropBomb(true, 0.0f, 0.0f);
        released.emplace_back(bomb);
        EXPECT_EQ(bomb->part.releaseCue, d.cue) << d.time;
    }
}

TEST_F(BombPlatformTest, AnEmptyPlatformReloadsAfterItsCountdown) {
    for (const float multiplier : {1.0f, 2.0f}) {
        script.Game().world.reloadTimeMultiplier = multiplier;
        auto* platform = Make<MBombPlatformEntity>(1);
        ASSERT_NE(platform, nullptr);
        platform->SetAmmo(1);
        platform->GenerateBomb();
        // A drop request with nothing hanging only resets the countdown.
        MBombEntity* bomb = platform->HangingBomb();
        platform->DropBomb(true, 0.0f, 0.0f);
        released.emplace_back(bomb);
        ASSERT_TRUE(platform->IsEmpty());
        platform->reloadCountdown = 3.0f;
        platform->DropBomb(true, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(platform->GetReloadCountdown(), 30.0f);
        int32_t steps = 0;
        while (platform->IsEmpty() && steps < 1000) {
            Step(*platform);
            ++steps;
        }
        // 30 s of countdown (600 steps), run twice as fast by the multiplier; the step after it
        // falls below 0 reloads.
        EXPECT_NEAR(static_cast<float>(steps), 600.0f / multiplier + 1.0f, 1.0f) << multiplier;
        EXPECT_EQ(platform->CountHanging(), 1);
        EXPECT_EQ(platform->ammo, 0);
        EXPECT_FLOAT_EQ(platform->GetReloadCountdown(), 30.0f);
    }
}

TEST_F(BombPlatformTest, AnEmptyStockHangsNothingAndStaysAtNought) {
    // A stock of n hangs one bomb however often it is asked, and none from an empty stock; the
    // stock never goes below 0, and a reload of an empty load brings nothing.
    const struct {
        int32_t stock;
        int32_t hanging;
        int32_t ammo;
    } cases[] = {{0, 0, 0}, {1, 1, 0}};
    for (const auto& c : cases) {
        auto* platform = Make<MBombPlatformEntity>(1);
        ASSERT_NE(platform, nullptr);
        platform->SetAmmo(c.stock);
        platform->GenerateBomb();
        platform->GenerateBomb();
        EXPECT_EQ(platform->CountHanging(), c.hanging) << c.stock;
        EXPECT_EQ(platform->ammo, c.ammo) << c.stock;
        EXPECT_EQ(platform->IsEmpty(), c.stock == 0) << c.stock;
        platform->Reload();
        EXPECT_EQ(platform->CountHanging(), c.hanging) << c.stock;
        EXPECT_EQ(platform->ammo, c.ammo) << c.stock;
    }
}

TEST_F(BombPlatformTest, ABombHungWhileTheSceneLoadsIsAnnouncedOnceItHasLoaded) {
    // Only the host hangs bombs, so the ones it hangs as the scene loads are announced after the
    // load, unlike the scene's own entities; later ones are announced as they come.
    for (const bool loading : {true, false}) {
        auto* platform = Make<MBombPlatformEntity>(1);
        ASSERT_NE(platform, nullptr);
        platform->SetAmmo(1);
        MNetEntity::announce = !loading;
        platform->GenerateBomb();
        MNetEntity::announce = true;
        MBombEntity* bomb = platform->HangingBomb();
        ASSERT_NE(bomb, nullptr) << loading;
        ASSERT_NE(bomb->GetNetEntity(), nullptr);
        EXPECT_EQ(bomb->GetNetEntity()->announceFromScene, loading);
    }
}

TEST_F(BombPlatformTest, TheMultiplePlatformHangsAPlaceholderPerMountPoint) {
    auto* platform = Make<MMultipleBombPlatformEntity>(2);
    ASSERT_NE(platform, nullptr);
    platform->active = true;
    platform->SetAmmo(5);
    platform->GenerateBomb();
    EXPECT_EQ(platform->PlaceholderCount(), 3);
    EXPECT_EQ(platform->ammo, 2);
    EXPECT_EQ(platform->CountHanging(), 0);
    EXPECT_FLOAT_EQ(platform->GetAmmoFraction(), 0.0f);
    // Half a second on the first placeholder becomes a real bomb, then one each 1.2 s (a step
    // either way for the rounding of the summed steps).
    std::vector<int32_t> realSteps;
    for (int32_t i = 1; i <= 80; ++i) {
        const int32_t before = platform->CountHanging();
        Step(*platform);
        if (platform->CountHanging() != before) realSteps.push_back(i);
    }
    ASSERT_EQ(realSteps.size(), 3u);
    EXPECT_NEAR(realSteps[0], 10, 1);
    EXPECT_NEAR(realSteps[1] - realSteps[0], 24, 1);
    EXPECT_NEAR(realSteps[2] - realSteps[1], 24, 1);
    EXPECT_EQ(platform->PlaceholderCount(), 0);
    EXPECT_FLOAT_EQ(platform->GetAmmoFraction(), 3.0f / 5.0f);
    EXPECT_EQ(platform->HangingBomb()->slotIndex, 0);
    // A drop frees its slot, which reloads on its own timer.
    platform->reloadPeriod = 2.0f;
    MBombEntity* first = platform->HangingBomb();
    EXPECT_TRUE(platform->Fire());
    released.emplace_back(first);
    EXPECT_EQ(platform->lastBombSlot, 0);
    EXPECT_EQ(platform->CountHanging(), 2);
    EXPECT_TRUE(platform->IsReloading());
    EXPECT_FLOAT_EQ(platform->GetReloadCountdown(), 2.0f);
}

TEST_F(BombPlatformTest, SlotsOutsideTheFortyAreIgnored) {
    auto* multi = Make<MMultipleBombPlatformEntity>(2);
    ASSERT_NE(multi, nullptr);
    multi->active = true;
    multi->SetAmmo(3);
    multi->GenerateBomb();
    for (const int32_t slot : {63, -1, 255, 40, -128}) {
        MMultiBombPlatformGenerateMsg generate;
        generate.value = slot;
        EXPECT_TRUE(multi->HandleMessage(generate));
        MBombPlatformReloadMsg reload(slot);
        EXPECT_TRUE(multi->HandleMessage(reload));
        multi->StartSlotReload(slot == -1 ? 99 : slot);
    }
    EXPECT_EQ(multi->CountHanging(), 0);
    EXPECT_EQ(multi->PlaceholderCount(), 3);
    EXPECT_FALSE(multi->IsReloading());
    // A class with 45 mount points keeps 40.
    const auto* crowded = dynamic_cast<const MBombPlatform*>(GetDeviceClass(3, false));
    ASSERT_NE(crowded, nullptr);
    classes.push_back(const_cast<MBombPlatform*>(crowded));
    EXPECT_EQ(crowded->platforms.size(), 40u);
}

TEST_F(BombPlatformTest, AClassWithoutAProjectileMakesNoBomb) {
    auto* platform = Make<MBombPlatformEntity>(4);
    ASSERT_NE(platform, nullptr);
    platform->SetAmmo(2);
    platform->GenerateBomb();
    EXPECT_EQ(platform->HangingBomb(), nullptr);
    EXPECT_FALSE(platform->Fire());
}

TEST_F(BombPlatformTest, TheHostLogsTheFireMessageAndAClientFindsTheBombOrSaysSo) {
    cDebugLogCapture log;
    auto* platform = Make<MBombPlatformEntity>(1);
    ASSERT_NE(platform, nullptr);
    platform->SetAmmo(2);
    platform->GenerateBomb();
    MBombEntity* bomb = platform->HangingBomb();
    ASSERT_TRUE(platform->Fire());
    released.emplace_back(bomb);
    EXPECT_TRUE(log.Has("MBombPlatform::Fire: fire msg sent, (Bomb 250kg)"));
    EXPECT_EQ(platform->lastBombId, bomb->Id());
    MBombPlatformFireMsg message;
    message.targetId = 4000;
    MBombEntity* next = platform->HangingBomb();
    ASSERT_NE(next, nullptr);
    platform->OnFireMessage(message);
    released.emplace_back(next);
    EXPECT_TRUE(log.Has("MBombPlatform - fire msg received"));
    EXPECT_TRUE(log.Has("MBombPlatform - fire msg received, BUT bomb NOT founded!!!"));
}
