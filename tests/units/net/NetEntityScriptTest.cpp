// What the network part of a unit shows the scripts: the "reconlevel" property, the last attacker
// of a unit destroyed by damage, and the owner player and invincibility that placed units carry.
#include "units/net/NetEntity.h"

#include "bindings/BindingGame.h"
#include "script/proptree/PropTree.h"
#include "units/Fragile.h"
#include "units/Vehicle.h"
#include "world/entity/EntityPropertySource.h"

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
    EXPECT_EQ(script.Text("(function() local t = GetProperty(Boat, 'ReconLevel')"
                          " return t[0] .. ' ' .. t[1] .. ' ' .. t[2] end)()"),
              "2 3 0");
    // An entity without a network part does not answer the key.
    script.Add("Marker");
    EXPECT_EQ(script.Text("select('#', GetProperty(Marker, 'reconlevel'))"), "0");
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

    // Without the keys, or with a player value no slot has, the unit keeps its defaults.
    auto hostile = std::make_unique<CPropTree>();
    hostile->SetInt("OwnerPlayer", 12);
    MVehicle* stray = Placed("Stray", std::move(hostile));
    EXPECT_EQ(stray->owner, SGameEntity::kRoleOpen);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*stray, 0), SGameEntity::kRoleOpen);
    EXPECT_FLOAT_EQ(stray->invincible, 0.0f);
}

} // namespace
