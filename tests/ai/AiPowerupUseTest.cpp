// An AI player's use of power-ups at the end of its strategic step: it weighs its groups' fights
// against enemy groups near enough (3000 m) and of like strength (half to twice its own) and uses
// the best power-up. The units are stand-ins of a kind without a weight of their own, so each
// counts 1 towards its group's strength; the power-ups raise a unit's first multiplier to 1.5.
#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/HighLvlAIPlayer.h"

#include "bindings/BindingGame.h"
#include "core/SingletonRegistry.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/ScriptFolder.h"
#include "units/Vehicle.h"
#include "world/PowerupManager.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kUnweighedKind = 99;

const char* const kClasses = R"(PowerupClasses = {
    [2] = { Boost = {
        Speed = { targetType = 1, cooldown = 30, multipliers = { [0] = 1.5 } },
        Morale = { targetType = 4, cooldown = 30, multipliers = { [0] = 1.5 } },
    } },
})";

class PowerupUnit : public MVehicle {
public:
    PowerupUnit(int32_t slot, int32_t side) {
        ownerSlot = slot;
        party = side;
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == type || code == EntityType::kVehicle || code == EntityType::kShip ||
               code == EntityType::kGameEntity || code == EntityType::kNetEntity;
    }
};

class AiPowerupUseTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", "HighLvlAIGlobals = {}");
        DestroyHighLvlAIGlobalsStore();
        AiSlotSettings::ResetAll();
        GetWorldClock().worldTime = 100.0f;
        GameWorld& world = script.game.world;
        for (size_t i = 0; i < 8; ++i) {
            world.players[i] = &world.ownPlayers[i];
            world.ownPlayers[i].used = true;
            world.ownPlayers[i].computer = true;
            world.ownPlayers[i].party = i < 4 ? 0 : 1;
        }
        powerups = GetPowerupManager();
        ASSERT_NE(powerups, nullptr);
        cScriptContext context;
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        ASSERT_EQ(context.DoString(kClasses), 0);
        powerups->ReadClasses(context.Globals().Field("PowerupClasses"));
        context.Close();
    }
    void TearDown() override {
        AiGroup::DeleteAllForTests();
        if (cSingletonRegistry* registry = FindSingletonRegistry()) registry->Remove(powerups);
        delete powerups;
        DestroyHighLvlAIGlobalsStore();
        GetWorldClock().worldTime = 0.0f;
    }
    // A group of n units of the slot, in a row along z from the point.
    void Group(int32_t slot, int32_t n, const cVector3& at) {
        AiGroup* group = nullptr;
        for (int32_t i = 0; i < n; ++i) {
            auto* unit = script.Adopt(new PowerupUnit(slot, slot < 4 ? 0 : 1), "unit", kUnweighedKind,
                                      {at.x, at.y, at.z + static_cast<float>(i)});
            if (!group)
                group = new AiGroup(unit);
            else
                group->AddMember(unit);
        }
    }

    cScriptFolder folder;
    cBindingGame script;
    MPowerupManager* powerups = nullptr;
};

} // namespace

// Slot 0's group of 40 meets slot 4's group: 80 strong (twice its strength) 1000 m off it makes a
// fight, 90 strong does not, nor does one 3500 m off; a group of slot 1, of the same party, is not
// slot 0's own side. The unit power-up needs a fight; the player's power-up (target type 4) is
// weighed without one.
TEST_F(AiPowerupUseTest, AUnitPowerUpNeedsAFightOfLikeStrengthNearByAPlayerPowerUpDoesNot) {
    struct Case {
        const char* what;
        int32_t ownSlot;
        int32_t enemies;
        float distance;
        bool unitPowerup;
        bool used;
    };
    const Case cases[] = {
        {"twice as strong, 1000 m off", 0, 80, 1000.0f, true, true},
        {"more than twice as strong", 0, 90, 1000.0f, true, false},
        {"3500 m off", 0, 80, 3500.0f, true, false},
        {"the group of another player of the party", 1, 80, 1000.0f, true, false},
        {"a player's power-up without a fight", 0, 80, 3500.0f, false, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        AiGroup::DeleteAllForTests();
        // Each case far from the others' units, and after the last use's cooldown.
        x += 100000.0f;
        GetWorldClock().worldTime += 100.0f;
        Group(c.ownSlot, 40, {x, 0, 0});
        Group(4, c.enemies, {x + c.distance, 0, 0});
        MOwnedPowerup* owned = powerups->Add(0, cString(c.unitPowerup ? "Speed" : "Morale"), 2);
        ASSERT_NE(owned, nullptr) << c.what;
        HighLvlAIPlayer player(0);
        player.UsePowerups();
        EXPECT_EQ(owned->usesLeft, c.used ? 1 : 2) << c.what;
        powerups->RemoveOwned(owned);
    }
}
