// What the network part of a unit shows the scripts and keeps of its life: the "reconlevel"
// property, the last attacker of a unit destroyed by damage, the owner player, invincibility and
// resource usage that placed units carry, selling, and visibility taken from a child.
#include "units/net/NetEntity.h"

#include "bindings/BindingGame.h"
#include "net/messages/EntityControlMsgs.h"
#include "script/proptree/PropTree.h"
#include "units/Fragile.h"
#include "units/Vehicle.h"
#include "world/GameFlow.h"
#include "world/Globals.h"
#include "world/entity/EntityPropertySource.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class NetEntityScriptTest : public ::testing::Test {
protected:
    MFragile* Unit(const char* name) { return script.Adopt(new MFragile, name, EntityType::kFragile, {}); }
    // A vehicle placed with the property table.
    MVehicle* Placed(const char* name, std::unique_ptr<CPropTree> tree) {
        auto* unit = new MVehicle();
        unit->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
        return script.Adopt(unit, name, EntityType::kVehicle, {});
    }
    cBindingGame script;
};

TEST_F(NetEntityScriptTest, ReconLevelIsATableOfThePartiesLevelsWithTheForcedOnesFirst) {
    MFragile* boat = Unit("Boat");
    MNetEntity* net = boat->GetNetEntity();
    ASSERT_NE(net, nullptr);
    net->GetReconState(0).SetLevel(2, nullptr);
    net->GetReconState(1).SetLevel(1, nullptr);
    net->GetReconState(1).ForceLevel(3);
    // The unit's own table follows each change of a level.
    EXPECT_EQ(script.Text("Boat.reconlevel[0] .. ' ' .. tostring(Boat.reconlevel[2])"), "2 nil");
    EXPECT_EQ(script.Text("(function() local t = GetProperty(Boat, 'ReconLevel')"
                          " return t[0] .. ' ' .. t[1] .. ' ' .. t[2] end)()"),
              "2 3 0");
    // An entity without a network part does not answer the key.
    script.Add("Marker");
    EXPECT_EQ(script.Text("select('#', GetProperty(Marker, 'reconlevel'))"), "0");

    // Exported into a table under the key as given; another key leaves the table alone.
    ASSERT_TRUE(script.Run("Export = {}"));
    const cScriptValue exported = script.game.Context().Globals().Field("Export");
    net->ReadReconLevel(exported, cString("RECONLEVEL"));
    net->ReadReconLevel(exported, cString("unitcommand"));
    EXPECT_EQ(script.Text("Export.RECONLEVEL[0] .. Export.RECONLEVEL[1] .. Export.RECONLEVEL[2]"), "230");
    EXPECT_EQ(script.Text("Export.unitcommand"), "nil");
}

TEST_F(NetEntityScriptTest, AUnitDestroyedByDamageNamesItsLastAttacker) {
    MFragile* boat = Unit("Boat");
    MFragile* shooter = Unit("Shooter");
    MFragile* sold = Unit("Sold");
    boat->GetNetEntity()->SetLastAttacker(shooter->Id());
    sold->GetNetEntity()->SetLastAttacker(shooter->Id());
    boat->killReason = KillReason::kHarm;
    sold->killReason = KillReason::kSell;
    boat->OnKilled();
    sold->OnKilled();
    EXPECT_EQ(script.Text("Boat.LastBanto == Shooter"), "true");
    // Another kind of death names nobody.
    EXPECT_EQ(script.Text("Sold.LastBanto"), "nil");
}

