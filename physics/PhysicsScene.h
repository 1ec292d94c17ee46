#pragma once
// Minimal: the scene keeps its time step and gravity and counts its steps; it lacks bodies,
// collision, the solver and the contact receiver's calls.
//
// One physics scene, advanced by the world update in fixed steps.
#include "core/helpers/CallCounter.h"
#include "core/math/Vector3.h"

namespace Dyn {

// The scene description's values that the minimal scene keeps.
struct SceneDesc {
    float timeStep = 0.05f;
    cVector3 gravity{0.0f, -10.0f, 0.0f};
};

class Scene {
public:
    explicit Scene(const SceneDesc& desc) : desc(desc) {}

    // Advances the scene by one step of dt seconds.
    void Simulate(float dt);

    const SceneDesc& Desc() const { return desc; }
    const cCallCounter& Steps() const { return steps; }

private:
    SceneDesc desc;
    cCallCounter steps;
};

} // namespace Dyn
