// Scripts block input actions and press them for the player through real Lua; the action map
// applies both after its devices are polled.
#include "bindings/BindingGame.h"
#include "core/SingletonRegistry.h"
#include "media/ControlSetup.h"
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

// The inputs bound to an action, read in the slot order 0, 2, 1, 3 and split by direction: a key
// or button by the sign of its scale; an axis in both lists with "|.+" on the side of its scale
// and "|.-" on the other, the mouse wheel with "down" in place of "+" and "up" in place of "-".
TEST_F(InputBindingsTest, TheConfiguredInputsSplitByDirectionWithTheAxesInBoth) {
    ASSERT_NE(GetControlSetup(), nullptr);
    map->DefineAction(9, {-1}, false);
    map->SetBinding(9, 0, {0, 0, nullptr, 30, false}, 1.0f);  // a key, forward
    map->SetBinding(9, 1, {2, 0, nullptr, 60, false}, 1.0f);  // a stick axis, as it is
    map->SetBinding(9, 2, {1, 0, nullptr, 10, false}, -1.0f); // the wheel, reversed
    map->SetBinding(9, 3, {0, 0, nullptr, 31, false}, -0.5f); // a key, backward
    ASSERT_TRUE(script.Run("P, N = GetConfiguredInput(9)\n"
                           "function Ends(s, tail) return string.sub(s, -string.len(tail)) == tail end"))
        << script.lastError;
    EXPECT_EQ(script.Text("#P .. ' ' .. #N"), "3 3");
    // Slot 0, then the wheel of slot 2, then the stick of slot 1; the backward key of slot 3 last.
    EXPECT_EQ(script.Text("string.find(P[1], '|.', 1, true) == nil"), "true");
    EXPECT_EQ(script.Text("Ends(P[2], '|. |^globals.up') and Ends(N[1], '|. |^globals.down')"), "true");
    EXPECT_EQ(script.Text("Ends(P[3], '|.+') and Ends(N[2], '|.-')"), "true");
    EXPECT_EQ(script.Text("string.find(N[3], '|.', 1, true) == nil"), "true");
    map->DefineAction(9, {-1}, false);
}
