#include "world/update/PriorityList.h"
#include "world/update/PriorityListItem.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"
#include "core/helpers/CallCounter.h"
#include "core/thread/WorkerPool.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace {

// One operation a node ran: the pass (1 step, 2 callbacks, 3 late step, 4 post-step, 0 the
// interpolation), the node's list and number, and when it ran.
struct cTraceEvent {
    int32_t pass;
    int32_t list;
    int32_t node;
    uint64_t sequence;
};

class cTrace {
public:
    void Add(int32_t pass, int32_t list, int32_t node) {
        const uint64_t sequence = cCallCounter::NextSequence();
        std::lock_guard<std::mutex> guard(mutex);
        events.push_back({pass, list, node, sequence});
    }
    // The events by time, with the order inside each batch (whose jobs run in any order) made canonical.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> Canonical() {
        std::sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.sequence < b.sequence; });
        std::vector<std::tuple<int32_t, int32_t, int32_t>> out;
        for (const auto& e : events)
            out.emplace_back(e.pass == 4 ? 1 : e.pass, e.list, e.node);
        // Batches are runs of one pass and list; within them only the set of nodes matters.
        auto begin = out.begin();
        while (begin != out.end()) {
            auto end = std::find_if(begin, out.end(), [&](auto& t) {
                return std::get<0>(t) != std::get<0>(*begin) || std::get<1>(t) != std::get<1>(*begin);
            });
            std::sort(begin, end);
            begin = end;
        }
        return out;
    }

    std::mutex mutex;
    std::vector<cTraceEvent> events;
};

class cTraceNode;

class cTraceCallback : public cPriorityListItem {
public:
    cTraceCallback(cPriorityList* list, cTraceNode* node) : cPriorityListItem(list), node(node) {}
    void Update(float dt) override;
    cTraceNode* node;
};

class cTraceNode : public cPriorityList {
public:
    cTraceNode(SEntity* owner, int32_t list, int32_t number, cTrace* trace)
        : cPriorityList(owner, list), number(number), trace(trace) {
        CreateCallback<cTraceCallback>(this);
    }
    void Advance(float dt) override {
        if (dt == WorldClock::kStep) {
            ++steps;
            if (trace) trace->Add(1, ListNumber(), number);
        } else {
            interpolated = dt;
            if (trace) trace->Add(0, ListNumber(), number);
        }
    }
    void AfterAdvance() override {
        // The post-step follows the step of the same node.
        state = state * 3 + 1;
        if (trace) trace->Add(4, ListNumber(), number);
    }
    void AdvanceLate(float dt) override {
        state = state * 5 + 2;
        ++lateSteps;
        if (trace) trace->Add(3, ListNumber(), number);
    }

    int32_t number;
    cTrace* trace;
    int32_t steps = 0;
    int32_t callbacks = 0;
    int32_t lateSteps = 0;
    uint32_t state = 0;
    float interpolated = 0.0f;
};

void cTraceCallback::Update(float dt) {
    node->state = node->state * 7 + 3;
    ++node->callbacks;
    if (node->trace) node->trace->Add(2, node->ListNumber(), node->number);
}

// An entity with its update node.
class cTraceUnit : public SEntity {
public:
    cTraceUnit(int32_t list, int32_t number, cTrace* trace) : node(this, list, number, trace) {}
    cTraceNode node;
};

class WorldPassesTest : public testing::Test {
protected:
    void Build(const std::vector<int32_t>& lists, cTrace* trace) {
        for (size_t i = 0; i < lists.size(); ++i) {
            units.push_back(std::make_unique<cTraceUnit>(lists[i], static_cast<int32_t>(i), trace));
            units.back()->Activate();
        }
        AddPendingUpdateNodes();
    }
    void TearDown() override {
        GetWorldClock().multiThreaded = true;
        SetWorldJobPool(nullptr);
    }

    std::vector<std::unique_ptr<cTraceUnit>> units;
};

} // namespace

