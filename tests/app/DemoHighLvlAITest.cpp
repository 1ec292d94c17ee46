// The computer plays party 1's slot 4 in the demo: the mission creates the high-level AI and
// enables the slot, the slot's player groups the north-western destroyer and places it with a
// coordinator, and its Capture coordinator asks for reinforcements. The application runs demo01 headless in this
// process with "fixfps" (one 50 ms world step a frame).
#include "ai/AiCoordinator.h"
#include "ai/AiGroup.h"
#include "ai/HighLvlAIPlayer.h"
#include "ai/strategy/AiUnitDesc.h"
#include "app/Game.h"

#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DemoHighLvlAITest : public cDemoGameFixture {};

} // namespace

TEST_F(DemoHighLvlAITest, SlotFourGroupsItsDestroyerAndAsksForReinforcementsToCapture) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    EXPECT_TRUE(log.Has("HighLvlAI: slot 4 enabled"));
    // The slot's first strategic step comes 3 to 5 s into the mission.
    HighLvlAIPlayer* player = nullptr;
    for (int32_t frame = 0; frame < 200 && !player; ++frame) {
        Frame(50000);
        player = HighLvlAIPlayer::Player(4);
    }
    ASSERT_NE(player, nullptr);
    SEntity* destroyer = FindEntity("ai_destroyer");
    ASSERT_NE(destroyer, nullptr);
    ASSERT_NE(destroyer->aiGroup, nullptr);
    EXPECT_EQ(destroyer->aiGroup->party, 1);
    EXPECT_EQ(destroyer->aiGroup->playerIndex, 4);
    EXPECT_NE(destroyer->aiGroup->coordinator, nullptr);

    // Against the escort, with the party's harbour to ask at: below an amount of 0.5 nothing.
    SEntity* escort = FindEntity("escort");
    ASSERT_NE(escort, nullptr);
    const std::vector<AiUnitDesc> targets{MakeAiUnitDesc(escort, 1)};
    const cVector3 at = escort->GetWorldPosition();
    EXPECT_FALSE(player->defend->RequestUnits(&at, 0.45f, targets, cString("[defend]1"), true));
    EXPECT_FALSE(cDebugLogCapture::HasPrefix("HighLvlAIPlayer 4: Defend requests"));

    // Capture asks for units against a point the party does not hold once its first delay (30 s
    // of its updates) is over.
    for (int32_t frame = 0; frame < 1600 && !cDebugLogCapture::HasPrefix("HighLvlAIPlayer 4: Capture requests");
         ++frame)
        Frame(50000);
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("HighLvlAIPlayer 4: Capture requests"));
}
