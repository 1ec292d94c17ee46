#include "core/helpers/CallCounter.h"
#include "core/thread/WorkerPool.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/PriorityList.h"
#include "world/update/PriorityListItem.h"
#include "world/update/StepChunks.h"
#include "world/update/StepJobs.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"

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

namespace {

uint32_t Spin(int32_t rounds, uint32_t x) {
    for (int32_t i = 0; i < rounds; ++i)
        x = x * 1664525u + 1013904223u;
    return x;
}

// A node that reads in each pass what other nodes wrote in the pass before, as units read their
// targets and leaders, and costs a chosen amount of work. Within a pass it reads only fields that
// the pass does not write, so any result that differs between runs shows a pass started before the
// one it reads had finished everywhere.
class cMeshNode : public cPriorityList {
public:
    cMeshNode(SEntity* owner, int32_t list, int32_t rounds) : cPriorityList(owner, list), rounds(rounds) {}
    // The node's sources: in the first pass the late value of one (and a node of list 3 the step
    // of its leader in list 0), in the second the step of another, in the third the callback value
    // of a third.
    void Advance(float dt) override {
        if (dt != WorldClock::kStep) return;
        step = Spin(rounds, late * 31 + sources[0]->late + (leader ? leader->step : 0));
    }
    void AdvanceLate(float dt) override { late = Spin(rounds, callback * 17 + sources[2]->callback); }

    cMeshNode* sources[3] = {};
    cMeshNode* leader = nullptr;
    int32_t rounds;
    uint32_t step = 0;
    uint32_t callback = 0;
    uint32_t late = 0;
    bool ranInBatch = true;
};

class cMeshCallback : public cPriorityListItem {
public:
    cMeshCallback(cPriorityList* list, cWorkerPool* pool)
        : cPriorityListItem(list), node(static_cast<cMeshNode*>(list)), pool(pool) {}
    void Update(float dt) override {
        node->callback = Spin(node->rounds, node->step * 7 + node->sources[1]->step);
        if (pool && !pool->IsBatchRunning()) node->ranInBatch = false;
    }
    cMeshNode* node;
    cWorkerPool* pool;
};

class cMeshUnit : public SEntity {
public:
    cMeshUnit(int32_t list, int32_t rounds, cWorkerPool* pool) : node(this, list, rounds) {
        node.CreateCallback<cMeshCallback>(pool);
        Activate();
    }
    cMeshNode node;
};

// Nodes of lists 0 and 3, a few of them hundreds of times dearer than the rest, each reading three
// others (list 3 reads list 0 within a pass as squadrons read their planes); their values after
// five steps.
std::vector<uint32_t> MeshValues(cWorkerPool* pool, bool serialLoop) {
    constexpr int32_t kNodes = 240;
    std::vector<std::unique_ptr<cMeshUnit>> units;
    for (int32_t i = 0; i < kNodes; ++i)
        units.push_back(std::make_unique<cMeshUnit>(i % 6 == 5 ? 3 : 0, i % 11 == 0 ? 40000 : 100, pool));
    for (int32_t i = 0; i < kNodes; ++i)
        for (int32_t k = 0; k < 3; ++k)
            units[i]->node.sources[k] = &units[(i * 7 + 13 * k + 1) % kNodes]->node;
    for (int32_t i = 5; i < kNodes; i += 6)
        units[i]->node.leader = &units[i - 1]->node;
    AddPendingUpdateNodes();
    for (int32_t step = 0; step < 5; ++step) {
        if (!serialLoop) {
            RunStepPasses();
            continue;
        }
        cJob* jobs[] = {cStepJob::GetOrCreate(), cCallbackJob::GetOrCreate(), cLateStepJob::GetOrCreate()};
        for (cJob* job : jobs)
            for (int32_t list = 0; list < cPriorityList::kListCount; ++list)
                for (cPriorityList* node = GetWorldUpdateList(list).First(); node;
                     node = GetWorldUpdateList(list).Next(node))
                    job->Run(reinterpret_cast<uintptr_t>(node));
    }
    std::vector<uint32_t> values;
    for (auto& unit : units) {
        values.insert(values.end(), {unit->node.step, unit->node.callback, unit->node.late});
        EXPECT_TRUE(unit->node.ranInBatch);
        if (!serialLoop) {
            // Every pass measured every node.
            EXPECT_GT(unit->node.passCosts[0], 0u);
            EXPECT_GT(unit->node.passCosts[1], 0u);
            EXPECT_GT(unit->node.passCosts[2], 0u);
        }
    }
    return values;
}

} // namespace