TEST_F(NetEntityScriptTest, APlacedUnitTakesItsOwnerPlayerAndInvincibility) {
    auto owned = std::make_unique<CPropTree>();
    owned->SetInt("OwnerPlayer", 3);
    owned->SetInt("Invincible", 1);
    MVehicle* unit = Placed("Owned", std::move(owned));
    EXPECT_EQ(unit->owner, 3);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*unit, 0), 3);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*unit, 8), 3);
    EXPECT_FLOAT_EQ(unit->invincible, 1.0f);
    EXPECT_FLOAT_EQ(unit->GetNetEntity()->resourceUsage, 0.0f);

    // Without the keys, or with a player value no slot has, the unit keeps its defaults.
    auto hostile = std::make_unique<CPropTree>();
    hostile->SetInt("OwnerPlayer", 12);
    MVehicle* stray = Placed("Stray", std::move(hostile));
    EXPECT_EQ(stray->owner, SGameEntity::kRoleOpen);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*stray, 0), SGameEntity::kRoleOpen);
    EXPECT_FLOAT_EQ(stray->invincible, 0.0f);

    // The first phase takes a resource usage out of the table: it is read once.
    auto used = std::make_unique<CPropTree>();
    used->SetFloat("ResourceUsage", 2.5f);
    auto* user = new MVehicle();
    user->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(used)));
    user->GetNetEntity()->ReadResourceUsage();
    EXPECT_FLOAT_EQ(user->GetNetEntity()->resourceUsage, 2.5f);
    EXPECT_FALSE(user->PropertySource()->Tree()->HasKey("ResourceUsage"));
    script.Adopt(user, "User", EntityType::kVehicle, {});
}

TEST_F(NetEntityScriptTest, ASoldUnitLeavesAfterTheSellDelayCountedFromItsTick) {
    MFragile* boat = Unit("Boat");
    MNetEntity* net = boat->GetNetEntity();
    GetGlobals()->unitSellTimeSingle = 5.0f;
    GetGlobals()->unitSellTime = 50.0f;
    script.game.world.gameTime = 100.0f;
    GetWorldClock().stepCounter = 1000;
    MUnitSoldMsg sold;
    // Stamped 20 steps (1 s) ahead of this machine.
    sold.tick = 1020;
    net->OnUnitSold(sold);
    EXPECT_FLOAT_EQ(net->removalTime, 106.0f);
    // Every role falls to the computer.
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role)
        EXPECT_EQ(MNetEntity::RoleOwnerSlot(*boat, role), SGameEntity::kNoOwner) << role;

    script.game.world.gameTime = 105.9f;
    net->UpdateSold();
    EXPECT_FALSE(boat->removalPending);
    script.game.world.gameTime = 106.0f;
    net->UpdateSold();
    EXPECT_TRUE(boat->removalPending);
    EXPECT_EQ(boat->killReason, KillReason::kSell);
    EXPECT_FLOAT_EQ(net->removalTime, 0.0f);
    // The removal is carried out while the world is still there.
    SEntity::ProcessKillsAndRemovals();
    GetWorldClock().stepCounter = 0;
    GetGlobals()->unitSellTimeSingle = 0.0f;
    GetGlobals()->unitSellTime = 0.0f;
}

TEST_F(NetEntityScriptTest, ASalePostedHereSetsTheUnitsLeavingTime) {
    MFragile* boat = Unit("Boat");
    MNetEntity* net = boat->GetNetEntity();
    GetGlobals()->unitSellTimeSingle = 5.0f;
    script.game.world.gameTime = 100.0f;
    GetWorldClock().stepCounter = 1000;
    // The order cross's sale: local, to the server and the observers; the message carries no tick.
    MUnitSoldMsg sold;
    MNetEntity::PostMessage(boat, sold,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    // Stamped with this step's tick: the single-play delay alone.
    EXPECT_FLOAT_EQ(net->removalTime, 105.0f);
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role)
        EXPECT_EQ(MNetEntity::RoleOwnerSlot(*boat, role), SGameEntity::kNoOwner) << role;
    GetWorldClock().stepCounter = 0;
    GetGlobals()->unitSellTimeSingle = 0.0f;
}

