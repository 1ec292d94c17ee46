// The strategic AI's parameter store: the shipped file, the block fields with their defaults, the
// two forms of the capture attack weights, missing tables, reloading, the block of the running
// game and the forced target-weight rules.
#include "ai/HighLvlAIGlobalsStore.h"

#include "support/TestPaths.h"
#include "ai/HighLvlAI.h"
#include "ai/strategy/VehicleVsTable.h"
#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kPath = "Scripts/datatables/HighLvlAIGlobals.lua";

std::string ShippedTable() {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/highlvlaiglobals.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HighLvlAIGlobalsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { DestroyHighLvlAIGlobalsStore(); }
    void TearDown() override {
        DestroyHighLvlAIGlobalsStore();
        ClearVehicleVsTable();
    }

    HighLvlAIGlobalsStore* LoadText(const std::string& text) {
        folder.Write(kPath, text);
        DestroyHighLvlAIGlobalsStore();
        return GetHighLvlAIGlobalsStore();
    }

    static int32_t MissingLines(const cDebugLogCapture&) {
        int32_t n = 0;
        for (const std::string& line : cDebugLogCapture::Lines())
            if (line.rfind("HighLvlAIGlobals: ", 0) == 0 && line.find(" missing; read as empty") != std::string::npos)
                ++n;
        return n;
    }

    cScriptFolder folder;
};

// Every field of a block, as floats in block order.
std::vector<float> Fields(const AiParamBlock& block) {
    std::vector<float> values(sizeof(AiParamBlock) / sizeof(float));
    std::memcpy(values.data(), &block, sizeof(AiParamBlock));
    return values;
}

} // namespace

TEST_F(HighLvlAIGlobalsStoreTest, ShippedFileFillsEveryBlockWithoutMissingTables) {
    cDebugLogCapture log;
    const HighLvlAIGlobalsStore* store = LoadText(ShippedTable());
    EXPECT_EQ(MissingLines(log), 0);
    EXPECT_TRUE(log.Has("HighLvlAIGlobalsStore: 7 parameter blocks, 7 target-weight rules"));
    const AiParamBlock& veteran = store->Block(2);
    EXPECT_FLOAT_EQ(veteran.valueRandomMul[0], 0.9f);
    EXPECT_FLOAT_EQ(veteran.valueRandomMul[1], 1.1f);
    EXPECT_FLOAT_EQ(veteran.unitWeights[5], 3.0f); // Destroyer
    EXPECT_FLOAT_EQ(veteran.torpedoAccuracy[1], 0.15f);
    // The shipped capture weights are a table: element 2, element 1, then the two distances.
    EXPECT_FLOAT_EQ(veteran.captureActAttackTargetWeightMulA, 1.5f);
    EXPECT_FLOAT_EQ(veteran.captureActAttackTargetWeightMulB, 100.0f);
    EXPECT_FLOAT_EQ(veteran.captureActAttackTargetWeightMulDist2, 4500.0f);
    EXPECT_FLOAT_EQ(store->defendResourcePercent[0], 0.25f);
    EXPECT_FLOAT_EQ(store->defendResourcePercent[2], 0.45f);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(store->SupportValues(k).size(), 4u) << k;
    ASSERT_FALSE(store->SupportValues(0).empty());
    EXPECT_EQ(store->SupportValues(0)[0].typeA, 7);
    EXPECT_EQ(store->SupportValues(0)[0].typeB, 8);
}

