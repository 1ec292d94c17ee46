#include "physics/PhysicsScene.h"

#include "physics/Profiler.h"
#include "physics/dynamics/TaskScheduler.h"

namespace Dyn {

namespace {

// A remainder at most this long is not simulated.
constexpr float kSmallestStep = 0.00005f;
constexpr int32_t kInitialSleepCounter = 20;

} // namespace

void Scene::LCPSolverTask::Run() {
    // The per-group solver comes with the contact groups; until then no group is ever formed.
}

void Scene::LCPSolver2Task::Run() {
    // As LCPSolverTask::Run.
}

Scene::Scene(const SceneDesc& desc, TaskScheduler& scheduler) : settings(desc), scheduler(scheduler) {
    // With no thread the caller runs the one task itself, which keeps the split well defined.
    const uint32_t taskCount = scheduler.GetThreadCount() > 0 ? scheduler.GetThreadCount() : 1;
    solverTasks.Resize(taskCount);
    solver2Tasks.Resize(taskCount);
    ranges.Resize(taskCount);
    for (uint32_t i = 0; i < taskCount; ++i) {
        solverTasks[i].scene = this;
        solver2Tasks[i].scene = this;
        solverTaskPointers.PushBack(&solverTasks[i]);
        solver2TaskPointers.PushBack(&solver2Tasks[i]);
    }
    staticMotion = motions.Alloc();
}

Scene::~Scene() {
    RemoveAllBodies();
}

void Scene::SetSolverSetting(int32_t number, float value) {
    float* fields[] = {&settings.solverSetting1, &settings.solverSetting2, &settings.solverSetting3,
                       &settings.solverSetting4, &settings.solverSetting5};
    if (number >= 1 && number <= 5) *fields[number - 1] = value;
}

float Scene::GetSolverSetting(int32_t number) const {
    const float fields[] = {settings.solverSetting1, settings.solverSetting2, settings.solverSetting3,
                            settings.solverSetting4, settings.solverSetting5};
    return number >= 1 && number <= 5 ? fields[number - 1] : 0.0f;
}

void Scene::Simulate(float dt) {
    if (Profiler* profiler = Profiler::Active()) profiler->Reset();
    ProfileScope section(1, "Simulate");
    ++simulateCount;
    FlushRemovedBodies();
    Body::StorePreviousTransforms(dynamicBodies.First(), dynamicBodies.End());
    accumulator += dt;
    int32_t budget = settings.maxStepsPerCall;
    bool budgetSpent = false;
    while (accumulator > settings.step) {
        // A budget below 1 runs nothing (and a step of 0 cannot loop for ever).
        if (budget <= 0) {
            budgetSpent = true;
            break;
        }
        Step(settings.step);
        --budget;
        accumulator -= settings.step;
    }
    if (!budgetSpent && budget > 0 && accumulator > kSmallestStep) Step(accumulator);
    // Time beyond the budget is dropped: nothing carries over to the next call.
    accumulator = 0.0f;
}

void Scene::Step(float h) {
    IntegrateVelocities(h);
    { ProfileScope section(22, "CreateGroups"); }
    if (settings.solverMode == 0 || settings.solverMode == 1) {
        if (groups.Count() > 0) Solve(h);
        // Contact points come with the collision system's manifolds; until then there are none,
        // and the listener still hears from every step.
        if (contactListener) contactListener->OnContacts(nullptr, 0);
    }
    {
        ProfileScope section(27, "UpdatePosition");
        UpdatePositions(h);
    }
    {
        ProfileScope section(28, "SleepGroups");
        groups.Clear();
    }
}

void Scene::Solve(float h) {
    ProfileScope section(24, "Solve");
    const bool fourLane = settings.solverMode == 1;
    const int32_t count =
        SplitWork(static_cast<int32_t>(groups.Count()), static_cast<int32_t>(solverTasks.Count()), ranges.Data());
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) {
        GroupRangeTask& task = fourLane ? static_cast<GroupRangeTask&>(solver2Tasks[i]) : solverTasks[i];
        task.first = ranges[i].first;
        task.last = ranges[i].last;
        task.step = h;
        if (fourLane) {
            solver2Tasks[i].preStepTicks = solver2Tasks[i].solveTicks = 0;
            solver2Tasks[i].preStepCalls = solver2Tasks[i].solveCalls = 0;
        }
    }
    scheduler.RunTasks((fourLane ? solver2TaskPointers : solverTaskPointers).Data(), count);
    if (fourLane) AddSolverSections(count);
}

void Scene::AddSolverSections(int32_t taskCount) {
    Profiler* profiler = Profiler::Active();
    if (!profiler) return;
    ProfileSection* preStep = profiler->GetSection(25, "SolverPreStep");
    ProfileSection* solve = profiler->GetSection(26, "SolveConstraints");
    for (uint32_t i = 0; i < static_cast<uint32_t>(taskCount); ++i) {
        const LCPSolver2Task& task = solver2Tasks[i];
        if (task.preStepCalls == 0) continue;
        preStep->AddTime(task.preStepTicks);
        solve->AddTime(task.solveTicks);
        for (int32_t c = 0; c < task.preStepCalls; ++c)
            preStep->AddCall();
        for (int32_t c = 0; c < task.solveCalls; ++c)
            solve->AddCall();
    }
}

Body* Scene::CreateBody(const BodyDesc& desc) {
    const bool isStatic = desc.flags & kBodyStatic;
    Body* body = isStatic ? staticBodies.Alloc() : dynamicBodies.Alloc();
    if (isStatic) {
        body->motion = staticMotion;
    } else {
        BodyMotion* motion = motions.Alloc();
        motion->yawOnly = desc.yawOnly;
        motion->previousTransform = desc.transform;
        motion->linearVelocity = desc.linearVelocity;
        motion->angularVelocity = desc.angularVelocity;
        motion->linearDamping = desc.linearDamping;
        motion->angularDamping = desc.angularDamping;
        motion->maxLinearSpeed = desc.maxLinearSpeed;
        motion->maxAngularSpeed = desc.maxAngularSpeed;
        motion->inverseMass = Body::InverseOf(desc.mass);
        motion->inverseInertia = {Body::InverseOf(desc.inertia.x), Body::InverseOf(desc.inertia.y),
                                  Body::InverseOf(desc.inertia.z)};
        body->motion = motion;
    }
    body->flags = desc.flags;
    body->transform = desc.transform;
    body->sleepCounter = kInitialSleepCounter;
    body->contactListener = desc.contactListener;
    body->userData = desc.userData;
    body->scene = this;
    return body;
}

void Scene::RemoveBody(Body* body) {
    if (!body || body->scene != this || body->removalQueued) return;
    body->removalQueued = true;
    removals.PushBack(body);
}

void Scene::FlushRemovedBodies() {
    for (Body* body : removals) {
        Destroy(body);
        (body->IsStatic() ? staticBodies : dynamicBodies).Free(body);
    }
    removals.Clear();
}

void Scene::Destroy(Body* body) {
    if (body->IsDynamic()) motions.Free(body->motion);
    body->motion = nullptr;
    body->manifolds.Release();
}

void Scene::RemoveAllBodies() {
    for (Body* body = dynamicBodies.First(); body != dynamicBodies.End(); body = body->next)
        Destroy(body);
    dynamicBodies.Clear();
    staticBodies.Clear();
    removals.Clear();
}

} // namespace Dyn
