// The game's side of the libraries screen's difficulty: the difficulty page's choice becomes both
// difficulty values of the profile, and the page highlights the profile's difficulty.
#include "app/GameLibraryHost.h"

#include "app/Game.h"
#include "app/PlayerProfile.h"

#include <gtest/gtest.h>

TEST(GameLibraryHostTest, TheChosenDifficultyBecomesBothDifficultyValuesOfTheProfile) {
    GGame game("");
    MPlayerProfile& profile = game.Profile();
    for (int32_t chosen : {2, 0}) {
        profile.difficulty = 1;
        profile.selectedDifficulty = 1;
        GameLibraryHost().SetDifficulty(chosen);
        EXPECT_EQ(profile.difficulty, chosen);
        EXPECT_EQ(profile.selectedDifficulty, chosen);
        EXPECT_EQ(GameLibraryHost().Difficulty(), chosen);
    }
}
