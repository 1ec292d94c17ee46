#include "physics/PhysicsSystem.h"

#include <new>

namespace Dyn {

namespace {

PhysicsSystem* g_PhysicsSystem = nullptr;

} // namespace

PhysicsSystem* PhysicsSystem::Get(uint32_t threadCount) {
    if (!g_PhysicsSystem) g_PhysicsSystem = new (std::nothrow) PhysicsSystem(threadCount);
    return g_PhysicsSystem;
}

PhysicsSystem* PhysicsSystem::Instance() {
    return g_PhysicsSystem;
}

void PhysicsSystem::Shutdown() {
    if (!g_PhysicsSystem) return;
    for (Scene* scene : g_PhysicsSystem->scenes)
        delete scene;
    g_PhysicsSystem->scenes.Clear();
    delete g_PhysicsSystem;
    g_PhysicsSystem = nullptr;
}

PhysicsSystem::PhysicsSystem(uint32_t threadCount) {
    scheduler.Init(threadCount);
}

// Members go in reverse: the scheduler stops its threads, then the profiler's tree is freed.
PhysicsSystem::~PhysicsSystem() = default;

Scene* PhysicsSystem::AddScene(const SceneDesc& desc, BroadPhaseKind broadPhase) {
    Scene* scene = new Scene(desc, scheduler, broadPhase);
    scenes.PushBack(scene);
    return scene;
}

void PhysicsSystem::RemoveScene(Scene* scene) {
    for (uint32_t i = 0; i < scenes.Count(); ++i) {
        if (scenes[i] != scene) continue;
        scenes.RemoveUnordered(i);
        delete scene;
        return;
    }
}

} // namespace Dyn