// Element 2 of the three element-2-first arrays is stored before element 1; the defaults apply
// where the key is missing; required keys read 0; the spawn delays of blocks 3 to 6 are fixed.
TEST_F(HighLvlAIGlobalsStoreTest, BlockFieldsKeepTheirOrderAndDefaults) {
    const HighLvlAIGlobalsStore* store = LoadText(
        "local m = { UnitWeights = {}, AttackerVSTarget = { ShipDistWeight_WeightMul = {0.9, 0.3},\n"
        "  PlaneDistWeight_TravelTime = {5} }, SpawnAgainstTargets = { TravelTimeMul = {0.7, 0.1} },\n"
        "  BulletTypeAccuracy = {}, Constants = { Capture_SpawnDelay = {11, 12}, Capture_SpawnDelayTime = 13 } }\n"
        "HighLvlAIGlobals = { IslandCaptureParams_Rookie = m, IslandCaptureParams_Regular = m,\n"
        "  IslandCaptureParams_Veteran = m, DuelParams = m, EscortParams = m, SiegeParams = m, CompetitiveParams = m "
        "}");
    const AiParamBlock& rookie = store->Block(0);
    EXPECT_FLOAT_EQ(rookie.shipDistWeightMul2, 0.3f);
    EXPECT_FLOAT_EQ(rookie.shipDistWeightMul1, 0.9f);
    EXPECT_FLOAT_EQ(rookie.planeDistWeightMul2, 0.2f);
    EXPECT_FLOAT_EQ(rookie.planeDistWeightMul1, 1.0f);
    EXPECT_FLOAT_EQ(rookie.planeDistWeightTravelTime[0], 5.0f);
    EXPECT_FLOAT_EQ(rookie.planeDistWeightTravelTime[1], 90.0f);
    EXPECT_FLOAT_EQ(rookie.travelTimeMul2, 0.1f);
    EXPECT_FLOAT_EQ(rookie.travelTimeMul1, 0.7f);
    EXPECT_FLOAT_EQ(rookie.unitWeights[0], 0.0f);
    EXPECT_FLOAT_EQ(rookie.maxTargetKillRatio, 0.0f);
    EXPECT_FLOAT_EQ(rookie.composeGroupReferenceWeight, 10.0f);
    EXPECT_FLOAT_EQ(rookie.captureSpawnDelay[1], 12.0f);
    EXPECT_FLOAT_EQ(rookie.captureSpawnDelayTime, 13.0f);
    const AiParamBlock& duel = store->Block(3);
    EXPECT_FLOAT_EQ(duel.captureSpawnDelay[0], 50.0f);
    EXPECT_FLOAT_EQ(duel.captureSpawnDelay[1], 10.0f);
    EXPECT_FLOAT_EQ(duel.captureSpawnDelayTime, 120.0f);
}

TEST_F(HighLvlAIGlobalsStoreTest, CaptureAttackWeightsComeAsANumberOrAsATable) {
    const struct {
        const char* constants;
        float fields[4];
    } cases[] = {
        {"Capture_ActAttackTargetWeightMul = 3", {3, 3, 1000, 2000}},
        {"Capture_ActAttackTargetWeightMul = {4, 120}, Capture_ActAttackTargetWeightMulDist = {2500, 5000}",
         {120, 4, 2500, 5000}},
        {"Capture_ActAttackTargetWeightMul = {}", {1.5f, 100, 3000, 4500}},
        {"", {2, 2, 1000, 2000}},
    };
    for (const auto& c : cases) {
        const HighLvlAIGlobalsStore* store =
            LoadText(std::string("HighLvlAIGlobals = { DuelParams = { Constants = {") + c.constants + "} } }");
        const AiParamBlock& b = store->Block(3);
        EXPECT_FLOAT_EQ(b.captureActAttackTargetWeightMulA, c.fields[0]) << c.constants;
        EXPECT_FLOAT_EQ(b.captureActAttackTargetWeightMulB, c.fields[1]) << c.constants;
        EXPECT_FLOAT_EQ(b.captureActAttackTargetWeightMulDist1, c.fields[2]) << c.constants;
        EXPECT_FLOAT_EQ(b.captureActAttackTargetWeightMulDist2, c.fields[3]) << c.constants;
    }
}

