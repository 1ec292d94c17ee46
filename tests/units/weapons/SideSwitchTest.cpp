#include "units/weapons/SideSwitch.h"

#include "world/PlayerRecord.h"
#include "support/GameScript.h"
#include "units/PartyRecon.h"
#include "units/Vehicle.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A unit that notes what the side switch tells it.
class cListeningUnit : public MVehicle {
public:
    void OnSideChange(int32_t side, int32_t value) override { heard.emplace_back(side, value); }
    std::vector<std::pair<int32_t, int32_t>> heard;
};

class SideSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        script.Game().ResetPlayerSlots();
        script.Game().SetLocalPlayerSlot(0);
        script.Game().world.worldObjects = std::make_unique<WorldOperator>();
        world = script.Game().world.worldObjects.get();
    }
    void TearDown() override {
        DeleteAllPartyRecon();
        for (const std::unique_ptr<cListeningUnit>& unit : units) {
            unit->LeaveWorldList();
            unit->world = nullptr;
        }
        script.Game().world.worldObjects.reset();
    }
    cListeningUnit& AddUnit() {
        cListeningUnit& unit = *units.emplace_back(std::make_unique<cListeningUnit>());
        unit.world = world;
        unit.active = true;
        unit.JoinWorldList();
        return unit;
    }

    cGameScript script;
    WorldOperator* world = nullptr;
    std::vector<std::unique_ptr<cListeningUnit>> units;
};

} // namespace

TEST_F(SideSwitchTest, PressingTwiceReturnsToTheStartingSideAndOnlyLiveUnitsHear) {
    cListeningUnit& plain = AddUnit();
    cListeningUnit& flagged = AddUnit();
    cListeningUnit& dead = AddUnit();
    // The flag of side 1 is set on the second unit: it hears the second value of its pair.
    plain.sideValues = {{{10, 11}, {20, 21}}};
    flagged.sideValues = {{{30, 31}, {40, 41}}};
    flagged.sideFlags = 2;
    dead.deadMeat = true;

    PlayerRecord* local = script.Game().LocalPlayerRecord();
    ASSERT_NE(local, nullptr);
    local->party = 0;
    script.Game().world.partyListsValid = true;
    EXPECT_EQ(DeveloperSwitchSide(), 1);
    EXPECT_EQ(local->party, 1);
    EXPECT_EQ(local->recon, FindPartyRecon(1));
    ASSERT_NE(local->recon, nullptr);
    EXPECT_FALSE(script.Game().world.partyListsValid);
    ASSERT_EQ(plain.heard.size(), 1u);
    EXPECT_EQ(plain.heard[0], std::make_pair(1, 20));
    ASSERT_EQ(flagged.heard.size(), 1u);
    EXPECT_EQ(flagged.heard[0], std::make_pair(1, 41));
    EXPECT_TRUE(dead.heard.empty());

    EXPECT_EQ(DeveloperSwitchSide(), 0);
    EXPECT_EQ(local->party, 0);
    EXPECT_EQ(local->recon, FindPartyRecon(0));
    EXPECT_EQ(plain.heard[1], std::make_pair(0, 10));
    EXPECT_EQ(flagged.heard[1], std::make_pair(0, 30));
    EXPECT_TRUE(dead.heard.empty());

    // A neutral player (party 2) goes to side 0.
    local->party = 2;
    EXPECT_EQ(DeveloperSwitchSide(), 0);
}

TEST_F(SideSwitchTest, NoLocalPlayerNoSwitch) {
    script.Game().SetLocalPlayerSlot(-1);
    EXPECT_EQ(DeveloperSwitchSide(), -1);
}
