#include "mission/Achievements.h"

#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kAchievements = "Achievements = {\n"
                                  "  GA_HM = {Name = 'ach.hm', Description = 'ach.hm_d', GUITexture = 'hm.dds',\n"
                                  "           Sound = 'fanfare', ID = 3.7, Multi = true, Score = 20,\n"
                                  "           XLastAchievementID = 12, Params = {nil, 5},\n"
                                  "           Unlock = {Type = 'unit', Index = {4, 5, nil, 7}}},\n"
                                  "  RANK = {Params = {100, 250, 600}, Unlock = {Index = {}}},\n"
                                  "  EMPTY_PARAMS = {Params = {}, Score = 'many', XLastAchievementID = 'x'},\n"
                                  "  [7] = {Name = 'skipped'},\n"
                                  "}\n";

class AchievementsTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseAchievements(); }

    cScriptFolder folder;
};

std::vector<std::string> CodesOf(const MAchievements& list) {
    std::vector<std::string> codes;
    for (auto it = list.Begin(); it != list.End(); ++it)
        codes.emplace_back(it->first.CStr());
    return codes;
}

} // namespace

TEST_F(AchievementsTest, DefinitionsAreReadWithTheirDefaults) {
    folder.Write("Scripts/datatables/Achievements.lua", kAchievements);
    LoadAchievements();
    MAchievements* list = GetAchievements();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(CodesOf(*list), (std::vector<std::string>{"EMPTY_PARAMS", "GA_HM", "RANK"}));
    EXPECT_EQ(list->Codes().size(), 3u);

    const AchievementDef& hm = std::next(list->Begin())->second;
    EXPECT_STREQ(hm.Description.CStr(), "ach.hm_d");
    EXPECT_STREQ(hm.Sound.CStr(), "fanfare");
    EXPECT_EQ(hm.ID, 3);
    EXPECT_TRUE(hm.Multi);
    EXPECT_EQ(hm.Score, 20);
    EXPECT_EQ(hm.Params, (std::vector<int32_t>{0, 5}));
    EXPECT_STREQ(hm.unlockType.CStr(), "unit");
    EXPECT_EQ(hm.unlockIndices, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(list->GetOnlineId("ga_hm"), 12);
    EXPECT_STREQ(list->GetName("GA_HM").CStr(), "ach.hm");
    EXPECT_STREQ(list->GetTexture("GA_HM").CStr(), "hm.dds");

    const AchievementDef& empty = list->Begin()->second;
    EXPECT_EQ(empty.Params, std::vector<int32_t>{0});
    EXPECT_EQ(empty.Score, 0);
    EXPECT_EQ(empty.XLastAchievementID, -1);
    EXPECT_TRUE(empty.unlockIndices.empty());
    EXPECT_EQ(std::prev(list->End())->second.Params, (std::vector<int32_t>{100, 250, 600}));
}

TEST_F(AchievementsTest, UnknownCodesGiveDefaultsAndAreNeverUploaded) {
    folder.Write("Scripts/datatables/Achievements.lua", "Achievements = {A = {Unlock = {Index = {}}}}");
    LoadAchievements();
    MAchievements* list = GetAchievements();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetOnlineId("A"), -1);
    EXPECT_EQ(list->GetOnlineId("B"), 0);
    EXPECT_STREQ(list->GetName("B").CStr(), "");
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(CodesOf(*list), (std::vector<std::string>{"A", "B"}));
}

TEST_F(AchievementsTest, AMissingOrBrokenFileGivesAnEmptyCatalogue) {
    const char* const texts[] = {nullptr, "Achievements = {", "Achievements = 5", "error('no')",
                                 "Achievements = {A = 5, B = {Unlock = 3}}"};
    for (const char* text : texts) {
        cScriptErrorCapture errors;
        if (text) folder.Write("Scripts/datatables/Achievements.lua", text);
        LoadAchievements();
        ASSERT_NE(GetAchievements(), nullptr);
        const int32_t expected = text && std::string(text).find("B =") != std::string::npos ? 2 : 0;
        EXPECT_EQ(GetAchievements()->GetCount(), expected) << (text ? text : "missing");
        ReleaseAchievements();
        EXPECT_EQ(GetAchievements(), nullptr);
    }
}
