#include "media/InputActionMap.h"

#include "core/SingletonRegistry.h"
#include "media/InputDeviceManager.h"
#include "support/FakeInputDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A manager with one keyboard and one controller assigned, both fakes.
class InputActionMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new cInputDeviceManager();
        keyboard = new cFakeInputDevice(cInputDevice::kKeyboard);
        pad = new cFakeInputDevice(cInputDevice::kController);
        manager->AddDevice(0, keyboard);
        manager->AddDevice(0, pad);
        for (int32_t type : {0, 2})
            manager->SetRequest(type, 1);
        manager->assignAll = true;
        map->Update(0.0f);
    }
    void TearDown() override { DestroySingletons(); }

    // Defines the action in group -1 with one binding per input.
    void Bind(int32_t action, std::initializer_list<cInputRef> inputs, float mul = 1.0f) {
        map->DefineAction(action, {-1}, false);
        for (const cInputRef& input : inputs)
            map->AddBinding(action, input, {}, {}, mul);
        map->ResolveBindings();
    }
    static cInputRef Key(int32_t key) { return {0, 0, nullptr, key, false}; }
    static cInputRef Stick(int32_t key) { return {2, 0, nullptr, key, false}; }

    cInputActionMap* map = GetInputManager();
    cInputDeviceManager* manager = nullptr;
    cFakeInputDevice* keyboard = nullptr;
    cFakeInputDevice* pad = nullptr;
};

} // namespace

TEST_F(InputActionMapTest, BindingsCombinePerDirectionAndOppositesCancel) {
    struct Case {
        float a, b, expected;
    };
    for (const Case& c : {Case{0.6f, -0.4f, 0.2f}, Case{0.6f, 0.9f, 0.9f}, Case{-0.6f, -0.9f, -0.9f}}) {
        map->DefineAction(5, {-1}, false);
        map->AddBinding(5, Key(30), {}, {}, c.a);
        map->AddBinding(5, Key(31), {}, {}, c.b);
        map->ResolveBindings();
        keyboard->values = {{30, 1.0f}, {31, 1.0f}};
        map->Update(0.016f);
        EXPECT_NEAR(map->GetActionValue(5), c.expected, 1e-6f) << c.a << " " << c.b;
        map->ClearAction(5);
    }
}

TEST_F(InputActionMapTest, AndAndNotInputsGateABindingAndSlidersUseUnitMultipliers) {
    map->DefineAction(6, {-1}, false);
    map->AddBinding(6, Key(30), {Key(29)}, {Key(42)}, 0.5f);
    map->ResolveBindings();
    keyboard->values = {{30, 1.0f}};
    map->Update(0.016f);
    EXPECT_EQ(map->GetActionValue(6), 0.0f); // Ctrl not held
    keyboard->values = {{30, 1.0f}, {29, 1.0f}};
    map->Update(0.016f);
    EXPECT_EQ(map->GetActionValue(6), 0.5f);
    keyboard->values = {{30, 1.0f}, {29, 1.0f}, {42, 1.0f}};
    map->Update(0.016f);
    EXPECT_EQ(map->GetActionValue(6), 0.0f); // Shift held
    map->SetBinding(6, 1, 0, 0, nullptr, 31, true, 0.25f);
    keyboard->values = {{30, 1.0f}, {29, 1.0f}};
    map->Update(0.016f);
    EXPECT_TRUE(map->HasSliderBinding(6));
    EXPECT_EQ(map->GetActionValue(6), 1.0f);
}

TEST_F(InputActionMapTest, SticksAreSquareGatedThenCurved) {
    struct Case {
        float x, y, expected;
    };
    // A full diagonal reads about 1 on both axes; corners beyond the gate clamp; 0.5 alone is
    // curved to 0.125 and -0.75 to -0.5625. Below half travel the curve is a quarter: 0.3 alone
    // gives 0.075, and (-0.4, 0.2) gates to -0.4 sqrt(1.25) = -0.447214, curved to -0.111803.
    const float diagonal = 0.9998f;
    for (const Case& c : {Case{0.707f, 0.707f, diagonal}, Case{-0.9f, -0.9f, -1.0f}, Case{0.9f, 0.9f, 1.0f},
                          Case{0.5f, 0.0f, 0.125f}, Case{-0.75f, 0.0f, -0.5625f}, Case{0.3f, 0.0f, 0.075f},
                          Case{-0.4f, 0.2f, -0.111803f}}) {
        Bind(7, {Stick(60)});
        pad->values = {{60, c.x}, {61, c.y}};
        map->Update(0.016f);
        EXPECT_NEAR(map->GetActionValue(7), c.expected, 2e-3f) << c.x << ", " << c.y;
        map->ClearAction(7);
    }
    // A marked stick key is read as it is.
    Bind(7, {Stick(60)});
    pad->values = {{60, 0.707f}, {61, 0.707f}};
    pad->SetKeyMark(61, true);
    map->Update(0.016f);
    EXPECT_NEAR(map->GetActionValue(7), (0.707f - 0.5f) * 1.75f + 0.125f, 1e-4f);
}

