#include "physics/PhysicsSystem.h"

namespace Dyn {

Scene* PhysicsSystem::CreateScene(const SceneDesc& desc) {
    scenes.push_back(std::make_unique<Scene>(desc));
    return scenes.back().get();
}

} // namespace Dyn
