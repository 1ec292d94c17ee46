#pragma once
// Physics scenes shared by the physics-demo tool, the tests and the benchmarks, so that each shows
// the same bodies in the same places.
#include "physics/PhysicsScene.h"

#include <cstdint>

namespace physicsdemo {

// A dynamic body of mass 1 and unit inertia standing still at (0, height, 0).
Dyn::BodyDesc DroppedBody(float height);

// count dynamic bodies on a grid 2 m apart, each moving and turning a little differently, with
// damping and speed limits: free bodies for the motion passes to work on.
void AddFreeBodies(Dyn::Scene& scene, int32_t count);

} // namespace physicsdemo
