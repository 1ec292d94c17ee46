#include "world/update/WorldUpdate.h"

#include "core/thread/JobBatch.h"
#include "physics/PhysicsScene.h"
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
#include "world/update/StepJobs.h"
#include "world/update/StepTicker.h"
#include "world/update/WorldClock.h"

#include <cmath>

namespace {

constexpr float kStep = WorldClock::kStep;

cWorkerPool* jobPool = nullptr;

cWorkerPool& JobPool() {
    return jobPool ? *jobPool : *GetJobBatch();
}

// Hands one job per selected node of each list to the pool, one batch per list (several when a
// list holds more nodes than a batch takes), and waits for each batch.
void RunPass(cJob& job, bool activatedOnly) {
    cWorkerPool& pool = JobPool();
    const bool multiThreaded = GetWorldClock().multiThreaded;
    for (int32_t i = 0; i < cPriorityList::kListCount; ++i) {
        const cUpdateList& list = GetWorldUpdateList(i);
        int32_t pushed = 0;
        for (cPriorityList* node = list.First(); node; node = list.Next(node)) {
            const SEntity* owner = node->Owner();
            if (!owner || owner->detached || (activatedOnly && !owner->initialised)) continue;
            pool.Push(&job, reinterpret_cast<uintptr_t>(node));
            if (++pushed == cWorkerPool::kMaxJobs) {
                pool.Run(multiThreaded);
                pushed = 0;
            }
        }
        if (pushed > 0) pool.Run(multiThreaded);
    }
}

constexpr int32_t kClientInGameStage = 8;

// Whether the world may advance: a game whose local player has started the scene (its session
// counter is positive) and, on a client, a connection that has reached the game.
bool MayUpdate() {
    if (!g_World) return false;
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    if (!local || local->count <= 0) return false;
    return g_World->session.Mode() != MMultiPlayer::kModeClient || g_World->session.clientStage >= kClientInGameStage;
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
    RunPass(*cStepJob::GetOrCreate(), true);
    RunPass(*cCallbackJob::GetOrCreate(), true);
    RunPass(*cLateStepJob::GetOrCreate(), true);
}

void RunInterpolationPass(float remainder) {
    cInterpolateJob* job = cInterpolateJob::GetOrCreate();
    job->remainder = remainder;
    RunPass(*job, false);
}

void SetWorldJobPool(cWorkerPool* pool) {
    jobPool = pool;
}
