// The island-capture soak: demo01 in this process with the computer on both sides (slots 0 and 4
// lead their parties, game mode 0, the island's command building the point to take), a fresh
// high-level AI object in place of the mission's, and 12,000 world steps of 50 ms: nothing
// breaks, both parties keep AI groups, both leaders' coordinators buy reinforcements (party 1 at
// its harbour, party 0 at the western spawn point), and the heap holds no more at the end than 1.5
// times what it held after the first minute.
//
// As the demo stands party 0 could buy nothing: the western spawn point serves the island's
// neutral building, and a slot's share of the points is half the total over its side's players
// (2,400 / 2 / 6 = 200 for party 0's six), below the cheapest ship a base offers (the destroyer,
// 450), so the composer, which never spends beyond the share, picks none. The fixture gives the
// point to party 0 and raises the total so that each of its players can afford one destroyer.
#include "ai/AiGroup.h"
#include "ai/HighLvlAI.h"
#include "ai/SupportManager.h"
#include "core/thread/WorkerPool.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"

#include "support/DemoGameFixture.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <malloc.h>

// The sanitizer's count of live heap bytes, where the test program has one.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

size_t LiveHeapBytes() {
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

class DemoIslandCaptureSoakTest : public cDemoGameFixture {
protected:
    // The computer plays the slot and leads its side.
    static void LeadWithTheComputer(int32_t slot, int32_t party) {
        PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
        record->used = true;
        record->computer = true;
        record->computerOn = true;
        record->aiLeader = true;
        record->party = party;
    }
    // demo01 with the computer leading both sides and a fresh high-level AI object.
    void StartSoakScene() {
        ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
        // Nobody steers the escort: both sides are the computer's.
        SailEscortOnItsLoop();
        g_World->SetGameMode(0, true);
        LeadWithTheComputer(0, 0);
        LeadWithTheComputer(4, 1);
        auto* west = dynamic_cast<SpawnPoint*>(FindEntity("spawn_west"));
        ASSERT_NE(west, nullptr);
        west->SetCommandBuilding(nullptr);
        west->party = 0;
        // 5,400 / 2 / 6 = 450 a player of party 0.
        MSupportManager::SetSupportPointTotal(5400.0f);
        if (HighLvlAI::instance) HighLvlAI::instance->Remove(0);
        Frame(50000);
        ASSERT_NE(CreateHighLvlAI(), nullptr);
    }
    void TearDown() override {
        MSupportManager::SetSupportPointTotal(savedTotal);
        cDemoGameFixture::TearDown();
    }
    static bool HasGroup(int32_t party) {
        const auto& groups = AiGroup::OfParty(party);
        return std::any_of(groups.begin(), groups.end(), [](const AiGroup* g) { return !g->IsEmpty(); });
    }

    float savedTotal = MSupportManager::GetSupportPointTotal();
};

} // namespace

TEST_F(DemoIslandCaptureSoakTest, BothSidesPlayTwelveThousandStepsAndBuyReinforcementsOnALevelHeap) {
    ASSERT_NO_FATAL_FAILURE(StartSoakScene());

    // A bought or queued reinforcement of each leading slot, seen on the way.
    std::array<bool, 2> bought{};
    size_t firstMinute = 0;
    for (int32_t step = 1; step <= 12000; ++step) {
        Frame(50000);
        if (step == 1200) firstMinute = LiveHeapBytes();
        if (step % 20 != 0) continue;
        if (const MSupportManager* support = MSupportManager::Instance())
            for (const auto& request : support->Queue())
                if (request->Player() == 0 || request->Player() == 4) bought[request->Player() == 4] = true;
        for (SEntity* unit : g_World->worldObjects->TypeList(EntityType::kVehicle)) {
            const MNetEntity* net = unit->GetNetEntity();
            const int32_t owner = HighLvlAI::GetUnitOwnerPlayer(unit);
            if (net && net->supportMarker != 0 && (owner == 0 || owner == 4)) bought[owner == 4] = true;
        }
    }
    EXPECT_TRUE(HasGroup(0));
    EXPECT_TRUE(HasGroup(1));
    EXPECT_TRUE(bought[0]) << "party 0's leader bought nothing";
    EXPECT_TRUE(bought[1]) << "party 1's leader bought nothing";
    ASSERT_GT(firstMinute, 0u);
    EXPECT_LT(static_cast<double>(LiveHeapBytes()), 1.5 * static_cast<double>(firstMinute));
}

// The same scene for a minute of play with the world's passes spread over eight workers while the
// high-level AI steps (on the main thread, after its list's batch) and scripts and coordinators
// change its groups: meant above all for the ThreadSanitizer build (docs/testing.md), where any unguarded
// touch of the AI's or the session's structures from a worker shows as a race.
TEST_F(DemoIslandCaptureSoakTest, TheWorldStepsOnEightWorkersWhileTheAIPlaysBothSides) {
    ASSERT_NO_FATAL_FAILURE(StartSoakScene());
    cWorkerPool pool(8);
    struct cPoolGuard {
        explicit cPoolGuard(cWorkerPool* pool) : wasMultiThreaded(GetWorldClock().multiThreaded) {
            SetWorldJobPool(pool);
            GetWorldClock().multiThreaded = true;
        }
        ~cPoolGuard() {
            SetWorldJobPool(nullptr);
            GetWorldClock().multiThreaded = wasMultiThreaded;
        }
        bool wasMultiThreaded;
    } guard(&pool);
    for (int32_t step = 0; step < 1200; ++step)
        Frame(50000);
    EXPECT_TRUE(HasGroup(0));
    EXPECT_TRUE(HasGroup(1));
}