// Before a scene loads nothing posted about a unit goes anywhere; from the scene's load on it does.
TEST_F(NetEntityScriptTest, ASalePostedBeforeTheSceneLoadsDoesNothing) {
    MFragile* boat = Unit("Boat");
    MNetEntity* net = boat->GetNetEntity();
    GetGlobals()->unitSellTimeSingle = 5.0f;
    script.game.world.gameTime = 100.0f;
    struct Case {
        int32_t state;
        float removalTime;
    };
    for (const Case& c : {Case{cGameFlow::kStateConstructed, 0.0f}, Case{cGameFlow::kStateLeaveMultiMenu, 0.0f},
                          Case{cGameFlow::kStateLoadScene, 105.0f}}) {
        SCOPED_TRACE(c.state);
        script.game.state = c.state;
        net->removalTime = 0.0f;
        MNetEntity::PostMessage(boat, MUnitSoldMsg{}, MNetEntity::kDeliverLocal);
        EXPECT_FLOAT_EQ(net->removalTime, c.removalTime);
    }
    GetGlobals()->unitSellTimeSingle = 0.0f;
}

// In play a message posted for this machine joins the session's queue and takes effect in the
// queue's walk of the frame, as a received one does; before play it takes effect at once.
TEST_F(NetEntityScriptTest, InPlayAPostedSaleTakesEffectInTheSessionsWalk) {
    MFragile* boat = Unit("Boat");
    MNetEntity* net = boat->GetNetEntity();
    GetGlobals()->unitSellTimeSingle = 5.0f;
    script.game.world.gameTime = 100.0f;
    script.game.state = cGameFlow::kStateInGame;
    MUnitSoldMsg sold;
    MNetEntity::PostMessage(boat, sold, MNetEntity::kDeliverLocal);
    EXPECT_EQ(net->removalTime, 0.0f) << "queued, not applied";
    script.game.world.gameTime = 101.0f;
    script.game.world.session.DrainQueue();
    // Stamped with the step it was posted in: the delay counts from the game time of the walk.
    EXPECT_FLOAT_EQ(net->removalTime, 106.0f);
    GetGlobals()->unitSellTimeSingle = 0.0f;
}

// A removal time of 0 means "not sold": a sale at game time 0 with no delay must still leave.
TEST_F(NetEntityScriptTest, ASaleAtTheScenesFirstMomentWithoutADelayStillLeaves) {
    MFragile* boat = Unit("Boat");
    MNetEntity* net = boat->GetNetEntity();
    GetGlobals()->unitSellTimeSingle = 0.0f;
    script.game.world.gameTime = 0.0f;
    MUnitSoldMsg sold;
    MNetEntity::PostMessage(boat, sold, MNetEntity::kDeliverLocal);
    EXPECT_GT(net->removalTime, 0.0f);
    net->UpdateSold();
    EXPECT_FALSE(boat->removalPending);
    script.game.world.gameTime = 0.05f;
    net->UpdateSold();
    EXPECT_TRUE(boat->removalPending);
    EXPECT_EQ(net->removalTime, 0.0f);
}

TEST_F(NetEntityScriptTest, AUnitTakesItsFirstChildsVisibilityOrTheValueGiven) {
    MFragile* base = Unit("Base");
    MFragile* plane = Unit("Plane");
    MNetEntity* net = base->GetNetEntity();
    net->InheritVisibility(0.4f);
    EXPECT_FLOAT_EQ(net->visibility, 0.4f);
    EXPECT_FLOAT_EQ(net->localVisibility, 0.4f);

    plane->SetParent(base);
    MNetEntity* child = plane->GetNetEntity();
    child->visibility = 0.25f;
    child->localVisibility = 0.75f;
    net->InheritVisibility(0.4f);
    EXPECT_FLOAT_EQ(net->visibility, 0.25f);
    EXPECT_FLOAT_EQ(net->localVisibility, 0.75f);
    // A forced child, or every unit forced, shows fully.
    plane->forced3dVisibility = true;
    net->InheritVisibility(0.4f);
    EXPECT_FLOAT_EQ(net->visibility, 1.0f);
    EXPECT_FLOAT_EQ(net->localVisibility, 1.0f);
    plane->forced3dVisibility = false;
    SGameEntity::forced3dVisibilityAll = true;
    net->InheritVisibility(0.4f);
    SGameEntity::forced3dVisibilityAll = false;
    EXPECT_FLOAT_EQ(net->visibility, 1.0f);
    EXPECT_FLOAT_EQ(net->localVisibility, 1.0f);
}

} // namespace