// A missing mode table or sub-table reads as empty with one log line each, and every value of
// every block stays finite.
TEST_F(HighLvlAIGlobalsStoreTest, MissingTablesAreLoggedAndReadAsEmpty) {
    cDebugLogCapture log;
    const HighLvlAIGlobalsStore* store =
        LoadText("HighLvlAIGlobals = { IslandCaptureParams_Rookie = { UnitWeights = {}, AttackerVSTarget = {},\n"
                 "  SpawnAgainstTargets = {}, BulletTypeAccuracy = {} } }");
    EXPECT_TRUE(log.Has("HighLvlAIGlobals: IslandCaptureParams_Rookie.Constants missing; read as empty"));
    EXPECT_TRUE(log.Has("HighLvlAIGlobals: HighLvlAIGlobals.DuelParams missing; read as empty"));
    EXPECT_TRUE(log.Has("HighLvlAIGlobals: DuelParams.UnitWeights missing; read as empty"));
    EXPECT_FALSE(log.Has("HighLvlAIGlobals: IslandCaptureParams_Rookie.UnitWeights missing; read as empty"));
    // One for the Rookie's constants, then six mode tables with their five sub-tables each.
    EXPECT_EQ(MissingLines(log), 1 + 6 * 6);
    EXPECT_TRUE(log.Has("HighLvlAIGlobalsStore: 7 parameter blocks, 0 target-weight rules"));
    for (int32_t k = 0; k < HighLvlAIGlobalsStore::kBlockCount; ++k)
        for (float v : Fields(store->Block(k)))
            EXPECT_TRUE(std::isfinite(v)) << k;
    EXPECT_FLOAT_EQ(store->defendResourcePercent[1], 0.35f);
}

// Support entries are read while "SV01", "SV02" ... are tables, names exactly as the type table
// writes them; forced rules replace an equal rule on a reload while support values add up again.
TEST_F(HighLvlAIGlobalsStoreTest, ReloadingReplacesRulesButAppendsSupportValues) {
    cDebugLogCapture log;
    HighLvlAIGlobalsStore* store = LoadText(
        "HighLvlAIGlobals = { IslandCaptureParams_Regular = {\n"
        "  SupportValues = { SV01 = {'DESTROYER', 'SUBMARINE', 2}, SV02 = {'destroyer', 'SUBMARINE', 3},\n"
        "    SV03 = {'FIGHTER', 'TORPEDOBOMBER'}, SV04 = {'FIGHTER', 'torpedobomber', 4},\n"
        "    SV06 = {'FIGHTER', 'FIGHTER', 9} },\n"
        "  ForcedTargetWeightValues = { {'PLANE', 'SHIP', false, 0.5}, {3, 'SUBMARINE', true, 7, 1, false, 0.25},\n"
        "    {'NOSUCHTYPE', 12, false, 1}, {'PLANE', 'SHIP', false, 0.75} } } }");
    ASSERT_EQ(store->SupportValues(1).size(), 2u);
    EXPECT_EQ(store->SupportValues(1)[1].typeA, 19);
    EXPECT_EQ(store->SupportValues(1)[1].typeB, 17);
    EXPECT_FLOAT_EQ(store->SupportValues(1)[1].value, 0.0f);
    const auto& rules = store->BlockRules(1).Rules();
    ASSERT_EQ(rules.size(), 3u);
    // The equal first rule was taken out and the new one appended.
    EXPECT_EQ(rules[0].attacker, 3);
    EXPECT_TRUE(rules[0].attackerIsClass);
    EXPECT_TRUE(rules[0].extended);
    EXPECT_EQ(rules[0].extraA, 7);
    EXPECT_EQ(rules[0].extraB, 1);
    EXPECT_FLOAT_EQ(rules[0].weight, 0.25f);
    EXPECT_EQ(rules[1].attacker, -1);
    EXPECT_FALSE(rules[1].attackerIsClass);
    EXPECT_EQ(rules[1].target, 12);
    EXPECT_TRUE(rules[1].targetIsClass);
    EXPECT_EQ(rules[2].attacker, 15);
    EXPECT_FLOAT_EQ(rules[2].weight, 0.75f);

    ReloadHighLvlAIGlobals();
    EXPECT_EQ(store->BlockRules(1).Rules().size(), 3u);
    EXPECT_EQ(store->SupportValues(1).size(), 4u);
    EXPECT_TRUE(log.Has("HighLvlAIGlobalsStore: 7 parameter blocks, 3 target-weight rules"));
}

