// The support manager takes the support power-ups' requests: a use queues one, the unit it makes
// goes back to the power-up manager, which waits for that unit's death before the cooldown runs.
#include "ai/SupportManager.h"

#include "core/SingletonRegistry.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/Ship.h"
#include "world/PowerupManager.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

namespace {

const char* const kClasses = R"(PowerupClasses = {
    [1] = { Escort = { Tug = { targetType = 1, cooldown = 30, allied = { unitClassIndex = 12, equipmentIndex = 3 } } } },
})";

void Delete(cSingletonBase* singleton) {
    if (cSingletonRegistry* registry = FindSingletonRegistry()) registry->Remove(singleton);
    delete singleton;
}

TEST(SupportManager, ASupportUseIsARequestWhoseUnitStartsTheCooldownWhenItDies) {
    GetWorldClock().worldTime = 50.0f;
    MPowerupManager* powerups = GetPowerupManager();
    ASSERT_NE(powerups, nullptr);
    {
        cScriptContext context;
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        ASSERT_EQ(context.DoString(kClasses), 0);
        powerups->ReadClasses(context.Globals().Field("PowerupClasses"));
        context.Close();
    }
    MSupportManager* support = CreateSupportManager();
    ASSERT_NE(support, nullptr);
    MShip target, squadron;
    MOwnedPowerup* tug = powerups->Add(0, cString("Tug"), 2);
    ASSERT_TRUE(powerups->Use(tug, 0, &target));
    ASSERT_EQ(support->PendingCount(), 1);
    ASSERT_EQ(support->Requests().size(), 1u);
    const MSupportManager::SpawnRequest& request = support->Requests()[0];
    EXPECT_EQ(request.player, 0);
    EXPECT_EQ(request.unitClassIndex, 12);
    EXPECT_EQ(request.equipmentIndex, 3);
    EXPECT_EQ(request.target, target.Id());
    EXPECT_EQ(request.context.usesLeft, 2);

    support->CompleteRequest(0, &squadron);
    EXPECT_EQ(support->PendingCount(), 0);
    EXPECT_TRUE(support->Requests().empty());
    const MPowerupCooldown& cooldown = powerups->Cooldown(0, tug->powerupClass);
    EXPECT_EQ(cooldown.supportUnit, &squadron);
    EXPECT_EQ(powerups->SupportPlayerOf(&squadron), 0);
    GetWorldClock().worldTime = 90.0f;
    squadron.NotifyKilled();
    EXPECT_FALSE(cooldown.pending);
    EXPECT_EQ(cooldown.cooldownEnd, 120.0f);

    // Without the support manager a use calls nothing in.
    DeleteSupportManager();
    GetWorldClock().worldTime = 200.0f;
    EXPECT_TRUE(powerups->Use(tug, 0, &target));
    EXPECT_EQ(MSupportManager::Instance(), nullptr);
    Delete(powerups);
    GetWorldClock().worldTime = 0.0f;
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

} // namespace
