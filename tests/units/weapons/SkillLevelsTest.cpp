#include "units/weapons/SkillLevels.h"

#include <gtest/gtest.h>

TEST(SkillLevels, NamesOfTheSixLevels) {
    EXPECT_STREQ(GetSkillLevelName(0), "stun");
    EXPECT_STREQ(GetSkillLevelName(3), "normal_mp");
    EXPECT_STREQ(GetSkillLevelName(5), "elite");
    EXPECT_EQ(GetSkillLevelName(6), nullptr);
    EXPECT_EQ(GetSkillLevelName(-1), nullptr);
}

TEST(SkillLevels, CrewLevelsConvertBothWaysInEachMode) {
    // crew level -> skill (single, multi)
    const int toSkill[][3] = {{0, 0, 1}, {1, 1, 3}, {2, 2, 4}, {3, 5, 5}, {4, 1, 1}, {-1, 1, 1}};
    for (const auto& c : toSkill) {
        EXPECT_EQ(CrewLevelToSkillLevel(c[0], false), c[1]) << c[0];
        EXPECT_EQ(CrewLevelToSkillLevel(c[0], true), c[2]) << c[0];
    }
    // skill -> crew level (single, multi)
    const int toCrew[][3] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 1}, {3, 2, 1}, {4, 3, 2}, {5, 3, 3}, {6, 1, 1}, {-2, 1, 1}};
    for (const auto& c : toCrew) {
        EXPECT_EQ(SkillLevelToCrewLevel(c[0], false), c[1]) << c[0];
        EXPECT_EQ(SkillLevelToCrewLevel(c[0], true), c[2]) << c[0];
    }
    // Within a mode the two are inverse for the crew levels.
    for (bool multi : {false, true})
        for (int crew = 0; crew <= 3; ++crew)
            EXPECT_EQ(SkillLevelToCrewLevel(CrewLevelToSkillLevel(crew, multi), multi), crew);
}
