// Vehicle classes loaded, marked, released and asked after through real Lua on the class registry.
#include "bindings/BindingGame.h"
#include "net/PlayerRecord.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"

#include <gtest/gtest.h>

namespace {

class ClassBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run("VehicleClass = {[3] = {Name = 'units.destroyer', Type = 'Destroyer'},\n"
                               "  [7] = {Name = 'units.zero', Type = 'Fighter', Race = 1},\n"
                               "  [9] = {Name = 'units.fort', Type = 'LandFort'}}"));
    }
    void TearDown() override {
        ResetVehicleClasses();
        cIdReplacementTable::GetOrCreate()->ResetSubstitutions();
    }
    static MVehicleClass* Slot(int32_t i) { return cIdReplacementTable::GetOrCreate()->GetClassSlot(i); }
    cBindingGame script;
};

} // namespace

TEST_F(ClassBindingsTest, PreparedClassesAreLoadedAndMarkedForTheSideOfTheirRace) {
    ASSERT_TRUE(script.Run("PrepareClass()")) << script.lastError;
    EXPECT_EQ(Slot(3), nullptr);
    ASSERT_TRUE(script.Run("PrepareClass(3, 7)"));
    ASSERT_NE(Slot(3), nullptr);
    ASSERT_NE(Slot(7), nullptr);
    const auto& usage = cIdReplacementTable::GetOrCreate()->UsageFlags();
    ASSERT_GT(usage.size(), 7u);
    EXPECT_NE(usage[7][1], 0);
    EXPECT_EQ(usage[7][0], 0);
    // Indices outside the table are refused.
    const int32_t slots = cIdReplacementTable::GetOrCreate()->ClassSlots().Count();
    ASSERT_TRUE(script.Run("PrepareClass(-1, 4096) UnloadClass(5000, -3)"));
    EXPECT_EQ(cIdReplacementTable::GetOrCreate()->ClassSlots().Count(), slots);
}

TEST_F(ClassBindingsTest, ASubstitutionIsSeenFromTheReplacingClassAndUnloadedThroughIt) {
    EXPECT_EQ(script.Text("IsClassChanged(3) or IsClassChanged(7)"), "false");
    ASSERT_TRUE(cIdReplacementTable::GetOrCreate()->Replace(3, 7));
    EXPECT_EQ(script.Text("IsClassChanged(7)"), "true");
    EXPECT_EQ(script.Text("IsClassChanged(3)"), "false");
    EXPECT_EQ(script.Text("IsClassChanged(99999)"), "false");
    // Class 3 is played by class 7: its load fills slot 7, and its unload empties it.
    ASSERT_TRUE(script.Run("PrepareClass(3)")) << script.lastError;
    ASSERT_NE(Slot(7), nullptr);
    ASSERT_TRUE(script.Run("UnloadClass(3)"));
    EXPECT_EQ(Slot(7), nullptr);
}

// Every class is loaded on its own behind a loading frame, a plane class once for each side, and
// all classes and substitutions are released after each load; a land class only gets its frame;
// one more frame closes the walk. Destroyer 3: one frame; fighter 7: two; fort 9: one; the end:
// one.
TEST_F(ClassBindingsTest, TheEnumerationDrawsAFramePerLoadAndLeavesNoClassOrSubstitution) {
    PlayerRecord local;
    local.party = 5;
    script.game.world.players[0] = &local;
    script.game.world.localPlayer = 0;
    const int32_t before = script.game.loadingFramesDrawn;
    ASSERT_TRUE(script.Run("class_enumeration()")) << script.lastError;
    EXPECT_EQ(script.game.loadingFramesDrawn - before, 5);
    for (int32_t i : {3, 7, 9})
        EXPECT_EQ(Slot(i), nullptr) << i;
    EXPECT_TRUE(local.party == 0 || local.party == 1) << local.party;

    // One class: its frame, the load, the release, and the closing frame. The destroyer stands in
    // for the fighter: the release takes the substitution with it.
    ASSERT_TRUE(cIdReplacementTable::GetOrCreate()->Replace(3, 7));
    local.party = 5;
    const int32_t one = script.game.loadingFramesDrawn;
    ASSERT_TRUE(script.Run("class_enumeration(3)"));
    EXPECT_EQ(script.game.loadingFramesDrawn - one, 2);
    EXPECT_EQ(Slot(7), nullptr);
    EXPECT_EQ(script.Text("IsClassChanged(7)"), "false");
    EXPECT_EQ(local.party, 5) << "one class is loaded for the side the player is on";
    script.game.world.players[0] = nullptr;
    script.game.world.localPlayer = -1;
}
