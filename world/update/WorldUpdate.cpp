#include "world/update/WorldUpdate.h"

#include "core/thread/JobBatch.h"
#include "net/NetworkClient.h"
#include "physics/PhysicsScene.h"
#include "platform/cpu/TimeStampCounter.h"
#include "script/ScriptHost.h"
#include "world/GameWorld.h"
#include "world/NetEntityServices.h"
#include "world/SpatialGrid.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/DebrisManager.h"
#include "world/update/PriorityList.h"
#include "world/update/ReconStep.h"
#include "world/update/StepChunks.h"
#include "world/update/StepJobs.h"
#include "world/update/StepPublisher.h"
#include "world/update/StepTicker.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr float kStep = WorldClock::kStep;

cWorkerPool* jobPool = nullptr;

cWorkerPool& JobPool() {
    return jobPool ? *jobPool : *GetJobBatch();
}

// Runs the nodes of one chunk through one pass and notes in each node what its run took, for the
// cut of the same pass in the next step. The note goes into the node, whose memory the pass has
// just touched on this core anyway.
class cChunkJob : public cJob {
public:
    void Run(uintptr_t argument) override {
        const auto* chunk = reinterpret_cast<const cStepChunk*>(argument);
        uint64_t start = platform::ReadTimeStampCounter();
        for (const cStepItem* item = chunk->begin; item != chunk->end; ++item) {
            pass->Run(reinterpret_cast<uintptr_t>(item->node));
            const uint64_t now = platform::ReadTimeStampCounter();
            // A node never counts as unmeasured once it ran, and a run longer than the counter
            // holds is just very expensive.
            item->node->passCosts[slot] = static_cast<uint32_t>(std::clamp<uint64_t>(now - start, 1, UINT32_MAX));
            start = now;
        }
    }

    cJob* pass = nullptr;
    int32_t slot = 0;
};

// The nodes and chunks of the list being run, kept from step to step so that a step allocates
// nothing once the lists have stopped growing. Main thread only.
struct cPassWork {
    std::vector<cStepItem> items;
    std::vector<cStepChunk> chunks;
    std::vector<cPriorityList*> mainThreadNodes;
    cChunkJob job;
};

cPassWork& PassWork() {
    static cPassWork work;
    return work;
}

constexpr int32_t kLatePassSlot = 2;

// The nodes of a list that step late on the main thread, after the list's batch.
void RunOnMainThread(cJob& job, const std::vector<cPriorityList*>& nodes) {
    for (cPriorityList* node : nodes)
        job.Run(reinterpret_cast<uintptr_t>(node));
}

// Brings every cached world matrix of the world, and its inverse, up to date before a batch
// spreads over the workers. The jobs read other entities' matrices, and a stale one would be
// recomputed by whichever job reads it first: two workers writing it at once, or one beside
// another reading it, tear the matrix. Made here on the main thread, each is only read in the
// batch, except by the job of the unit that moves it. A matrix depends only on the local matrices
// above it, so computing it early gives the same values as computing it when first read.
void MakeWorldMatricesCurrent(WorldOperator* world) {
    if (!world) return;
    for (SEntity* entity = world->FirstEntity(); entity; entity = entity->nextInWorld) {
        entity->UpdateWorldMatrix();
        entity->GetInverseWorldMatrix();
    }
}

// Hands each list's selected nodes to the pool in chunks cut by their measured cost, one batch per
// list, and waits for each batch; the lists and passes keep their order because units read in one
// pass what others wrote in the pass before. A list whose work fits one chunk runs on the calling
// thread alone, without waking anyone; it still runs as a batch, so that code which defers work
// while a batch runs (script calls, deletions) defers it here too.
void RunPass(cJob& job, int32_t slot, bool activatedOnly) {
    cWorkerPool& pool = JobPool();
    const bool multiThreaded = GetWorldClock().multiThreaded;
    const int32_t participants = multiThreaded ? pool.WorkerCount() + 1 : 1;
    cPassWork& work = PassWork();
    work.job.pass = &job;
    work.job.slot = slot;
    for (int32_t i = 0; i < cPriorityList::kListCount; ++i) {
        const cUpdateList& list = GetWorldUpdateList(i);
        work.items.clear();
        work.mainThreadNodes.clear();
        WorldOperator* world = nullptr;
        for (cPriorityList* node = list.First(); node; node = list.Next(node)) {
            const SEntity* owner = node->Owner();
            if (!owner || owner->detached || (activatedOnly && !owner->initialised)) continue;
            if (!world) world = owner->world;
            if (slot == kLatePassSlot && node->lateStepOnMainThread)
                work.mainThreadNodes.push_back(node);
            else
                work.items.push_back({node, node->passCosts[slot]});
        }
        if (work.items.empty()) {
            RunOnMainThread(job, work.mainThreadNodes);
            continue;
        }
        CutStepChunks(work.items, participants, work.chunks);
        const bool spread = multiThreaded && work.chunks.size() > 1;
        if (spread) MakeWorldMatricesCurrent(world);
        // Published whether the batch spreads or not, so that one worker and eight read the same.
        PublishStepValues();
        {
            cStepBatchScope batch;
            // The pool takes its table from the top down: the first chunk goes in last.
            int32_t pushed = 0;
            for (auto chunk = work.chunks.rbegin(); chunk != work.chunks.rend(); ++chunk) {
                pool.Push(&work.job, reinterpret_cast<uintptr_t>(&*chunk));
                if (++pushed == cWorkerPool::kMaxJobs) {
                    pool.Run(spread);
                    pushed = 0;
                }
            }
            if (pushed > 0) pool.Run(spread);
        }
        // The batch's requests are carried out before anything else reads the records.
        PublishStepValues();
        RunOnMainThread(job, work.mainThreadNodes);
    }
}

