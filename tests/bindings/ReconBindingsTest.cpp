// Forced recon levels on a squadron and its planes, the range factors and a unit's role slots
// through real Lua.
#include "bindings/BindingGame.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/net/NetEntity.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReconBindingsTest, AForcedLevelReachesTheSquadronsPlanesForThatPartyAndIsClearedAgain) {
    cBindingGame script;
    auto* squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {0, 400, 0});
    MPlane* planes[2] = {script.Adopt(new MPlane(), "Lead", EntityType::kPlane, {}),
                         script.Adopt(new MPlane(), "Second", EntityType::kPlane, {})};
    squadron->SetPlane(0, planes[0]);
    squadron->SetPlane(1, planes[1]);
    ASSERT_NE(squadron->GetNetEntity(), nullptr);
    ASSERT_TRUE(script.Run("SetForcedReconLevel(Wing, 2, 1)")) << script.lastError;
    for (SEntity* unit :
         {static_cast<SEntity*>(squadron), static_cast<SEntity*>(planes[0]), static_cast<SEntity*>(planes[1])}) {
        EXPECT_EQ(unit->GetNetEntity()->GetReconState(1).EffectiveLevel(), 2) << unit->GetName();
        EXPECT_FALSE(unit->GetNetEntity()->GetReconState(0).IsForced()) << unit->GetName();
    }
    // Parties outside the three entries change nothing.
    ASSERT_TRUE(
        script.Run("SetForcedReconLevel(Wing, 1, 3) SetForcedReconLevel(Wing, 1, -1) ClearForcedReconLevel(Wing, 5)"));
    EXPECT_EQ(planes[1]->GetNetEntity()->GetReconState(1).EffectiveLevel(), 2);
    ASSERT_TRUE(script.Run("ClearForcedReconLevel(Wing, 1)"));
    for (SEntity* unit :
         {static_cast<SEntity*>(squadron), static_cast<SEntity*>(planes[0]), static_cast<SEntity*>(planes[1])}) {
        EXPECT_FALSE(unit->GetNetEntity()->GetReconState(1).IsForced()) << unit->GetName();
        EXPECT_EQ(unit->GetNetEntity()->GetReconState(1).EffectiveLevel(), 0) << unit->GetName();
    }
}

TEST(ReconBindingsTest, TheRangeFactorsAndTheNineRoleSlots) {
    cBindingGame script;
    ASSERT_TRUE(script.Run("SetSimplifiedReconMultiplier(2) SetSimplifiedSonarMultiplier(0.5)")) << script.lastError;
    EXPECT_EQ(script.Text("GetSimplifiedReconMultiplier() .. ' ' .. GetSimplifiedSonarMultiplier()"), "2 0.5");

    SGameEntity* unit = script.Add("Boat");
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role)
        unit->roleAvailable[role] = 8;
    EXPECT_EQ(script.Text("#GetRoleAvailable(Boat)"), "9");
    // Roles 0, 2 and 8 (mask 261) to slot 3.
    ASSERT_TRUE(script.Run("SetRoleAvailable(Boat, 261, 3)"));
    EXPECT_EQ(script.Text("table.concat(GetRoleAvailable(Boat), ' ')"), "3 8 3 8 8 8 8 8 3");
    // Masks beyond the nine roles and slots beyond 8 change nothing; 511 and 8 close every role.
    ASSERT_TRUE(
        script.Run("SetRoleAvailable(Boat, 513, 1) SetRoleAvailable(Boat, 1, 9) SetRoleAvailable(Boat, 1, -1)"));
    EXPECT_EQ(script.Text("table.concat(GetRoleAvailable(Boat), ' ')"), "3 8 3 8 8 8 8 8 3");
    ASSERT_TRUE(script.Run("SetRoleAvailable(Boat, 511, 8)"));
    EXPECT_EQ(script.Text("table.concat(GetRoleAvailable(Boat), ' ')"), "8 8 8 8 8 8 8 8 8");
    unit->roleOwner[4] = 2;
    EXPECT_EQ(script.Text("GetRoleOwner(Boat)[5]"), "2");
    EXPECT_EQ(script.Text("GetValidPlayerInSlot(9)"), "false");
    EXPECT_EQ(script.Text("GetPlayerIndexBySlot(-1)"), "0");
}

TEST(ReconBindingsTest, InASessionAUnitNoActivePlayerMayTakeGoesToAnotherOfItsParty) {
    cBindingGame script;
    SGameEntity* unit = script.Add("Boat");
    unit->active = true;
    unit->party = 0;
    // One human on slot 2 of party 0; the other slots are empty.
    const auto seatOneHuman = [&script] {
        for (PlayerRecord* record : script.game.world.players)
            record->used = false;
        PlayerRecord* human = script.game.world.players[2];
        human->used = true;
        human->computer = false;
        human->party = 0;
    };
    seatOneHuman();
    // Single play: the unit stays with the slot the script named.
    ASSERT_TRUE(script.Run("SetRoleAvailable(Boat, 511, 4)")) << script.lastError;
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*unit, 0), 4);
    // An escort session (roles change at once there) hands it to the party's active slot.
    script.game.world.session.SetMode(MMultiPlayer::kModeHost);
    script.game.SetGameMode(5, true);
    seatOneHuman();
    cDebugLogCapture log;
    ASSERT_TRUE(script.Run("SetRoleAvailable(Boat, 511, 4)")) << script.lastError;
    EXPECT_TRUE(log.Has("Boat(party 0 player 4)=>player 2"));
    // Closed to every player (slot 8): no unit is handed round, not even a tug left to the empty
    // slot 5; a later change to a player's slot hands the tug to the active player.
    SGameEntity* tug = script.Add("Tug");
    tug->active = true;
    tug->SetRoleAvailability(SGameEntity::kAllRoles, 5);
    tug->party = 0;
    log.Clear();
    ASSERT_TRUE(script.Run("SetRoleAvailable(Boat, 511, 8)")) << script.lastError;
    EXPECT_EQ(script.Text("table.concat(GetRoleAvailable(Boat), ' ')"), "8 8 8 8 8 8 8 8 8");
    EXPECT_FALSE(cDebugLogCapture::HasPrefix("Tug(party")) << "units were reassigned";
    ASSERT_TRUE(script.Run("SetRoleAvailable(Boat, 511, 3)")) << script.lastError;
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("Tug(party 0 player 5)=>player 2"));
    script.game.world.session.SetMode(MMultiPlayer::kModeNone);
}