TEST_F(InputActionMapTest, AKeyHeldWhileItsGroupBecomesActiveGivesNoPress) {
    map->DefineAction(10, {3}, false);
    map->AddBinding(10, Key(57), {}, {}, 1.0f);
    map->DefineAction(11, {4}, false);
    map->AddBinding(11, Key(57), {}, {}, 1.0f);
    map->ResolveBindings();
    map->SetLayerLevel(4, 2); // group 4 has the active level, group 3 none
    keyboard->values = {{57, 1.0f}};
    map->Update(0.016f);
    EXPECT_TRUE(map->IsActionDown(11));
    EXPECT_FALSE(map->IsActionActive(10));
    EXPECT_EQ(map->GetActionValue(10), 0.0f);
    map->SetLayerLevel(3, 2);
    EXPECT_TRUE(map->IsActionActive(10)); // enabled in the same call, held
    map->Update(0.016f);
    EXPECT_FALSE(map->IsActionDown(10));
    keyboard->values.clear();
    map->Update(0.016f);
    keyboard->values = {{57, 1.0f}};
    map->Update(0.016f);
    EXPECT_TRUE(map->IsActionDown(10));
    EXPECT_EQ(map->GetActiveLevel(), 2);
}

TEST_F(InputActionMapTest, PressStatesFollowTapsHoldsAndRepeatAtSixtyHertz) {
    map->DefineAction(20, {-1}, true);
    map->AddBinding(20, Key(57), {}, {}, 1.0f);
    map->ResolveBindings();
    const cInputPressState* press = map->GetPressState(20);
    ASSERT_NE(press, nullptr);
    const float dt = 1.0f / 60.0f;
    auto step = [&](bool down) {
        keyboard->values = down ? std::map<int32_t, float>{{57, 1.0f}} : std::map<int32_t, float>{};
        map->Update(dt);
    };
    // A tap: press, release 0.1 s later.
    step(true);
    for (int i = 0; i < 5; ++i)
        step(true);
    step(false);
    EXPECT_TRUE(press->fastRelease);
    EXPECT_TRUE(press->fastReleaseOnce);
    // A second tap within 0.25 s.
    step(false);
    step(true);
    EXPECT_TRUE(press->fastPress);
    step(false);
    EXPECT_TRUE(press->fastReleaseRepeat);
    EXPECT_FALSE(press->fastReleaseOnce);
    for (int i = 0; i < 30; ++i)
        step(false);
    // Held 1 s: one hold press when 0.25 s is reached, repeats after 0.5 s then every 0.1 s.
    int holdPresses = 0;
    std::vector<int> repeats;
    for (int frame = 0; frame < 60; ++frame) {
        step(true);
        holdPresses += press->holdPress;
        if (press->autoRepeat) repeats.push_back(frame);
    }
    EXPECT_EQ(holdPresses, 1);
    ASSERT_GE(repeats.size(), 3u);
    EXPECT_NEAR(repeats[0] * dt, 0.5f, 2 * dt);
    EXPECT_NEAR((repeats[1] - repeats[0]) * dt, 0.1f, 1.5f * dt);
}

TEST_F(InputActionMapTest, SimulatedPressesAndNumbersOutsideTheTable) {
    map->DefineAction(3, {-1}, true);
    map->InjectActionPress(3, 0.7f, cString("HOLDPRESS"));
    EXPECT_TRUE(map->IsActionDown(3));
    EXPECT_TRUE(map->GetPressState(3)->holdPress);
    map->ForceActionValue(3, 0.7f);
    EXPECT_TRUE(map->IsActionActive(3));
    EXPECT_FALSE(map->IsActionDown(3));
    map->ResetAction(3);
    EXPECT_FALSE(map->IsActionActive(3));

    // Numbers from scripts and data files: outside the table they read idle and change nothing.
    for (int32_t action : {-1, 297, 4096, 1 << 30}) {
        map->ForceActionValue(action, 1.0f);
        map->InjectActionPress(action, 1.0f, cString("fastRelease"));
        map->ResetAction(action);
        EXPECT_FALSE(map->IsActionDown(action));
        EXPECT_FALSE(map->IsActionActive(action));
        EXPECT_EQ(map->GetActionValue(action), 0.0f);
        EXPECT_FALSE(map->IsActionDefined(action));
    }
    EXPECT_FALSE(map->DefineAction(4096, {-1}, false));
    EXPECT_FALSE(map->DefineAction(-5, {-1}, false));
    EXPECT_LT(map->ActionCount(), 297);
    // Groups outside -1..255 are left out; -1 stays.
    ASSERT_TRUE(map->DefineAction(9, {-7, 100000, -1}, false));
    EXPECT_EQ(map->GetAction(9)->groups, std::vector<int32_t>{-1});
    map->SetLayerLevel(-2, 5);
    map->SetLayerLevel(1 << 20, 5);
    EXPECT_EQ(map->GetActiveLevel(), 1);
}

