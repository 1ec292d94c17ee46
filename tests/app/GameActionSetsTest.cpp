// The game's input action sets raise the input requesters they list: a set applied again as it
// was leaves the levels alone, so that a key pressed in that frame still reads as a new press,
// while a real change of the sets reads a key held across it as held.
#include "app/Game.h"

#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "support/InputDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GameActionSetsTest : public ::testing::Test {
protected:
    static constexpr int32_t kAction = 1;
    static constexpr int32_t kKey = 1;
    // The unit views' requester and one of a cross's.
    static constexpr int32_t kPlayRequester = 4;
    static constexpr int32_t kCrossRequester = 24;

    void SetUp() override {
        cDirectInputSystem::Init();
        cInputDeviceManager::Instance()->SetRequest(0, 1);
        input = GetInputManager();
        input->DefineAction(kAction, {kPlayRequester}, false);
        input->AddBinding(kAction, {0, 0, nullptr, kKey, false}, {}, {}, 1.0f);
        input->ResolveBindings();
    }
    void TearDown() override {
        game.reset();
        DestroySingletons();
    }
    // A frame in which the key goes down.
    void PressKey() {
        driver.HoldKey(kKey, false);
        input->Update(0.05f);
        driver.HoldKey(kKey, true);
        input->Update(0.05f);
    }

    cInputDriver driver;
    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
    cInputActionMap* input = nullptr;
};

} // namespace

TEST_F(GameActionSetsTest, ASetAppliedAgainUnchangedKeepsTheFramesNewPress) {
    game->SetActionSet(1, {kPlayRequester});
    ASSERT_EQ(input->GetLayerLevel(kPlayRequester), 1);
    PressKey();
    ASSERT_TRUE(input->IsActionDown(kAction));
    // A screen closing re-applies the unit's set and empties the cross's list it never had.
    game->SetActionSet(1, {kPlayRequester});
    game->SetActionSet(3, {});
    EXPECT_TRUE(input->IsActionDown(kAction)) << "the press of the frame was swallowed";
    EXPECT_EQ(input->GetLayerLevel(kPlayRequester), 1);
}

TEST_F(GameActionSetsTest, ARealChangeOfTheSetsReadsAHeldKeyAsHeld) {
    game->SetActionSet(1, {kPlayRequester});
    // A cross up: only its requester at the top level; the play key is off.
    game->SetActionSet(3, {kCrossRequester});
    EXPECT_EQ(input->GetLayerLevel(kCrossRequester), 3);
    EXPECT_EQ(input->GetActiveLevel(), 3);
    PressKey();
    EXPECT_FALSE(input->IsActionActive(kAction));
    // The cross goes while the key is held: the key is live again but no new press.
    game->SetActionSet(3, {});
    EXPECT_EQ(input->GetLayerLevel(kCrossRequester), 0);
    EXPECT_EQ(input->GetActiveLevel(), 1);
    EXPECT_TRUE(input->IsActionActive(kAction));
    EXPECT_FALSE(input->IsActionDown(kAction));
    // A requester listed in two sets ends at the higher one, and back at the lower one when the
    // higher set empties.
    game->SetActionSet(3, {kPlayRequester, kCrossRequester});
    EXPECT_EQ(input->GetLayerLevel(kPlayRequester), 3);
    game->SetActionSet(3, {});
    EXPECT_EQ(input->GetLayerLevel(kPlayRequester), 1);
    EXPECT_EQ(input->GetLayerLevel(kCrossRequester), 0);
}
