#include "physics/PhysicsScene.h"

namespace Dyn {

void Scene::Simulate(float dt) {
    steps.Record();
}

} // namespace Dyn
