#pragma once
// One physics scene: its rigid bodies, their motion records and the fixed pipeline that advances
// them. The world update calls Simulate once per world step; Simulate runs whole steps of the
// scene's step length (at most maxStepsPerCall of them, a shorter last one included) and drops the
// time it could not run. A step integrates velocities, collides, forms contact groups, solves them
// on the task threads, reports contacts to the listener, moves the bodies and counts their quiet
// steps, then puts resting groups to sleep.
//
// Everything here runs on the thread that calls Simulate; bodies are made, moved and removed on it
// between calls. Removals wait in a queue until the next Simulate.
#include "physics/Array.h"
#include "physics/ObjectPool.h"
#include "physics/SceneDesc.h"
#include "physics/collision/CollisionSystem.h"
#include "physics/dynamics/Body.h"
#include "physics/dynamics/ChunkPhases.h"
#include "physics/dynamics/ColouredGroupSolver.h"
#include "physics/dynamics/Group.h"
#include "physics/dynamics/LCPSolver.h"
#include "physics/dynamics/Task.h"

#include <cstdint>
#include <memory>

namespace Dyn {

class TaskScheduler;

// One contact point as the scene reports it: seven triples, 21 floats.
struct ContactReport {
    Vec3 pointA;
    Vec3 pointB;
    // Unit, world, from A towards B.
    Vec3 normal;
    // The point's normal impulse of the last solve times the normal, then the same negated.
    Vec3 impulse;
    Vec3 negatedImpulse;
    Vec3 zero0;
    Vec3 zero1;
};

// Receives every step's contact points (also when there are none) on the stepping thread.
class ContactListener {
public:
    virtual void OnContacts(const ContactReport* reports, int32_t count) = 0;

protected:
    ~ContactListener() = default;
};

class Scene {
public:
    static constexpr int32_t kDefaultManifoldsPerTask = 128;
    // The groups that one claim of a solver task takes: about 32 manifolds, 50 to 150
    // microseconds, so that a worker that wakes late or loses its core holds up little.
    static constexpr int32_t kManifoldsPerChunk = 32;

    // A solver task claims chunks of the step's groups (ranges of them) until none is left.
    class GroupRangeTask : public Task {
    public:
        Scene* scene = nullptr;
        float step = 0.0f;

    protected:
        ~GroupRangeTask() = default;
    };
    // Solves its chunks' groups with the per-group solver.
    // The tasks keep their workspaces from step to step, so that a step allocates nothing once
    // the groups stop growing.
    class LCPSolverTask final : public GroupRangeTask {
    public:
        void Run() override;
        void SolveRange(int32_t first, int32_t last, const SolverSettings& settings);

    private:
        std::unique_ptr<LCPSolver> workspace;
        // The second workspace of groups solved two at a time.
        std::unique_ptr<LCPSolver> partner;
    };
    // Solves its chunks' groups with the four-lane solver. Its sections are timed into the
    // task's own records, which the stepping thread adds to the profiler after the batch: the
    // profiler is not shared between threads.
    class LCPSolver2Task final : public GroupRangeTask {
    public:
        void Run() override;

        uint64_t preStepTicks = 0;
        int32_t preStepCalls = 0;
        uint64_t solveTicks = 0;
        int32_t solveCalls = 0;

    private:
        std::unique_ptr<LCPSolver2> workspace;
    };
    // A thread's part in the solve of one large group (ColouredGroupSolver).
    class ColouredGroupTask : public Task {
    public:
        void Run() override { solver->Work(index); }

        ColouredGroupSolver* solver = nullptr;
        int32_t index = 0;
    };

    // One solver task of each kind per scheduler thread (one with no thread: the caller runs it).
    Scene(const SceneDesc& desc, TaskScheduler& scheduler, BroadPhaseKind broadPhase = BroadPhaseKind::LinkedLists);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Simulate(float dt);

    // Makes the body and its shapes; the first shape made (or tried) puts it in the broad phase.
    Body* CreateBody(const BodyDesc& desc);
    // Makes a shape of the description on the body; null for a kind without a shape class. A body
    // that had no shape enters the broad phase, also when none was made.
    Shape* CreateShape(const ShapeDesc& desc, Body* body);
    // Queues the body for removal at the next Simulate; a second request for it is ignored.
    void RemoveBody(Body* body);
    void FlushRemovedBodies();
    // Removes every body at once and empties the removal queue.
    void RemoveAllBodies();

    // The two passes of a step over the awake dynamic bodies.
    void IntegrateVelocities(float h);
    void UpdatePositions(float h);

    void SetContactListener(ContactListener* listener) { contactListener = listener; }

    // Partitions the manifolds that touch a moving body into groups, waking the sleeping bodies
    // reached on the way.
    void CreateGroups();
    // Puts the groups whose bodies all rest to sleep and empties the group list.
    void SleepGroups();
    uint32_t GroupCount() const { return groupCount; }
    const Group& GetGroup(uint32_t i) const { return groups[i]; }

    // The nearest shape of the given groups that the segment reaches (CollisionSystem::RayCast).
    bool RayCast(const Vec3& start, const Vec3& end, uint32_t groupMask, Vec3& point, Vec3& normal,
                 const Shape*& shape) const;
    CollisionSystem& GetCollisionSystem() { return *collision; }
    const CollisionSystem& GetCollisionSystem() const { return *collision; }
    SolverSettings GetSolverSettings(float h) const;

