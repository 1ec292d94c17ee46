// The support manager takes the support power-ups' uses: a use queues a squadron that enters from
// the border nearest to its target, 1000 high and facing into the playfield; the squadron goes back
// to the power-up manager, which waits for its death before the cooldown runs.
#include "ai/SupportManager.h"

#include "bindings/BindingGame.h"
#include "core/SingletonRegistry.h"
#include "core/math/Matrix4.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/naval/Ship.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/PowerupManager.h"
#include "world/scene/PropRead.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

const char* const kClasses = R"(PowerupClasses = {
    [1] = { Escort = { Tug = { targetType = 1, cooldown = 30, allied = { unitClassIndex = 12, equipmentIndex = 3 } } } },
})";

void Delete(cSingletonBase* singleton) {
    if (cSingletonRegistry* registry = FindSingletonRegistry()) registry->Remove(singleton);
    delete singleton;
}

class SupportSquadronTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetWorldClock().worldTime = 50.0f;
        ASSERT_TRUE(script.Run("VehicleClass = { [12] = {Name = 'units.fighter', Type = 'Fighter', Cost = 50,\n"
                               "  TravelSpeed = 120, Equipments = {{[0] = 1}}} }"))
            << script.lastError;
        powerups = GetPowerupManager();
        ASSERT_NE(powerups, nullptr);
        {
            cScriptContext context;
            ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
            ASSERT_EQ(context.DoString(kClasses), 0);
            powerups->ReadClasses(context.Globals().Field("PowerupClasses"));
            context.Close();
        }
        support = CreateSupportManager();
        ASSERT_NE(support, nullptr);
    }
    void TearDown() override {
        DeleteSupportManager();
        if (powerups) Delete(powerups);
        ResetVehicleClasses();
        GetWorldClock().worldTime = 0.0f;
    }
    // A 2 x 2 km playfield: the northern border's middle zone has its inner edge at z 1050 from
    // x -283.3 to 283.3 and its centre at (0, 1500).
    void SetUpPlayfield() {
        std::array<cVector3, 16> corners{};
        corners[6 * 2] = {-1000.0f, 0.0f, 1000.0f};
        corners[6 * 2 + 1] = {1000.0f, 0.0f, -1000.0f};
        script.game.world.playfield.Setup(6, corners, 20000.0f, 20000.0f);
    }
    static int32_t Int(const SpawnMember& member, const char* key) {
        const CPropValue* value = member.Properties().Find(key);
        return value ? value->GetInt() : -99;
    }

    cBindingGame script;
    MPowerupManager* powerups = nullptr;
    MSupportManager* support = nullptr;
};

} // namespace

