#pragma once
// Minimal: the system owns its scenes; it lacks the task threads that run a scene's step.
//
// The physics library's entry: the game object creates one system and one scene from it.
#include "physics/PhysicsScene.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Dyn {

class PhysicsSystem {
public:
    // workerCount task threads, one per processor, once the system has them.
    explicit PhysicsSystem(int32_t workerCount) : workerCount(workerCount) {}

    // A new scene owned by the system.
    Scene* CreateScene(const SceneDesc& desc);

    int32_t WorkerCount() const { return workerCount; }

private:
    int32_t workerCount;
    std::vector<std::unique_ptr<Scene>> scenes;
};

} // namespace Dyn