    void SetStep(float step) { settings.step = step; }
    float GetStep() const { return settings.step; }
    void SetGravity(const Vec3& gravity) { settings.gravity = gravity; }
    Vec3 GetGravity() const { return settings.gravity; }
    void SetSolverMode(int32_t mode) { settings.solverMode = mode; }
    int32_t GetSolverMode() const { return settings.solverMode; }
    // Solver settings 1 to 5; other numbers are ignored (and read as 0).
    void SetSolverSetting(int32_t number, float value);
    float GetSolverSetting(int32_t number) const;
    // The least work worth a task of its own, in candidate pairs for the collide stage and in
    // manifolds for the solver; smaller batches run on fewer tasks, a light one on the stepping
    // thread. The results are the same for any value.
    void SetTaskGrain(int32_t pairsPerTask, int32_t manifolds) {
        collision->SetPairsPerTask(pairsPerTask);
        manifoldsPerTask = manifolds > 1 ? manifolds : 1;
    }
    // Groups of at least this many manifolds are solved by every thread together (by colour, see
    // ColouredGroupSolver), whose order differs from the per-group solvers'. Tests lower it to
    // reach the coloured solver with small hand-worked scenes.
    void SetColouredGroupSize(uint32_t manifolds) { colouredGroupSize = manifolds > 1 ? manifolds : 1; }
    const ColouredGroupSolver& GetColouredSolver() const { return colouredSolver; }
    void SetMaxStepsPerCall(int32_t steps) { settings.maxStepsPerCall = steps; }
    int32_t GetMaxStepsPerCall() const { return settings.maxStepsPerCall; }
    void SetSolverCount(int32_t count) { settings.solverCount = count; }
    int32_t GetSolverCount() const { return settings.solverCount; }
    void SetLinearSleepThreshold(float speed) { settings.linearSleepThreshold = speed; }
    float GetLinearSleepThreshold() const { return settings.linearSleepThreshold; }
    void SetAngularSleepThreshold(float speed) { settings.angularSleepThreshold = speed; }
    float GetAngularSleepThreshold() const { return settings.angularSleepThreshold; }
    void SetSleepDelay(int32_t steps) { settings.sleepDelay = steps; }
    int32_t GetSleepDelay() const { return settings.sleepDelay; }

    // Simulate calls so far; solver workspaces stamp the bodies they register with it.
    int32_t GetSimulateCount() const { return simulateCount; }
    uint32_t DynamicBodyCount() const { return dynamicBodies.Count(); }
    uint32_t StaticBodyCount() const { return staticBodies.Count(); }
    // Bodies in use, each list in order of creation: walk through Next until End.
    Body* FirstDynamicBody() const { return dynamicBodies.First(); }
    const Body* DynamicEnd() const { return dynamicBodies.End(); }
    Body* FirstStaticBody() const { return staticBodies.First(); }
    const Body* StaticEnd() const { return staticBodies.End(); }
    static Body* Next(const Body* body) { return body->next; }
    uint32_t SolverTaskCount() const { return solverTasks.Count(); }
    // The groups solved so far by the coloured solver, over all steps.
    uint32_t ColouredGroupCount() const { return colouredGroupCount; }

private:
    void Step(float h);
    void Solve(float h);
    // Adds the four-lane tasks' own section records to the profiler, on the stepping thread.
    void AddSolverSections(int32_t taskCount);
    void Destroy(Body* body);
    // Out of the broad phase, shapes deleted, manifolds released, motion record returned.
    void Dismantle(Body* body);
    void ReportToListener();

    SceneDesc settings;
    int32_t simulateCount = 0;
    float accumulator = 0.0f;
    ContactListener* contactListener = nullptr;
    TaskScheduler& scheduler;
    ObjectPool<Body> staticBodies;
    ObjectPool<Body> dynamicBodies;
    ObjectPool<BodyMotion> motions;
    // Shared by every static body: zero, and never read by the solver.
    BodyMotion* staticMotion;
    PtrArray<Body> removals;
    // The step's groups are the first groupCount; the rest keep their storage for later steps.
    Array<Group> groups;
    uint32_t groupCount = 0;
    // The mark of the bodies and manifolds that the last grouping visited.
    int32_t groupStamp = 0;
    // The manifolds still to visit while a group grows.
    PtrArray<Manifold> groupStack;
    Array<LCPSolverTask> solverTasks;
    Array<LCPSolver2Task> solver2Tasks;
    Array<ColouredGroupTask> colouredTasks;
    PtrArray<Task> solverTaskPointers;
    PtrArray<Task> solver2TaskPointers;
    PtrArray<Task> colouredTaskPointers;
    ColouredGroupSolver colouredSolver{this};
    // The groups the per-group solvers take (those below the coloured solver's size), in group
    // order, and their chunks.
    PtrArray<Group> smallGroups;
    Array<WorkRange> ranges;
    int32_t chunkCount = 0;
    ChunkPhases chunkPhases;
    uint32_t colouredGroupCount = 0;
    uint32_t colouredGroupSize = ColouredGroupSolver::kMinManifolds;
    // The manifold count of each group, weighing the solver's split.
    Array<int32_t> groupWeights;
    // A manifold takes 1.5 to 5 microseconds to solve (crate piles, quiet to busy machine), while
    // handing a batch to workers and getting it back takes 20 microseconds on a quiet machine and
    // 100 to 700 on a busy one: a share is worth a worker from about 128 manifolds, a few hundred
    // microseconds of work. Lighter steps (a few small piles) are solved on the stepping thread.
    int32_t manifoldsPerTask = kDefaultManifoldsPerTask;
    Array<ContactReport> contactReports;
    std::unique_ptr<CollisionSystem> collision;
};

} // namespace Dyn