TEST_F(HighLvlAIGlobalsStoreTest, TheGameModeAndTheComputerLevelChooseTheBlock) {
    LoadText("HighLvlAIGlobals = {}");
    EXPECT_EQ(HighLvlAI::GetParamSetIndex(), 0);
    GameWorld world;
    for (PlayerRecord* player : world.players)
        player->used = false;
    const struct {
        int32_t mode;
        int32_t aiSlot;
        int32_t level;
        int32_t block;
    } cases[] = {
        {0, -1, 0, 1},
        {2, 3, 5, 2},
        {1, 0, 3, 0},
        {3, 6, 9, 2},
        {0, 2, 1, 0},
        {kGameModeDuel, 1, 5, 3},
        {kGameModeEscort, -1, 0, 4},
        {kGameModeSiege, -1, 0, 5},
        {kGameModeCompetitive, -1, 0, 6},
        {kGameModeSingle, 1, 5, 0},
    };
    for (const auto& c : cases) {
        world.SetGameMode(c.mode, true);
        for (PlayerRecord& own : world.ownPlayers) {
            own.used = false;
            own.computer = false;
        }
        if (c.aiSlot >= 0) {
            PlayerRecord& ai = world.ownPlayers[static_cast<size_t>(c.aiSlot)];
            ai.used = ai.computer = ai.computerOn = true;
            ai.aiSkill = c.level;
        }
        EXPECT_EQ(HighLvlAI::GetParamSetIndex(), c.block) << c.mode << " " << c.aiSlot;
    }
}

namespace {

// A destroyer class (index 3) and a submarine class (index 12) of the kinds, with no weapons.
struct TwoClasses {
    TwoClasses() {
        destroyer.Attach(CreateVehicleClassOfKind(VehicleKind::Destroyer));
        destroyer->SetClassIndex(3);
        submarine.Attach(CreateVehicleClassOfKind(VehicleKind::Submarine));
        submarine->SetClassIndex(12);
    }
    cRefPtr<MVehicleClass> destroyer;
    cRefPtr<MVehicleClass> submarine;
};

AiTargetWeightRule Rule(int32_t attacker, bool attackerIsClass, int32_t target, bool targetIsClass, float weight) {
    AiTargetWeightRule rule;
    rule.attacker = attacker;
    rule.attackerIsClass = attackerIsClass;
    rule.target = target;
    rule.targetIsClass = targetIsClass;
    rule.weight = weight;
    return rule;
}

} // namespace

// An exact class scores above a type on each side; of equal scores the first rule wins; the flag
// must match; the global rules are asked before the block's.
TEST_F(HighLvlAIGlobalsStoreTest, AForcedRuleByClassBeatsOneByType) {
    LoadText("HighLvlAIGlobals = {}");
    TwoClasses c;
    float value = -1.0f;
    EXPECT_FALSE(FindTargetWeightOverride(c.destroyer.Get(), 0, c.submarine.Get(), false, value));

    AddTargetWeightRule(Rule(6, false, 8, false, 0.5f), false, 0);
    AddTargetWeightRule(Rule(7, false, 6, false, 0.6f), false, 0);
    ASSERT_TRUE(FindTargetWeightOverride(c.destroyer.Get(), 0, c.submarine.Get(), false, value));
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(FindTargetWeightOverride(c.destroyer.Get(), 0, c.submarine.Get(), true, value));

    AddTargetWeightRule(Rule(3, true, 8, false, 0.9f), false, -1);
    ASSERT_TRUE(FindTargetWeightOverride(c.destroyer.Get(), 0, c.submarine.Get(), false, value));
    EXPECT_FLOAT_EQ(value, 0.9f);
    // A class id that is not the attacker's scores nothing on that side.
    EXPECT_FALSE(FindTargetWeightOverride(c.submarine.Get(), 0, c.destroyer.Get(), false, value));

    AddTargetWeightRule(Rule(6, false, 6, false, 0.1f), true, 0);
    ASSERT_TRUE(FindTargetWeightOverride(c.destroyer.Get(), 0, c.submarine.Get(), false, value));
    EXPECT_FLOAT_EQ(value, 0.1f);
    ClearGlobalTargetWeightRules();
    ASSERT_TRUE(FindTargetWeightOverride(c.destroyer.Get(), 0, c.submarine.Get(), false, value));
    EXPECT_FLOAT_EQ(value, 0.9f);
}