constexpr int32_t kClientInGameStage = 8;

// Whether the world may advance: a game whose local player has started the scene (its session
// counter is positive) and, on a client, a connection that has reached the game.
bool MayUpdate() {
    if (!g_World) return false;
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    if (!local || local->count <= 0) return false;
    if (g_World->session.Mode() != MMultiPlayer::kModeClient) return true;
    // The client's link reaches its in-game stage when the host's start message has arrived.
    const MNetworkJoinClient* link = g_World->session.ClientTransport();
    return link && link->state >= kClientInGameStage;
}

WorldOperator* World() {
    return g_World ? g_World->worldObjects.get() : nullptr;
}

void RunScriptCalls() {
    cGameFlow* flow = GetGameFlow();
    if (MScriptHost* host = flow ? flow->ScriptHost() : nullptr) host->RunQueuedCalls();
}

// The session block, run while the world runs: the session's update, network creations, new
// update nodes joining their lists, the initialisation of new entities and the session's step.
void RunSessionBlock(float dt, bool sendStep) {
    const WorldOperator* world = World();
    if (!world || !world->running) return;
    g_World->session.Update(dt);
    if (cNetEntityServices* net = cNetEntityServices::Current()) net->CreatePendingEntities();
    AddPendingUpdateNodes();
    SEntity::InitAll(false);
    g_World->session.Step(dt, sendStep);
}

void DeleteCountedDown() {
    if (WorldOperator* world = World()) world->DeleteCountedDown();
}

void RunStep() {
    WorldClock& clock = GetWorldClock();
    clock.worldTime += kStep;
    ++clock.stepCounter;
    clock.previousStateBufferIndex = clock.stateBufferIndex;
    clock.stateBufferIndex = static_cast<int16_t>(1 - clock.stateBufferIndex);

    cReconStep::Tick(kStep);
    RunStepPasses();
    if (g_World->physicsScene) g_World->physicsScene->Simulate(kStep);
    if (g_World->timedEntities) g_World->timedEntities->StepBuoyancy(kStep);
    GetSpatialGrid()->Update();
    RunStepTickers(kStep);
    SEntity::ProcessHits();
    RunScriptCalls();
    SGameEntity::UpdateThinkers(kStep);
    RunSessionBlock(kStep, true);
    SEntity::ProcessHits();
    SEntity::ProcessKillsAndRemovals();
    DeleteCountedDown();
}

} // namespace

void UpdateWorld(float dt) {
    WorldClock& clock = GetWorldClock();
    if (!MayUpdate()) {
        clock.accumulator = 0.0f;
        clock.worldTime = 0.0f;
        clock.totalTime = 0.0f;
        return;
    }
    // An infinite frame time would never be used up and a NaN would poison the clock for good.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    clock.worldTime -= clock.accumulator;
    clock.accumulator += dt;
    clock.totalTime += dt;
    while (clock.accumulator >= kStep) {
        RunStep();
        clock.accumulator -= kStep;
    }
    clock.worldTime += clock.accumulator;
    if (dt > 0.0f && clock.accumulator > 0.0f) RunInterpolationPass(clock.accumulator);
}

void InitNewEntities(bool settleOnly) {
    const float dt = settleOnly ? 0.0f : kStep;
    RunScriptCalls();
    if (!settleOnly) SGameEntity::UpdateThinkers(kStep);
    RunSessionBlock(dt, !settleOnly);
    if (!settleOnly) {
        SEntity::ProcessHits();
        SEntity::ProcessKillsAndRemovals();
        DeleteCountedDown();
    }
}

void RunStepPasses() {
    RunPass(*cStepJob::GetOrCreate(), 0, true);
    RunPass(*cCallbackJob::GetOrCreate(), 1, true);
    RunPass(*cLateStepJob::GetOrCreate(), 2, true);
}

void RunInterpolationPass(float remainder) {
    cInterpolateJob* job = cInterpolateJob::GetOrCreate();
    job->remainder = remainder;
    RunPass(*job, 3, false);
}

void SetWorldJobPool(cWorkerPool* pool) {
    jobPool = pool;
}
