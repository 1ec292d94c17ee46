#include "app/SceneDressingHook.h"
#include "world/scene/FlagCloth.h"

#include <gtest/gtest.h>

// The cloths are stepped, and then rewritten, leaning +40, -40 and then 0 degrees.
TEST(SceneDressingHook, StepsTheClothsLeaningPlusFortyMinusFortyThenStraight) {
    const float expected[3] = {0.6981317f, -0.6981317f, 0.0f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(FlagCloth::kAngles[cSceneDressingHook::kClothOrder[i]], expected[i], 1e-6f) << i;
}
