// The computer plays party 1's slot 4 in the demo: the mission creates the high-level AI and
// enables the slot, the slot's player groups the north-western destroyer and places it with a
// coordinator, and its Capture coordinator asks for reinforcements, which the support manager buys
// from the slot's share and puts to sea at the party's harbour. The application runs demo01
// headless in this process with "fixfps" (one 50 ms world step a frame).
#include "ai/AiCoordinator.h"
#include "ai/AiGroup.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIPlayer.h"
#include "ai/coordinators/AiCoordinators.h"
#include "ai/strategy/AiUnitDesc.h"
#include "app/Game.h"
#include "world/entity/WorldOperator.h"

#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DemoHighLvlAITest : public cDemoGameFixture {
protected:
    // The support manager's first "request <id> queued" line after the line that starts so.
    static std::string QueuedAfter(const std::string& prefix) {
        bool seen = false;
        for (const std::string& line : cDebugLogCapture::Lines()) {
            if (!seen) {
                seen = line.rfind(prefix, 0) == 0;
                continue;
            }
            if (line.rfind("MSupportManager: request ", 0) == 0 && line.find(" queued") != std::string::npos)
                return line;
        }
        return {};
    }
};

} // namespace

TEST_F(DemoHighLvlAITest, SlotFourGroupsItsDestroyerAndAsksForReinforcementsToCapture) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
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

    // Capture asks for units against a point the party does not hold once its first delay (30 s
    // of its updates) is over.
    for (int32_t frame = 0; frame < 1600 && !cDebugLogCapture::HasPrefix("HighLvlAIPlayer 4: Capture requests");
         ++frame)
        Frame(50000);
    ASSERT_TRUE(cDebugLogCapture::HasPrefix("HighLvlAIPlayer 4: Capture requests"));

    // The purchase is booked at once (the slot's share of party 1's points pays for it) and the
    // new units put to sea within a few "SpawnAttemptDelay"s: slot 4's own, in one of its groups.
    const std::string queued = QueuedAfter("HighLvlAIPlayer 4: Capture requests");
    ASSERT_FALSE(queued.empty());
    const std::string spawned = queued.substr(0, queued.find(" queued")) + " spawned";
    for (int32_t frame = 0; frame < 600 && !log.Has(spawned); ++frame)
        Frame(50000);
    EXPECT_TRUE(log.Has(spawned));
    int32_t adopted = 0;
    for (SEntity* unit : g_World->worldObjects->TypeList(EntityType::kShip))
        if (unit != destroyer && HighLvlAI::GetUnitOwnerPlayer(unit) == 4 && unit->aiGroup &&
            unit->aiGroup->playerIndex == 4)
            ++adopted;
    EXPECT_GE(adopted, 1);

    // Against the island building's defenders: an amount below 0.5 asks for nothing, 0.5 asks.
    SEntity* building = FindEntity("cb_island");
    ASSERT_NE(building, nullptr);
    std::vector<AiUnitDesc> defenders;
    static_cast<CaptureCoordinator*>(player->capture)->CollectDefenders(building, defenders);
    ASSERT_FALSE(defenders.empty());
    const cVector3 at = building->GetWorldPosition();
    EXPECT_FALSE(player->defend->RequestUnits(&at, 0.49f, defenders, cString("[defend]1"), true));
    EXPECT_FALSE(cDebugLogCapture::HasPrefix("HighLvlAIPlayer 4: Defend requests"));
    EXPECT_TRUE(player->defend->RequestUnits(&at, 0.5f, defenders, cString("[defend]1"), true));
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("HighLvlAIPlayer 4: Defend requests"));
}
