// The developer dumps of the strategic AI's values, on four classes whose values are set by hand:
// Fletcher (destroyer, class 3) takes 0.5 of Maru (cargo, 4), 0.75 of Tanker (cargo, 6), 0.5 of
// the enemy HQ (command building, 5) and 0.2 of a neutral one; everything else rates 0. The unit
// weights are destroyer 3, cargo 2 and command building 5.
#include "ai/strategy/AiValueDumps.h"

#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/VehicleVsTable.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "support/TempFolder.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class AiValueDumpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                     "local m = { UnitWeights = { Destroyer = 3, Cargo = 2, CommandBuilding = 5 },\n"
                     "  AttackerVSTarget = { ValueRandomMul = {1, 1} } }\n"
                     "HighLvlAIGlobals = { IslandCaptureParams_Rookie = m }");
        DestroyHighLvlAIGlobalsStore();
        GetHighLvlAIGlobalsStore();
        ASSERT_TRUE(
            script.Run("VehicleClass = {\n"
                       "  [3] = {Type = 'Destroyer', Name = 'Fletcher', HP = 1000, MaxSpeed = 10, Cost = 100},\n"
                       "  [4] = {Type = 'Cargo', Name = 'Maru', HP = 500, Cost = 50},\n"
                       "  [5] = {Type = 'CommandBuilding', Name = 'HQ', HP = 800},\n"
                       "  [6] = {Type = 'Cargo', Name = 'Tanker', HP = 500, Cost = 60} }"));
        const MVehicleClass* fletcher = GetVehicleClass(3, false);
        SetVehicleVsValue(fletcher, 0, GetVehicleClass(4, false), 0, 1.0f);
        SetVehicleVsValue(fletcher, 0, GetVehicleClass(6, false), 0, 1.5f);
        SetVehicleVsValue(fletcher, 0, GetVehicleClass(5, false), 0, 2.5f);
        SetVehicleVsValue(fletcher, 0, GetVehicleClass(5, false), 1, 1.0f);
    }
    void TearDown() override {
        ClearVehicleVsTable();
        ResetVehicleClasses();
        DestroyHighLvlAIGlobalsStore();
        DestroyShipGlobals();
    }

    cScriptFolder folder;
    cGameScript script;
};

} // namespace

TEST_F(AiValueDumpsTest, ClassListsAreParsedWithTheirMistakes) {
    const struct {
        const char* text;
        std::vector<int32_t> classes;
        std::vector<int32_t> equipments;
        const char* messages;
    } cases[] = {
        {" ,-3-0, 4 - , -5,", {3, 4, 5}, {0, 0, 0}, ""},
        {"3, 4-7, 9, x",
         {3},
         {0},
         "invalid equipment index: 7 for vehicle class: Maru (4)\ninvalid vehicle class index: 9\n"
         "invalid vehicle class index: x\n"},
        {"", {}, {}, ""},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> classes;
        std::vector<int32_t> equipments;
        std::string messages;
        ParseClassEquipmentList(c.text, classes, equipments, messages);
        EXPECT_EQ(classes, c.classes) << c.text;
        EXPECT_EQ(equipments, c.equipments) << c.text;
        EXPECT_EQ(messages, c.messages) << c.text;
    }
    std::vector<int32_t> classes;
    std::vector<int32_t> equipments;
    std::string messages;
    ParseClassList("4, 12", classes, equipments, messages);
    EXPECT_EQ(classes, std::vector<int32_t>{4});
    EXPECT_EQ(messages, "invalid vehicle class index: 12\n");
}

// A command building takes a second column, rated as a neutral target.
TEST_F(AiValueDumpsTest, TheTableDumpListsEveryPair) {
    EXPECT_EQ(VehicleVsTableText("3,5, 9"), "3,5, 9\n\n"
                                            "invalid vehicle class index: 9\n"
                                            "\n"
                                            "     3-0 : Fletcher\n"
                                            "     5-0 : HQ\n"
                                            "\n"
                                            "             3-0     5-0\n"
                                            "     3-0   0.000   0.500   0.200\n"
                                            "     5-0   0.000   0.000   0.000\n");
}

// Rows by weighted value, largest first; rows of 0 are left out; a name column of 40 characters.
TEST_F(AiValueDumpsTest, TheTypeDumpsSortTheirRows) {
    EXPECT_EQ(VehicleVsTableToText("(DESTROYER, cargo)"),
              "    DESTROYER  VS  cargo \n"
              "\n  Fletcher against: \n"
              "  - Tanker                               enemy  :      0.75 (  1.50),  \n"
              "  - Maru                                 enemy  :      0.50 (  1.00),  \n");
    EXPECT_EQ(VehicleVsTableFromText("3 commandbuilding all"),
              "    3  VS  commandbuilding \n"
              "\n  HQ enemy target weight from: \n"
              "  - Fletcher                            :      0.50 (  2.50)\n"
              "\n  HQ neutral target weight from: \n"
              "  - Fletcher                            :      0.20 (  1.00)\n");
    EXPECT_EQ(VehicleVsTableToText("NOSUCHTYPE cargo"), "    NOSUCHTYPE  VS  cargo \n");
    // A destroyer class the scene has not loaded counts only with "all"; Fletcher takes nothing of
    // a destroyer, so its section has no rows.
    ASSERT_TRUE(script.Run("VehicleClass[8] = {Type = 'Destroyer', Name = 'Sumner', HP = 1000}"));
    EXPECT_EQ(VehicleVsTableToText("DESTROYER destroyer"), "    DESTROYER  VS  destroyer \n\n  Fletcher against: \n");
    EXPECT_EQ(VehicleVsTableToText("DESTROYER destroyer all"),
              "    DESTROYER  VS  destroyer \n\n  Fletcher against: \n\n  Sumner against: \n");
}

// The selectors name the file; only letters, digits, '_' and '-' of them are kept.
TEST_F(AiValueDumpsTest, DumpFilesKeepOnlyPlainNameCharacters) {
    cTempFolder temp;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.Path());
    DumpVehicleVsTableTo("(../DESTROYER, /cargo)");
    std::filesystem::current_path(previous);
    std::ifstream file(std::filesystem::path(temp.Path()) / "aiVStable_DESTROYER_to_cargo.txt");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().rfind("    ../DESTROYER  VS  /cargo \n", 0), 0u) << text.str();
}

// Outside the cost modes Fletcher (0.1875 against Maru) joins, and its 100 points spend the
// over-weighed 1 x 100; over-weighed by 0 the trial has no points to spend.
TEST_F(AiValueDumpsTest, TheCompositionTrialReportsItsChoice) {
    EXPECT_EQ(TestComposeAttackGroup("3, 9; 4; 500"), "invalid vehicle class index: 9\n"
                                                      "- availableAttackerClasses:\n3: Fletcher cost: 100\n"
                                                      "- targetClasses:\n4-0: Maru cost: 50\n"
                                                      "- resourceLimit: 500\n- overWeighFactor: 1\n"
                                                      "+ RESULT: attackerClasses:\nFletcher\n");
    EXPECT_EQ(TestComposeAttackGroup("3; 4"), "invalid parameter sequence");
    // Over-weighed by 0 there is nothing to spend.
    EXPECT_EQ(TestComposeAttackGroup("3; 4; 500; 0"), "- availableAttackerClasses:\n3: Fletcher cost: 100\n"
                                                      "- targetClasses:\n4-0: Maru cost: 50\n"
                                                      "- resourceLimit: 500\n- overWeighFactor: 0\n"
                                                      "+ RESULT: attackerClasses:\n");
}