TEST_F(InputActionMapTest, BindingsResolveWhenTheirControllerIsAssigned) {
    manager->Unassign(pad);
    Bind(12, {Stick(0)});
    pad->values = {{0, 1.0f}};
    map->Update(0.016f); // the press assigns the controller and resolves in the same update
    EXPECT_TRUE(map->IsActionDown(12));
    cInputRef input;
    float mul = 0.0f;
    map->GetBinding(12, 5, input, mul);
    EXPECT_EQ(input.deviceType, -1);
    EXPECT_EQ(mul, 0.0f);
    EXPECT_TRUE(map->ActionsShareInput(12, 12));
}

// Steps of 0.1 s keep every sum clear of the 0.25 s and 0.5 s thresholds.
TEST_F(InputActionMapTest, PressWindowsCloseAtAQuarterSecondAndTheHoldFiresWhenItIsReached) {
    map->DefineAction(21, {-1}, true);
    map->AddBinding(21, Key(57), {}, {}, 1.0f);
    map->ResolveBindings();
    const cInputPressState* press = map->GetPressState(21);
    ASSERT_NE(press, nullptr);
    auto step = [&](bool down) {
        keyboard->values = down ? std::map<int32_t, float>{{57, 1.0f}} : std::map<int32_t, float>{};
        map->Update(0.1f);
    };
    // Held 0.6 s: held and holdPress come in the third update (0.3 s), not before.
    std::vector<bool> held, holdPress;
    for (int i = 0; i < 6; ++i) {
        step(true);
        held.push_back(press->held);
        holdPress.push_back(press->holdPress);
    }
    EXPECT_EQ(held, (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(holdPress, (std::vector<bool>{false, false, true, false, false, false}));
    // Released after 0.6 s: no tap.
    step(false);
    EXPECT_FALSE(press->fastRelease);
    // Pressed again 0.4 s after the release: not a fast press.
    for (int i = 0; i < 3; ++i)
        step(false);
    step(true);
    EXPECT_FALSE(press->fastPress);
    // Held 0.4 s (from the press update to the release update): no tap either.
    for (int i = 0; i < 3; ++i)
        step(true);
    step(false);
    EXPECT_FALSE(press->fastRelease);
    for (int i = 0; i < 5; ++i)
        step(false);

    // Tap (0.1 s), 0.1 s up, press, release 0.2 s later: the second release comes 0.3 s after
    // the first, so the series has ended and it is a tap of its own.
    step(true);
    step(false);
    EXPECT_TRUE(press->fastRelease);
    step(true);
    EXPECT_TRUE(press->fastPress);
    step(true);
    step(false);
    EXPECT_TRUE(press->fastRelease);
    EXPECT_FALSE(press->fastReleaseRepeat);
    EXPECT_TRUE(press->fastReleaseOnce);
}

TEST_F(InputActionMapTest, OnlyGroupsAtTheHighestLevelListen) {
    map->DefineAction(10, {3}, false);
    map->AddBinding(10, Key(57), {}, {}, 1.0f);
    map->DefineAction(11, {4}, false);
    map->AddBinding(11, Key(57), {}, {}, 1.0f);
    map->ResolveBindings();
    keyboard->values = {{57, 1.0f}};
    // Every level 0: the active level stays 1 and neither group listens.
    map->SetLayerLevel(3, 0);
    EXPECT_EQ(map->GetActiveLevel(), 1);
    map->Update(0.016f);
    EXPECT_FALSE(map->IsActionActive(10));
    // Levels 1 and 2: only the group at 2 listens.
    map->SetLayerLevel(3, 1);
    map->SetLayerLevel(4, 2);
    map->Update(0.016f);
    EXPECT_FALSE(map->IsActionActive(10));
    EXPECT_TRUE(map->IsActionActive(11));
    // Raising group 3 to 2 enables it with the key already held: active, but no new press, even
    // before the next update.
    map->SetLayerLevel(3, 2);
    EXPECT_TRUE(map->IsActionActive(10));
    EXPECT_FALSE(map->IsActionDown(10));
}

TEST_F(InputActionMapTest, AReleaseIsTheOneFrameInWhichAnActiveActionStops) {
    Bind(20, {Key(19)});
    Bind(21, {Stick(62)});
    const struct {
        float key, stick;
        bool keyReleased, stickReleased;
    } frames[] = {
        {0.0f, 0.0f, false, false},
        {1.0f, 0.8f, false, false},
        {1.0f, 0.8f, false, false},
        // Released this frame, and not again in the next.
        {0.0f, 0.8f, true, false},
        {0.0f, 0.8f, false, false},
        // A stick pushed the other way is not active (its value is below 0): a release.
        {0.0f, -0.8f, false, true},
        {0.0f, 0.0f, false, false},
    };
    for (const auto& f : frames) {
        keyboard->values = {{19, f.key}};
        pad->values = {{62, f.stick}};
        map->Update(0.016f);
        EXPECT_EQ(map->WasReleased(20), f.keyReleased) << f.key << " " << f.stick;
        EXPECT_EQ(InputWasActionReleased(21), f.stickReleased) << f.key << " " << f.stick;
    }
    EXPECT_FALSE(map->WasReleased(5000));
}
