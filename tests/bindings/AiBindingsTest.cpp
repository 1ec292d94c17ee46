// The mission scripts' AI functions through the real Lua state: slot settings, group shaping and
// inspection, commands from tables, the defence share, and calls that name nothing.
#include "ai/AiCommand.h"
#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"

#include "bindings/BindingGame.h"
#include "support/ScriptFolder.h"
#include "ai/strategy/VehicleVsTable.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClassRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ScriptShip : public MVehicle {
public:
    explicit ScriptShip(int32_t slot) {
        ownerSlot = slot;
        party = slot < 4 ? 0 : 1;
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == type || code == EntityType::kVehicle || code == EntityType::kShip ||
               code == EntityType::kGameEntity;
    }
};

class AiBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", "HighLvlAIGlobals = {}");
        DestroyHighLvlAIGlobalsStore();
        AiSlotSettings::ResetAll();
    }
    void TearDown() override {
        delete HighLvlAI::instance;
        AiGroup::DeleteAllForTests();
        DestroyHighLvlAIGlobalsStore();
    }
    ScriptShip* Ship(const char* name, int32_t slot, const cVector3& at) {
        ScriptShip* ship = script.Adopt(new ScriptShip(slot), name, 7, at);
        ship->active = true;
        return ship;
    }

    cScriptFolder folder;
    cBindingGame script;
};

} // namespace

// AIEnable sets a slot's flag; its ratios only from a given table (0.5 for a field that is no
// number), never when disabling; slots outside 0..7 are ignored.
TEST_F(AiBindingsTest, EnableSetsTheSlotAndItsRatios) {
    AiSlotSettings::ForSlot(5)->aggressiveRatio = 0.7f;
    ASSERT_TRUE(script.Run("AIEnable(5, true)")) << script.lastError;
    EXPECT_TRUE(AiSlotSettings::ForSlot(5)->enabled);
    EXPECT_EQ(AiSlotSettings::ForSlot(5)->aggressiveRatio, 0.7f);
    ASSERT_TRUE(script.Run("AIEnable(5, true, {aggressiveRatio = 0.9})"));
    EXPECT_FLOAT_EQ(AiSlotSettings::ForSlot(5)->aggressiveRatio, 0.9f);
    EXPECT_EQ(AiSlotSettings::ForSlot(5)->attackRatio, 0.5f);
    ASSERT_TRUE(script.Run("AIEnable(5, false, {aggressiveRatio = 0.1, attackRatio = 0.2})"));
    EXPECT_FALSE(AiSlotSettings::ForSlot(5)->enabled);
    EXPECT_FLOAT_EQ(AiSlotSettings::ForSlot(5)->aggressiveRatio, 0.9f);
    for (const char* call : {"AIEnable(8, true)", "AIEnable(-1, true)", "AISetQuickSpawnTargetPos(8, true, {x = 1})",
                             "AISetQuickSpawnTargetPos(-1, false)"})
        ASSERT_TRUE(script.Run(call)) << call << script.lastError;
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_FALSE(AiSlotSettings::ForSlot(i)->enabled) << i;
    ASSERT_TRUE(script.Run("AISetQuickSpawnTargetPos(2, true, {x = 1, y = 2, z = 3})"));
    EXPECT_TRUE(AiSlotSettings::ForSlot(2)->quickSpawnTargetSet);
    EXPECT_EQ(AiSlotSettings::ForSlot(2)->quickSpawnTargetPos, (cVector3{1, 2, 3}));
    ASSERT_TRUE(script.Run("AISetQuickSpawnTargetPos(2, false, {x = 9})"));
    EXPECT_FALSE(AiSlotSettings::ForSlot(2)->quickSpawnTargetSet);
    EXPECT_EQ(AiSlotSettings::ForSlot(2)->quickSpawnTargetPos.x, 1.0f);
}

// AICreate makes, inserts and activates the object each time it is called.
TEST_F(AiBindingsTest, CreateMakesTheNewestObject) {
    ASSERT_TRUE(script.Run("AICreate()")) << script.lastError;
    HighLvlAI* first = HighLvlAI::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->active);
    EXPECT_STREQ(first->GetName(), "HighLvlAI");
    ASSERT_TRUE(script.Run("AICreate()"));
    EXPECT_NE(HighLvlAI::instance, first);
    delete first;
}

