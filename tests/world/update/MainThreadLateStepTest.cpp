// A node whose late step writes main-thread structures steps late on the main thread, after the
// pooled late steps of its own list and before those of the next list, once per step; the
// strategic AI's node is such a node.
#include "ai/HighLvlAI.h"
#include "core/thread/WorkerPool.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/PriorityList.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::atomic<int32_t> sequence{0};

class cLateNode : public cPriorityList {
public:
    cLateNode(SEntity* owner, int32_t list, bool onMain) : cPriorityList(owner, list) { lateStepOnMainThread = onMain; }
    void AdvanceLate(float) override {
        // Long enough that the pool spreads the list over its workers.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        at = sequence++;
        thread = std::this_thread::get_id();
        ++runs;
    }

    int32_t at = -1;
    int32_t runs = 0;
    std::thread::id thread;
};

class cLateUnit : public SEntity {
public:
    cLateUnit(int32_t list, bool onMain) : node(this, list, onMain) { Activate(); }
    cLateNode node;
};

} // namespace

TEST(MainThreadLateStepTest, TheMarkedNodeStepsOnTheMainThreadAfterItsListsBatch) {
    cWorkerPool pool(8);
    SetWorldJobPool(&pool);
    GetWorldClock().multiThreaded = true;
    std::vector<std::unique_ptr<cLateUnit>> units;
    for (int32_t i = 0; i < 40; ++i)
        units.push_back(std::make_unique<cLateUnit>(i < 20 ? 0 : 1, false));
    units.insert(units.begin() + 5, std::make_unique<cLateUnit>(0, true));
    cLateUnit& marked = *units[5];
    AddPendingUpdateNodes();
    for (int32_t step = 0; step < 3; ++step) {
        sequence = 0;
        RunStepPasses();
        EXPECT_EQ(marked.node.thread, std::this_thread::get_id()) << step;
        bool otherThread = false;
        for (const auto& unit : units) {
            if (unit.get() == &marked) continue;
            if (unit->node.ListNumber() == 0)
                EXPECT_LT(unit->node.at, marked.node.at) << "list 0's batch first";
            else
                EXPECT_GT(unit->node.at, marked.node.at) << "list 1 after";
            otherThread = otherThread || unit->node.thread != std::this_thread::get_id();
        }
        EXPECT_TRUE(otherThread) << "the rest went to the workers";
    }
    EXPECT_EQ(marked.node.runs, 3);
    SetWorldJobPool(nullptr);

    GameWorld world;
    world.worldObjects = std::make_unique<WorldOperator>();
    HighLvlAI ai;
    EXPECT_TRUE(ai.GetUpdateCallback()->lateStepOnMainThread);
    EXPECT_EQ(ai.GetUpdateCallback()->ListNumber(), 0);
}
