#pragma once
// The physics library's one process-wide object: it owns the scenes, the profiler and the task
// scheduler whose threads run the parallel parts of every scene's step. Get creates it on the
// first call (the game object's constructor, with one thread per processor); Shutdown deletes the
// scenes, stops the threads and deletes it (the game object's destructor).
#include "physics/Array.h"
#include "physics/PhysicsScene.h"
#include "physics/Profiler.h"
#include "physics/dynamics/TaskScheduler.h"

#include <cstdint>

namespace Dyn {

class PhysicsSystem {
public:
    // The system, made with threadCount task threads on the first call (the count of later calls
    // is not looked at); null when it cannot be allocated.
    static PhysicsSystem* Get(uint32_t threadCount);
    // The system when it exists, without creating it.
    static PhysicsSystem* Instance();
    // Deletes every scene and the system; nothing when there is none.
    static void Shutdown();

    Scene* AddScene(const SceneDesc& desc, BroadPhaseKind broadPhase = BroadPhaseKind::LinkedLists);
    // Deletes a scene that AddScene returned; the last scene takes its place in the list.
    void RemoveScene(Scene* scene);
    uint32_t SceneCount() const { return scenes.Count(); }

    uint32_t GetThreadCount() const { return scheduler.GetThreadCount(); }
    // Stops the task threads and starts n new ones; the task lists of existing scenes keep their
    // length.
    void SetThreadCount(uint32_t n) { scheduler.StartThreads(n); }

    Profiler& GetProfiler() { return profiler; }
    TaskScheduler& GetTaskScheduler() { return scheduler; }

private:
    explicit PhysicsSystem(uint32_t threadCount);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    PtrArray<Scene> scenes;
    Profiler profiler;
    TaskScheduler scheduler;
};

} // namespace Dyn
