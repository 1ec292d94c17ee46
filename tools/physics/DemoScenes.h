#pragma once
// Physics scenes shared by the physics-demo tool, the tests and the benchmarks, so that each shows
// the same bodies in the same places.
#include "physics/PhysicsScene.h"
#include "physics/shapes/ConvexHull.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace physicsdemo {

// A dynamic body of mass 1 and unit inertia standing still at (0, height, 0).
Dyn::BodyDesc DroppedBody(float height);

// count dynamic bodies on a grid 2 m apart, each moving and turning a little differently, with
// damping and speed limits: free bodies for the motion passes to work on.
void AddFreeBodies(Dyn::Scene& scene, int32_t count);

// A static slab whose top face lies at y = 0, half size across x and z.
Dyn::Body* AddGround(Dyn::Scene& scene, float halfSize);
// A dynamic box of the given half extents and mass (its inertia that of a solid box) at a place.
Dyn::Body* AddBox(Dyn::Scene& scene, const Dyn::Vec3& position, const Dyn::Vec3& halfExtents, float mass = 1.0f);
// A dynamic ball of mass 1 (inertia of a solid ball) at a place.
Dyn::Body* AddBall(Dyn::Scene& scene, const Dyn::Vec3& position, float radius);
// height unit crates stacked on the ground at (x, z), each resting on the one below.
void AddCrateStack(Dyn::Scene& scene, float x, float z, int32_t height);
// A pyramid of unit crates, rows of rows, rows - 1, ... 1 along x, on the ground around (0, z).
void AddPyramid(Dyn::Scene& scene, int32_t rows, float z = 0.0f);
// The "crates" scene: a ground, four stacks of four, a six-row pyramid and three balls dropped
// onto the pile.
void AddCrates(Dyn::Scene& scene);

// The demo hulls' point clouds: the eight corners of a unit crate, and a ship-like hull 10 m long
// (stations whose sections narrow to a keel and taper at bow and stern).
std::vector<Dyn::Vec3> CratePoints();
std::vector<Dyn::Vec3> ShipHullPoints();

// The "hulls" scene: a 33 x 33 terrain tile with gentle waves (samples in `samples`, kept alive by
// the caller), convex-hull crates from their corner points and a ship-like hull from a point
// cloud, dropped onto it. The hulls are held by `holders`; the caller frees them.
void AddHulls(Dyn::Scene& scene, std::vector<float>& samples, std::deque<Dyn::ConvexMeshHolder>& holders);

} // namespace physicsdemo
