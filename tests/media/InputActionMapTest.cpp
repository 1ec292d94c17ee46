#include "media/InputActionMap.h"

#include "core/SingletonRegistry.h"

#include <gtest/gtest.h>

namespace {

class InputActionMapTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
    cInputActionMap* map = GetInputManager();
};

} // namespace

TEST_F(InputActionMapTest, APressIsNewForOneUpdateAndAnUpdateWithTimeZeroConsumesIt) {
    map->SetRawInput(75, 1.0f);
    EXPECT_FALSE(map->IsActive(75)); // the input is read by the next update
    map->Update(0.05f);
    EXPECT_TRUE(map->IsNewlyPressed(75));
    map->Update(0.0f);
    EXPECT_TRUE(map->IsActive(75));
    EXPECT_FALSE(map->IsNewlyPressed(75));
    map->SetRawInput(75, 0.0f);
    map->Update(0.05f);
    EXPECT_FALSE(map->IsActive(75));
    EXPECT_TRUE(map->WasActive(75));
    // Out-of-range actions are never pressed and take nothing.
    map->SetRawInput(-1, 1.0f);
    map->SetRawInput(cInputActionMap::kActionCount, 1.0f);
    map->Update(0.05f);
    EXPECT_FALSE(map->IsActive(-1));
    EXPECT_FALSE(map->FeedActionValue(cInputActionMap::kActionCount, 1.0f));
}

TEST_F(InputActionMapTest, ResetAndAppliedValuesChangeOnlyTheCurrentState) {
    map->SetRawInput(3, 1.0f);
    map->Update(0.05f);
    map->ResetAction(3);
    EXPECT_FALSE(map->IsActive(3));
    map->ApplyActionValue(4, 0.5f, cString("hint"));
    EXPECT_TRUE(map->IsActive(4));
    EXPECT_FALSE(map->WasActive(4));
}

TEST_F(InputActionMapTest, TheHighestRequestedLevelWins) {
    map->SetLayerLevel(16, 5);
    map->SetLayerLevel(29, 2);
    EXPECT_EQ(map->ActiveLevel(), 5);
    map->SetLayerLevel(16, 0);
    EXPECT_EQ(map->ActiveLevel(), 2);
    map->SetLayerLevel(cInputActionMap::kRequesterCount, 9);
    EXPECT_EQ(map->ActiveLevel(), 2);
    EXPECT_EQ(map->LayerLevel(-1), 0);
}
