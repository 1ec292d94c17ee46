// The script functions of the game-wide tuning write the game's values as the scripts mean them.
#include "BindingGame.h"

#include <gtest/gtest.h>

#include <string>

TEST(TuningBindings, ScriptsSetTheWeaponAndAiTuning) {
    cBindingGame g;
    ASSERT_TRUE(g.Run("SetDeviceReloadTimeMul(2.5)"));
    EXPECT_EQ(g.game.world.reloadTimeMultiplier, 2.5f);
    // "Different" keeps air and ground rockets apart: the any-target rule is its opposite.
    ASSERT_TRUE(g.Run("SetRocketAirGroundTypeDifferent(false)"));
    EXPECT_TRUE(g.game.world.rocketTypesAnyTarget);
    ASSERT_TRUE(g.Run("SetRocketAirGroundTypeDifferent(true)"));
    EXPECT_FALSE(g.game.world.rocketTypesAnyTarget);
    ASSERT_TRUE(g.Run("NavigatorLandAttackerStop(true)"));
    EXPECT_FALSE(g.game.world.landAttackerSwitch);
    ASSERT_TRUE(g.Run("NavigatorLandAttackerStop(false)"));
    EXPECT_TRUE(g.game.world.landAttackerSwitch);

    struct sCase {
        const char* argument;
        float stored;
    };
    for (const sCase& c :
         {sCase{"0", 0.001f}, sCase{"7", 1.0f}, sCase{"0.25", 0.25f}, sCase{"-3", 0.001f}, sCase{"0/0", 0.001f}}) {
        ASSERT_TRUE(g.Run(std::string("AISetSpawnSceneUnitsWeightMul(") + c.argument + ")")) << g.lastError;
        EXPECT_EQ(g.game.world.spawnSceneUnitsWeightMul, c.stored) << c.argument;
    }
    g.game.ResetTuningGlobals();
    EXPECT_EQ(g.game.world.reloadTimeMultiplier, 1.0f);
    EXPECT_EQ(g.game.world.spawnSceneUnitsWeightMul, 1.0f);
    EXPECT_TRUE(g.game.world.landAttackerSwitch);
    EXPECT_FALSE(g.game.world.rocketTypesAnyTarget);
}