TEST_F(WorldPassesTest, ThePassesRunInOrderAndEachListAfterTheOneBefore) {
    cWorkerPool pool(4);
    SetWorldJobPool(&pool);
    cTrace trace;
    // Nodes of list 3 built first still run after those of list 0.
    Build({3, 3, 0, 0, 0, 3, 0}, &trace);
    RunStepPasses();
    const auto events = trace.Canonical();
    ASSERT_EQ(events.size(), 28u);
    auto key = [](auto& t) { return std::make_pair(std::get<0>(t), std::get<1>(t)); };
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_LE(key(events[i - 1]), key(events[i])) << "event " << i;
    // Every node's post-step follows its own step.
    std::map<int32_t, uint64_t> stepAt;
    for (const auto& e : trace.events) {
        if (e.pass == 1) stepAt[e.node] = e.sequence;
        if (e.pass == 4) {
            EXPECT_LT(stepAt.at(e.node), e.sequence);
        }
    }
}

TEST_F(WorldPassesTest, SingleThreadModeGivesTheSameTraceAsThePool) {
    cWorkerPool pool(4);
    SetWorldJobPool(&pool);
    std::vector<int32_t> lists;
    for (int32_t i = 0; i < 200; ++i)
        lists.push_back(i % 7 == 0 ? 3 : 0);
    cTrace pooled;
    Build(lists, &pooled);
    RunStepPasses();
    RunStepPasses();
    std::vector<uint32_t> pooledStates;
    for (auto& unit : units)
        pooledStates.push_back(unit->node.state);
    units.clear();

    GetWorldClock().multiThreaded = false;
    cTrace single;
    Build(lists, &single);
    RunStepPasses();
    RunStepPasses();
    std::vector<uint32_t> singleStates;
    for (auto& unit : units)
        singleStates.push_back(unit->node.state);
    EXPECT_EQ(pooled.Canonical(), single.Canonical());
    EXPECT_EQ(pooledStates, singleStates);
}

TEST_F(WorldPassesTest, ListsLongerThanOneBatchAreSteppedWhole) {
    const int32_t count = cWorkerPool::kMaxJobs + 2500;
    Build(std::vector<int32_t>(count, 0), nullptr);
    RunStepPasses();
    RunInterpolationPass(0.02f);
    for (auto& unit : units) {
        ASSERT_EQ(unit->node.steps, 1);
        ASSERT_EQ(unit->node.callbacks, 1);
        ASSERT_EQ(unit->node.lateSteps, 1);
        ASSERT_EQ(unit->node.interpolated, 0.02f);
    }
}

TEST_F(WorldPassesTest, FinishedOwnersAreSkippedAndUnactivatedOwnersOnlyInterpolate) {
    Build({0, 0, 0}, nullptr);
    units[1]->detached = true;
    units[2]->initialised = false;
    RunStepPasses();
    RunInterpolationPass(0.01f);
    EXPECT_EQ(units[0]->node.steps, 1);
    EXPECT_EQ(units[0]->node.interpolated, 0.01f);
    EXPECT_EQ(units[1]->node.steps + units[1]->node.lateSteps + units[1]->node.callbacks, 0);
    EXPECT_EQ(units[1]->node.interpolated, 0.0f);
    EXPECT_EQ(units[2]->node.steps + units[2]->node.lateSteps + units[2]->node.callbacks, 0);
    EXPECT_EQ(units[2]->node.interpolated, 0.01f);
}

TEST_F(WorldPassesTest, TheFirstPassLeavesTheOwnersMatricesCurrent) {
    Build({0}, nullptr);
    cMatrix4 local = cMatrix4::Identity();
    local.SetTranslation({3, 4, 5});
    units[0]->SetLocalMatrix(local);
    RunStepPasses();
    EXPECT_TRUE(units[0]->worldValid);
    EXPECT_TRUE(units[0]->inverseValid);
    EXPECT_EQ(units[0]->inverseWorldMatrix.Translation().z, -5.0f);
}
