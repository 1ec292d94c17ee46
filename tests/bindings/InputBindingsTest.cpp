// Scripts block input actions and press them for the player through real Lua; the action map
// applies both after its devices are polled.
#include "bindings/BindingGame.h"
#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "support/FakeInputDevice.h"

#include <gtest/gtest.h>

namespace {

class InputBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new cInputDeviceManager();
        keyboard = new cFakeInputDevice(cInputDevice::kKeyboard);
        manager->AddDevice(0, keyboard);
        manager->SetRequest(0, 1);
        manager->assignAll = true;
        map->Update(0.0f);
        for (int32_t action : {5, 6}) {
            map->DefineAction(action, {-1}, false);
            map->AddBinding(action, {0, 0, nullptr, 30 + action, false}, {}, {}, 1.0f);
        }
        map->ResolveBindings();
    }
    void TearDown() override {
        for (int32_t action : {5, 6})
            map->SetInputBlocked(action, false);
    }
    cBindingGame script;
    cInputActionMap* map = GetInputManager();
    cInputDeviceManager* manager = nullptr;
    cFakeInputDevice* keyboard = nullptr;
};

} // namespace

TEST_F(InputBindingsTest, ABlockedActionNeverReadsAsPressedAndOneUnblockFreesIt) {
    keyboard->values = {{35, 1.0f}};
    map->Update(0.016f);
    ASSERT_TRUE(map->IsActionDown(5));
    ASSERT_TRUE(script.Run("ForceEnableInput(5, false) ForceEnableInput(5, false)")) << script.lastError;
    map->Update(0.016f);
    EXPECT_FALSE(map->IsActionDown(5));
    EXPECT_FLOAT_EQ(map->GetActionValue(5), 0.0f);
    EXPECT_TRUE(map->IsInputBlocked(5));
    ASSERT_TRUE(script.Run("ForceEnableInput(5, true)"));
    map->Update(0.016f);
    EXPECT_TRUE(map->IsActionDown(5));
}

TEST_F(InputBindingsTest, AHackedPressHoldsForItsDurationOrOneUpdateWithoutOne) {
    ASSERT_TRUE(script.Run("HackPressInput(6, 0.75, '', 0.5)")) << script.lastError;
    // Pressed in the first update, held until half a second had passed on the updates' clock.
    map->Update(0.1f);
    EXPECT_TRUE(map->IsActionDown(6));
    int32_t held = 1;
    for (int32_t frame = 0; frame < 10 && map->IsInputHacked(6); ++frame) {
        map->Update(0.1f);
        EXPECT_TRUE(map->IsActionActive(6)) << frame;
        EXPECT_FALSE(map->IsActionDown(6)) << frame;
        EXPECT_FLOAT_EQ(map->GetActionValue(6), 0.75f) << frame;
        ++held;
    }
    EXPECT_GE(held, 5);
    EXPECT_LE(held, 6);
    EXPECT_FALSE(map->IsInputHacked(6));
    map->Update(0.1f);
    EXPECT_FALSE(map->IsActionActive(6));
    // Without a duration: one update, at the value 1.
    ASSERT_TRUE(script.Run("HackPressInput(6)"));
    map->Update(0.1f);
    EXPECT_TRUE(map->IsActionDown(6));
    EXPECT_FLOAT_EQ(map->GetActionValue(6), 1.0f);
    map->Update(0.1f);
    EXPECT_FALSE(map->IsActionActive(6));
}

// The script's input switch is one requester among others: off, it raises the active level to 5,
// where only the actions of every level stay live; on again, the other requesters' level (2 here)
// is the active one once more. Keys are pressed afresh after each switch (a held key is no press).
TEST_F(InputBindingsTest, TheScriptsInputSwitchRaisesTheLevelAndWithdrawsToTheOthers) {
    map->DefineAction(7, {12}, false);
    map->AddBinding(7, {0, 0, nullptr, 40, false}, {}, {}, 1.0f);
    map->ResolveBindings();
    map->SetLayerLevel(12, 2);
    const auto pressBoth = [&] {
        keyboard->values = {};
        map->Update(0.016f);
        keyboard->values = {{40, 1.0f}, {35, 1.0f}};
        map->Update(0.016f);
    };
    pressBoth();
    ASSERT_TRUE(map->IsActionDown(7));
    ASSERT_TRUE(script.Run("EnableInput(false)")) << script.lastError;
    EXPECT_EQ(map->GetActiveLevel(), 5);
    pressBoth();
    EXPECT_FALSE(map->IsActionDown(7));
    EXPECT_TRUE(map->IsActionDown(5));
    ASSERT_TRUE(script.Run("EnableInput(true)"));
    EXPECT_EQ(map->GetActiveLevel(), 2);
    pressBoth();
    EXPECT_TRUE(map->IsActionDown(7));
    map->SetLayerLevel(12, 0);
}
