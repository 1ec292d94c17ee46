// physics-demo fall|crates|hulls [steps]: steps the game's physics scene headless. "fall" drops one
// body from 20 m with nothing under it and prints its position after each step; "crates" drops
// stacks, a pyramid and balls onto a ground, "hulls" convex-hull crates and a ship hull onto a
// terrain tile; both print where every body came to rest, with the fastest speed and the deepest
// contact left at the end.
#include "physics/PhysicsSystem.h"
#include "physics/shapes/Shape.h"
#include "platform/env/Environment.h"
#include "tools/physics/DemoScenes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: physics-demo fall|crates|hulls [steps]\n");
    return 2;
}

void PrintBodies(const Dyn::Scene& scene, int32_t step) {
    int32_t index = 0;
    for (const Dyn::Body* body = scene.FirstDynamicBody(); body != scene.DynamicEnd();
         body = Dyn::Scene::Next(body), ++index) {
        const Dyn::Vec3& p = body->GetPosition();
        std::printf("step %d body %d: %.4f %.4f %.4f\n", step, index, p.x, p.y, p.z);
    }
}

void PrintSettled(Dyn::Scene& scene) {
    // Balls roll on: only the crates are expected to stand still.
    float fastest = 0.0f;
    for (const Dyn::Body* body = scene.FirstDynamicBody(); body != scene.DynamicEnd(); body = Dyn::Scene::Next(body))
        if (body->GetShape() && body->GetShape()->GetKind() != Dyn::kShapeSphere)
            fastest = Dyn::Max(fastest, body->GetLinearVelocity().Length());
    float deepest = 0.0f;
    const Dyn::ManifoldCache& manifolds = scene.GetCollisionSystem().GetManifolds();
    for (const Dyn::Manifold* m = manifolds.First(); m != manifolds.End(); m = m->next)
        for (int32_t i = 0; i < m->count; ++i)
            deepest = Dyn::Max(deepest, m->points[i].depth);
    std::printf("bodies %u manifolds %u fastest crate %.4f m/s deepest contact %.4f m\n", scene.DynamicBodyCount(),
                manifolds.Count(), fastest, deepest);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return Usage();
    const bool hulls = std::strcmp(argv[1], "hulls") == 0;
    const bool crates = hulls || std::strcmp(argv[1], "crates") == 0;
    if (!crates && std::strcmp(argv[1], "fall") != 0) return Usage();
    int32_t steps = crates ? 200 : 20;
    if (argc == 3) {
        char* end = nullptr;
        const long parsed = std::strtol(argv[2], &end, 10);
        if (*end != '\0' || parsed < 0 || parsed > 100000) return Usage();
        steps = static_cast<int32_t>(parsed);
    }
    Dyn::PhysicsSystem* system = Dyn::PhysicsSystem::Get(static_cast<uint32_t>(platform::GetProcessorCount()));
    if (!system) return 1;
    Dyn::Scene* scene = system->AddScene(Dyn::SceneDesc{});
    std::vector<float> samples;
    std::deque<Dyn::ConvexMeshHolder> holders;
    if (hulls)
        physicsdemo::AddHulls(*scene, samples, holders);
    else if (crates)
        physicsdemo::AddCrates(*scene);
    else
        scene->CreateBody(physicsdemo::DroppedBody(20.0f));
    if (!crates) PrintBodies(*scene, 0);
    for (int32_t step = 1; step <= steps; ++step) {
        scene->Simulate(scene->GetStep());
        if (!crates) PrintBodies(*scene, step);
    }
    if (crates) {
        PrintBodies(*scene, steps);
        PrintSettled(*scene);
    }
    Dyn::PhysicsSystem::Shutdown();
    for (Dyn::ConvexMeshHolder& holder : holders)
        holder.DeleteHull();
    return 0;
}