TEST_F(WorldPassesTest, PooledStepsGiveTheSerialLoopsResults) {
    const std::vector<uint32_t> serial = MeshValues(nullptr, true);
    cWorkerPool pool(8);
    SetWorldJobPool(&pool);
    // Chunks are cut by the costs measured in the step before: five steps see several cuts.
    EXPECT_EQ(MeshValues(&pool, false), serial);
    GetWorldClock().multiThreaded = false;
    EXPECT_EQ(MeshValues(&pool, false), serial);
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

namespace {

// A unit of list 0 that moves 1 m along x in each first pass; its part hangs below it, 2 m up.
class cMovingUnit : public SEntity {
public:
    class cNode : public cPriorityList {
    public:
        explicit cNode(cMovingUnit* unit) : cPriorityList(unit, 0), unit(unit) {}
        void Advance(float dt) override {
            if (dt != WorldClock::kStep) return;
            cMatrix4 local = unit->localMatrix;
            local.SetTranslation(local.Translation() + cVector3{1.0f, 0.0f, 0.0f});
            unit->SetLocalMatrix(local);
        }
        cMovingUnit* unit;
    };
    cNode node{this};
};

// A unit of list 1 that notes, without touching them, the part's cached matrices as its first and
// third passes find them.
class cPartReader : public SEntity {
public:
    class cNode : public cPriorityList {
    public:
        explicit cNode(cPartReader* reader) : cPriorityList(reader, 1), reader(reader) {}
        void Advance(float dt) override { reader->Note(); }
        void AdvanceLate(float dt) override { reader->Note(); }
        cPartReader* reader;
    };
    void Note() {
        ++notes;
        if (part->worldValid && part->inverseValid) ++current;
        seenX = part->worldMatrix.Translation().x;
        seenInverseX = part->inverseWorldMatrix.Translation().x;
    }
    SEntity* part = nullptr;
    int32_t notes = 0;
    int32_t current = 0;
    float seenX = 0.0f;
    float seenInverseX = 0.0f;
    cNode node{this};
};

} // namespace

// A unit's job moves its own subtree; the units of the next list then read the moved part's
// matrices. Were they left stale, each reader would recompute them at once on its own worker; the
// pass brings them up to date before the batch, so every reader finds them current.
TEST_F(WorldPassesTest, APooledBatchFindsOtherUnitsMatricesCurrent) {
    cWorkerPool pool(8);
    SetWorldJobPool(&pool);
    GetWorldClock().multiThreaded = true;
    WorldOperator world;
    auto* mover = new cMovingUnit;
    mover->AddToScene(nullptr, &world, cMatrix4::Identity());
    mover->Activate();
    auto* part = new SEntity;
    cMatrix4 raised = cMatrix4::Identity();
    raised.SetTranslation({0.0f, 2.0f, 0.0f});
    part->AddToScene(mover, &world, raised);
    part->Activate();
    std::vector<cPartReader*> readers;
    for (int32_t i = 0; i < 16; ++i) {
        auto* reader = new cPartReader;
        reader->part = part;
        reader->AddToScene(nullptr, &world, cMatrix4::Identity());
        reader->Activate();
        readers.push_back(reader);
    }
    AddPendingUpdateNodes();
    for (int32_t step = 1; step <= 2; ++step) {
        // Each reader costs a grain in both passes it reads in, so that each batch spreads.
        for (cPartReader* reader : readers)
            reader->node.passCosts[0] = reader->node.passCosts[2] = kStepGrain;
        RunStepPasses();
        for (cPartReader* reader : readers) {
            EXPECT_EQ(reader->notes, 2 * step);
            EXPECT_EQ(reader->current, 2 * step);
            // The mover stands at x = step, its part with it; the inverse takes x back to 0.
            EXPECT_EQ(reader->seenX, static_cast<float>(step));
            EXPECT_EQ(reader->seenInverseX, -static_cast<float>(step));
        }
    }
}
