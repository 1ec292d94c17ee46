#include "physics/PhysicsScene.h"

#include "physics/Profiler.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/ConvexHull.h"
#include "physics/shapes/TerrainShape.h"
#include "platform/cpu/TimeStampCounter.h"

namespace Dyn {

namespace {

// A remainder at most this long is not simulated.
constexpr float kSmallestStep = 0.00005f;
constexpr int32_t kInitialSleepCounter = 20;

} // namespace

void Scene::LCPSolverTask::Run() {
    const SolverSettings settings = scene->GetSolverSettings(step);
    scene->chunkPhases.Drain(0, scene->chunkCount, [&](int32_t chunk) {
        const WorkRange& range = scene->ranges[static_cast<uint32_t>(chunk)];
        SolveRange(range.first, range.last, settings);
    });
}

void Scene::LCPSolverTask::SolveRange(int32_t first, int32_t last, const SolverSettings& settings) {
    if (!workspace) workspace = std::make_unique<LCPSolver>(scene);
    LCPSolver& solver = *workspace;
    int32_t g = first;
    // Groups two at a time: their sweeps overlap (the results are each group's own).
    if (g < last && !partner) partner = std::make_unique<LCPSolver>(scene);
    for (; g < last; g += 2) {
        solver.Prepare(*scene->smallGroups[static_cast<uint32_t>(g)], settings);
        partner->Prepare(*scene->smallGroups[static_cast<uint32_t>(g + 1)], settings);
        LCPSolver::IterateTogether(solver, *partner, settings.iterations);
        solver.ApplyVelocityDeltas();
        solver.StoreImpulses();
        partner->ApplyVelocityDeltas();
        partner->StoreImpulses();
    }
    if (g == last) solver.SolveGroup(*scene->smallGroups[static_cast<uint32_t>(g)], settings);
}

void Scene::LCPSolver2Task::Run() {
    if (!workspace) workspace = std::make_unique<LCPSolver2>(scene);
    LCPSolver2& solver = *workspace;
    const SolverSettings settings = scene->GetSolverSettings(step);
    scene->chunkPhases.Drain(0, scene->chunkCount, [&](int32_t chunk) {
        const WorkRange& range = scene->ranges[static_cast<uint32_t>(chunk)];
        for (int32_t g = range.first; g <= range.last; ++g) {
            Group& group = *scene->smallGroups[static_cast<uint32_t>(g)];
            const uint64_t start = platform::ReadTimeStampCounter();
            solver.Prepare(group, settings);
            const uint64_t prepared = platform::ReadTimeStampCounter();
            solver.Iterate(settings.iterations);
            solver.ApplyVelocityDeltas();
            solver.StoreImpulses();
            preStepTicks += prepared - start;
            solveTicks += platform::ReadTimeStampCounter() - prepared;
            ++preStepCalls;
            ++solveCalls;
        }
    });
}

SolverSettings Scene::GetSolverSettings(float h) const {
    SolverSettings s;
    s.step = h;
    s.iterations = settings.solverCount;
    s.correctionFactor = settings.solverSetting2;
    s.warmStartFactor = settings.solverSetting4;
    s.largestCorrectedDepth = settings.solverSetting5;
    return s;
}

Scene::Scene(const SceneDesc& desc, TaskScheduler& scheduler, BroadPhaseKind broadPhase)
    : settings(desc), scheduler(scheduler) {
    // With no thread the caller runs the one task itself, which keeps the split well defined.
    const uint32_t taskCount = scheduler.GetThreadCount() > 0 ? scheduler.GetThreadCount() : 1;
    solverTasks.Resize(taskCount);
    solver2Tasks.Resize(taskCount);
    colouredTasks.Resize(taskCount);
    for (uint32_t i = 0; i < taskCount; ++i) {
        solverTasks[i].scene = this;
        solver2Tasks[i].scene = this;
        colouredTasks[i].solver = &colouredSolver;
        colouredTasks[i].index = static_cast<int32_t>(i);
        solverTaskPointers.PushBack(&solverTasks[i]);
        solver2TaskPointers.PushBack(&solver2Tasks[i]);
        colouredTaskPointers.PushBack(&colouredTasks[i]);
    }
    staticMotion = motions.Alloc();
    collision = std::make_unique<CollisionSystem>(this, scheduler, broadPhase);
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
    collision->Collide();
    {
        ProfileScope section(22, "CreateGroups");
        CreateGroups();
    }
    if (settings.solverMode == 0 || settings.solverMode == 1) {
        if (groupCount > 0) Solve(h);
        if (contactListener) ReportToListener();
    }
    {
        ProfileScope section(27, "UpdatePosition");
        UpdatePositions(h);
        collision->NoteBodiesMoved();
    }
    {
        ProfileScope section(28, "SleepGroups");
        SleepGroups();
    }
}

void Scene::ReportToListener() {
    ManifoldCache& cache = collision->GetManifolds();
    contactReports.Clear();
    for (const Manifold* m = cache.First(); m != cache.End(); m = m->next) {
        for (int32_t i = 0; i < m->count; ++i) {
            const ManifoldPoint& p = m->points[i];
            ContactReport report;
            report.pointA = m->bodyA->GetTransform().TransformPoint(p.pointA);
            report.pointB = m->bodyB->GetTransform().TransformPoint(p.pointB);
            report.normal = p.normal;
            report.impulse = p.normal * p.impulse;
            report.negatedImpulse = -report.impulse;
            contactReports.PushBack(report);
        }
    }
    // The listener hears from every step, also when nothing touches.
    contactListener->OnContacts(contactReports.IsEmpty() ? nullptr : contactReports.Data(),
                                static_cast<int32_t>(contactReports.Count()));
}

void Scene::Solve(float h) {
    ProfileScope section(24, "Solve");
    const bool fourLane = settings.solverMode == 1;
    const int32_t taskCount = static_cast<int32_t>(solverTasks.Count());
    // A large group takes every thread at once, one after the other; the rest are solved whole
    // and apart, so neither split changes a result.
    smallGroups.Clear();
    groupWeights.Clear();
    for (uint32_t g = 0; g < groupCount; ++g) {
        Group& group = groups[g];
        if (group.manifolds.Count() >= colouredGroupSize) {
            {
                ProfileScope colouring(29, "ColourGroup");
                colouredSolver.Begin(group, GetSolverSettings(h), taskCount);
            }
            scheduler.RunTasksWithCaller(colouredTaskPointers.Data(), taskCount);
            ++colouredGroupCount;
            continue;
        }
        smallGroups.PushBack(&group);
        groupWeights.PushBack(static_cast<int32_t>(group.manifolds.Count()));
    }
    const int32_t items = static_cast<int32_t>(smallGroups.Count());
    if (items == 0) return;
    // As many tasks as the manifolds are worth, each claiming chunks of groups of about even
    // weight.
    if (ranges.Count() < static_cast<uint32_t>(items)) ranges.Resize(static_cast<uint32_t>(items));
    const int32_t count = SplitWeighted(groupWeights.Data(), items, taskCount, manifoldsPerTask, ranges.Data());
    chunkCount = SplitWeighted(groupWeights.Data(), items, items, kManifoldsPerChunk, ranges.Data());
    chunkPhases.Reset(1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) {
        GroupRangeTask& task = fourLane ? static_cast<GroupRangeTask&>(solver2Tasks[i]) : solverTasks[i];
        task.step = h;
        if (fourLane) {
            solver2Tasks[i].preStepTicks = solver2Tasks[i].solveTicks = 0;
            solver2Tasks[i].preStepCalls = solver2Tasks[i].solveCalls = 0;
        }
    }
    // The stepping thread takes part and wakes nobody for a lone task (a light step or one
    // thread).
    scheduler.RunTasksWithCaller((fourLane ? solver2TaskPointers : solverTaskPointers).Data(), count);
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
    collision->NoteBodiesMoved();
    for (int32_t i = 0; i < desc.shapeCount; ++i)
        CreateShape(*desc.shapes[i], body);
    return body;
}

Shape* Scene::CreateShape(const ShapeDesc& desc, Body* body) {
    const bool hadShape = body->shapes != nullptr;
    Shape* shape = nullptr;
    switch (desc.kind) {
    case kShapeSphere:
        shape = new SphereShape(body, desc);
        break;
    case kShapeBox:
        shape = new BoxShape(body, desc);
        break;
    case kShapeCylinder:
        shape = new CylinderShape(body, desc);
        break;
    case kShapeConvexMesh:
        shape = new ConvexMeshShape(body, desc);
        break;
    case kShapeTerrain:
        shape = new TerrainShape(body, desc);
        break;
    default:
        break;
    }
    if (shape) {
        body->LinkShape(shape);
        body->UpdateBounds();
    }
    if (!hadShape && !body->IsInBroadPhase()) body->AddToBroadPhase();
    return shape;
}

void Scene::RemoveBody(Body* body) {
    if (!body || body->scene != this || body->removalQueued) return;
    body->removalQueued = true;
    removals.PushBack(body);
}

void Scene::FlushRemovedBodies() {
    for (Body* body : removals) {
        Dismantle(body);
        (body->IsStatic() ? staticBodies : dynamicBodies).Free(body);
    }
    removals.Clear();
}

void Scene::Dismantle(Body* body) {
    collision->NoteBodiesMoved();
    if (body->IsInBroadPhase()) {
        collision->GetBroadPhase().DestroyProxy(body->proxy);
        body->ClearInBroadPhase();
        body->proxy = nullptr;
    }
    body->DeleteShapes();
    // Wakes the bodies resting on this one: without it under them they must fall.
    body->DropManifolds();
    Destroy(body);
}

void Scene::Destroy(Body* body) {
    if (body->IsDynamic()) motions.Free(body->motion);
    body->motion = nullptr;
    body->manifolds.Release();
}

void Scene::RemoveAllBodies() {
    for (Body* body = dynamicBodies.First(); body != dynamicBodies.End(); body = body->next)
        Dismantle(body);
    for (Body* body = staticBodies.First(); body != staticBodies.End(); body = body->next)
        Dismantle(body);
    dynamicBodies.Clear();
    staticBodies.Clear();
    removals.Clear();
}

} // namespace Dyn