// AICreateGroup takes the listed units out of their groups into one that keeps its composition;
// AIGetGroupInfo shows it; a group merged with itself stays as it is; names of nothing do nothing.
TEST_F(AiBindingsTest, GroupsAreShapedAndShownByTheirMembers) {
    ScriptShip* a = Ship("a", 4, {0, 0, 0});
    ScriptShip* b = Ship("b", 4, {100, 0, 0});
    ScriptShip* c = Ship("c", 4, {5000, 0, 0});
    auto* first = new AiGroup(a);
    auto* second = new AiGroup(b);
    second->AddMember(c);
    ASSERT_TRUE(script.Run("AICreateGroup({a, c})")) << script.lastError;
    AiGroup* made = a->aiGroup;
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, first);
    EXPECT_EQ(c->aiGroup, made);
    EXPECT_FALSE(made->autoGrouping);
    EXPECT_TRUE(first->IsEmpty());
    EXPECT_EQ(second->Members(), std::vector<SEntity*>{b});

    ASSERT_TRUE(script.Run("info = AIGetGroupInfo(c)")) << script.lastError;
    EXPECT_EQ(script.Text("#info.members .. tostring(info.autoGrouping) .. info.party .. info.playerIndex"),
              "2false14");
    EXPECT_EQ(script.Text("info.leader == a and info.members[2] == c"), "true");
    EXPECT_EQ(script.Text("info.command.commandType .. type(info.reconRatio)"), "IDLEnumber");
    EXPECT_EQ(script.Text("info.unitTypes.other"), "2");

    ASSERT_TRUE(script.Run("AIEnableGrouping(a, true); AIMergeGroups(a, c)")) << script.lastError;
    EXPECT_EQ(made->MemberCount(), 2);
    EXPECT_TRUE(made->autoGrouping) << "a group merged with itself is left as it is";
    ASSERT_TRUE(script.Run("AIEnableGrouping(b, false); AIMergeGroups(b, a)")) << script.lastError;
    EXPECT_EQ(second->MemberCount(), 3);
    EXPECT_TRUE(made->IsEmpty());

    ASSERT_TRUE(script.Run("AISetCommand(a, {commandType = 'moveto', targetPos = {x = 10, z = 20}})"));
    ASSERT_EQ(second->Command()->GetType(), AiCommandType::kMoveTo);
    EXPECT_EQ(*second->Command()->TargetPos(), (cVector3{10, 0, 20}));

    // Units without a group, empty lists and no units at all.
    ScriptShip* loose = Ship("loose", 4, {0, 0, 0});
    for (const char* call : {"AIMergeGroups(loose, a)", "AIEnableGrouping(loose, true)", "AICreateGroup({})",
                             "AISetCommand(loose, {commandType = 'IDLE'})", "AISetHintWeight(loose)"})
        ASSERT_TRUE(script.Run(call)) << call << script.lastError;
    EXPECT_EQ(loose->aiGroup, nullptr);
    EXPECT_EQ(script.Text("next(AIGetGroupInfo(loose))"), "nil");
}

// The defence share of the active island-capture set, clamped to 0..1; target weights of classes
// that do not exist are 0.
TEST_F(AiBindingsTest, DefendShareAndTargetWeights) {
    const struct {
        const char* argument;
        float stored;
    } cases[] = {{"-1", 0.0f}, {"0.25", 0.25f}, {"3", 1.0f}, {"0/0", 0.0f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run(std::string("AISetDefendResourcePercent(") + c.argument + ")")) << script.lastError;
        EXPECT_EQ(GetHighLvlAIGlobalsStore()->defendResourcePercent[0], c.stored) << c.argument;
    }
    EXPECT_EQ(GetHighLvlAIGlobalsStore()->defendResourcePercent[1], 0.35f);
    EXPECT_EQ(script.Text("AIGetTargetWeight(9999, 9998, 3, true)"), "0");
    ASSERT_TRUE(script.Run("AISetTargetWeight('SHIP', 'FIGHTER', false, 2.5)")) << script.lastError;
    ASSERT_TRUE(script.Run("AISetTargetWeight(3, 'NOSUCHTYPE', true, 1, 2, true, 0.5)")) << script.lastError;
    const std::vector<AiTargetWeightRule>& rules = GetHighLvlAIGlobalsStore()->GlobalRules().Rules();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].attacker, EntityType::kShip);
    EXPECT_FALSE(rules[0].attackerIsClass);
    EXPECT_FLOAT_EQ(rules[0].weight, 2.5f);
    EXPECT_FALSE(rules[0].extended);
    EXPECT_EQ(rules[1].attacker, 3);
    EXPECT_TRUE(rules[1].attackerIsClass);
    EXPECT_EQ(rules[1].target, -1);
    EXPECT_TRUE(rules[1].extended);
    EXPECT_EQ(rules[1].extraB, 2);
    EXPECT_FLOAT_EQ(rules[1].weight, 0.5f);
}

// AIGetTargetWeight asks the value table with its optional equipment index and flag (0 and false
// when left out). The stored values are told apart by their keys: 0.3 at (equipment 3, neutral),
// 0.7 at (0, enemy), each set as twice its value over the cargo ship's unit weight 2.
TEST_F(AiBindingsTest, TheTargetWeightPassesItsEquipmentAndFlag) {
    ASSERT_TRUE(script.Run("VehicleClass = { [40] = {Type = 'Destroyer', Name = 'a'}, [41] = {Type = 'Cargo', Name = 'b'} }"))
        << script.lastError;
    const MVehicleClass* a = GetVehicleClass(40, false);
    const MVehicleClass* b = GetVehicleClass(41, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = { UnitWeights = { Cargo = 2 } } }");
    DestroyHighLvlAIGlobalsStore();
    ClearVehicleVsTable();
    SetVehicleVsValue(a, 3, b, 1, 0.6f);
    SetVehicleVsValue(a, 0, b, 0, 1.4f);
    SetVehicleVsValue(a, 3, b, 0, 0.2f);
    EXPECT_EQ(script.Text("AIGetTargetWeight(40, 41, 3, true)"), "0.30000001192093");
    EXPECT_EQ(script.Text("AIGetTargetWeight(40, 41)"), "0.69999998807907");
    EXPECT_EQ(script.Text("AIGetTargetWeight(40, 41, 3)"), "0.10000000149012");
    ClearVehicleVsTable();
    ResetVehicleClasses();
}