// The target stands 150 m inside the northern edge: the entry lies on the zone's inner edge moved
// 500 on away from the target, (200, 1550); the aim is twice the north normal plus the way to the
// zone's centre, normalised: (-0.4833, 0, 0.8755); the squadron faces the aim less the entry point.
TEST_F(SupportSquadronTest, ASupportUseCallsInASquadronFromTheNearestBorderThatStartsTheCooldownWhenItDies) {
    SetUpPlayfield();
    MShip* target = script.Adopt(new MShip(), "Target", EntityType::kGameEntity, {200.0f, 0.0f, 900.0f});
    MOwnedPowerup* tug = powerups->Add(0, cString("Tug"), 2);
    ASSERT_TRUE(powerups->Use(tug, 0, target));
    ASSERT_EQ(support->Queue().size(), 1u);
    MSpawnRequest& request = *support->Queue().front();
    EXPECT_EQ(request.Player(), 0);
    EXPECT_EQ(request.Party(), 0);
    ASSERT_EQ(request.Members().size(), 1u);
    const SpawnMember& member = request.Members()[0];
    EXPECT_EQ(Int(member, "Type"), 12);
    EXPECT_EQ(Int(member, "OwnerPlayer"), 8);
    EXPECT_EQ(Int(member, "WingCount"), 3);
    EXPECT_EQ(Int(member, "Equipment"), 3);
    ASSERT_TRUE(PropRead::Has(member.Properties(), "ReloadEnabled"));
    EXPECT_FALSE(PropRead::Bool(member.Properties(), "ReloadEnabled"));
    EXPECT_FLOAT_EQ(PropRead::Float(member.Properties(), "VelocitySI"), 120.0f);
    EXPECT_EQ(Int(member, "AutoAttackTarget"), target->Id());
    EXPECT_FLOAT_EQ(request.AngleMin(), -3.1415927f);
    EXPECT_FLOAT_EQ(request.AngleMax(), 3.1415927f);
    EXPECT_FLOAT_EQ(request.DistanceMin(), 200.0f);
    EXPECT_FLOAT_EQ(request.DistanceMax(), 2500.0f);
    const cMatrix4 reference = request.Reference().GetMatrix();
    EXPECT_NEAR(reference.Translation().x, 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(reference.Translation().y, 1000.0f);
    EXPECT_NEAR(reference.Translation().z, 1550.0f, 1e-3f);
    EXPECT_NEAR(reference.Axis(2).x, -0.128347f, 1e-4f);
    EXPECT_NEAR(reference.Axis(2).y, 0.0f, 1e-5f);
    EXPECT_NEAR(reference.Axis(2).z, -0.991729f, 1e-4f);
    EXPECT_EQ(support->PendingPowerupSquadrons(), 1u);

    // The squadron has spawned: the power-up manager links it, and its death starts the cooldown.
    MShip squadron;
    ASSERT_NE(request.Callback(), nullptr);
    request.Callback()(request.Player(), &squadron, request.CallbackData());
    EXPECT_EQ(support->PendingPowerupSquadrons(), 0u);
    const MPowerupCooldown& cooldown = powerups->Cooldown(0, tug->powerupClass);
    EXPECT_EQ(cooldown.supportUnit, &squadron);
    EXPECT_EQ(powerups->SupportPlayerOf(&squadron), 0);
    GetWorldClock().worldTime = 90.0f;
    squadron.NotifyKilled();
    EXPECT_FALSE(cooldown.pending);
    EXPECT_EQ(cooldown.cooldownEnd, 120.0f);
}

// Without a border zone the squadron comes in above its target, 1000 high whatever the target's
// height; a removed request forgets its power-up use.
TEST_F(SupportSquadronTest, WithoutABorderZoneTheSquadronEntersAboveItsTarget) {
    MShip* target = script.Adopt(new MShip(), "Target", EntityType::kGameEntity, {-300.0f, 40.0f, 700.0f});
    ASSERT_NE(support->SpawnSupportSquadron(0, GetVehicleClassIfDefined(12), target, 1, true, nullptr, cString(),
                                            nullptr, nullptr),
              nullptr);
    MSpawnRequest& request = *support->Queue().back();
    const cVector3 at = request.Reference().GetMatrix().Translation();
    EXPECT_FLOAT_EQ(at.x, -300.0f);
    EXPECT_FLOAT_EQ(at.y, 1000.0f);
    EXPECT_FLOAT_EQ(at.z, 700.0f);
    EXPECT_TRUE(PropRead::Bool(request.Members()[0].Properties(), "ReloadEnabled"));
    EXPECT_FALSE(PropRead::Has(request.Members()[0].Properties(), "AutoAttackTarget"));

    MOwnedPowerup* tug = powerups->Add(0, cString("Tug"), 2);
    ASSERT_TRUE(powerups->Use(tug, 0, target));
    ASSERT_EQ(support->PendingPowerupSquadrons(), 1u);
    support->RemoveRequest(support->Queue().back()->Id());
    EXPECT_EQ(support->PendingPowerupSquadrons(), 0u);
    // A class index that names no class calls nothing in.
    support->SpawnSupportSquadron(0, 99, target, 0, MPowerupSupportContext{});
    EXPECT_EQ(support->Queue().size(), 1u);
}

// A support manager that goes without DeleteSupportManager (the singletons' teardown) leaves no
// spawner behind.
TEST(SupportManager, ItsEndLeavesNoSpawner) {
    MSupportManager* support = CreateSupportManager();
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(MPowerupManager::SupportSpawner(), support);
    Delete(support);
    EXPECT_EQ(MPowerupManager::SupportSpawner(), nullptr);
}
