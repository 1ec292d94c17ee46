// physics-demo fall|crates|hulls [steps] [--kind=arrays|lists|radix] [--profile]: steps the game's
// physics scene headless. "fall" drops one body from 20 m with nothing under it and prints its
// position after each step; "crates" drops stacks, a pyramid and balls onto a ground, "hulls"
// convex-hull crates and a ship hull onto a terrain tile; both print where every body came to rest,
// with the fastest speed and the deepest contact left at the end.
//
// --kind picks the broad phase: the sorted end-point arrays, the linked lists (the game's, and the
// default) or the radix sweep. --profile ends with the physics profiler's report of the last step,
// one section a line, indented by its depth.
#include "physics/PhysicsSystem.h"
#include "physics/shapes/Shape.h"
#include "platform/env/Environment.h"
#include "tools/physics/DemoScenes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: physics-demo fall|crates|hulls [steps] [--kind=arrays|lists|radix] [--profile]\n");
    return 2;
}

// A report line at (x, y): x steps 20 a level, from 20 at the root. The line keeps its percent sign
// doubled for a caller that formats it again; printed as it stands it shows one.
void PrintReportLine(int32_t x, int32_t, const char* line, void*) {
    std::string text(line);
    if (const size_t end = text.rfind("%%"); end != std::string::npos) text.erase(end, 1);
    std::printf("%*s%s\n", 2 * (x / 20 - 1), "", text.c_str());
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
    if (argc < 2) return Usage();
    const bool hulls = std::strcmp(argv[1], "hulls") == 0;
    const bool crates = hulls || std::strcmp(argv[1], "crates") == 0;
    if (!crates && std::strcmp(argv[1], "fall") != 0) return Usage();
    int32_t steps = crates ? 200 : 20;
    Dyn::BroadPhaseKind kind = Dyn::BroadPhaseKind::LinkedLists;
    bool profile = false;
    bool stepsGiven = false;
    for (int i = 2; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "--profile") == 0) {
            profile = true;
        } else if (std::strcmp(word, "--kind=arrays") == 0) {
            kind = Dyn::BroadPhaseKind::SortedArrays;
        } else if (std::strcmp(word, "--kind=lists") == 0) {
            kind = Dyn::BroadPhaseKind::LinkedLists;
        } else if (std::strcmp(word, "--kind=radix") == 0) {
            kind = Dyn::BroadPhaseKind::RadixSweep;
        } else if (!stepsGiven && word[0] != '-') {
            char* end = nullptr;
            const long parsed = std::strtol(word, &end, 10);
            if (*end != '\0' || parsed < 0 || parsed > 100000) return Usage();
            steps = static_cast<int32_t>(parsed);
            stepsGiven = true;
        } else {
            return Usage();
        }
    }
    Dyn::PhysicsSystem* system = Dyn::PhysicsSystem::Get(static_cast<uint32_t>(platform::GetProcessorCount()));
    if (!system) return 1;
    Dyn::Scene* scene = system->AddScene(Dyn::SceneDesc{}, kind);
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
    // Each simulate call resets the figures: the report shows the last step.
    if (profile) Dyn::ProfileReport(&PrintReportLine, nullptr);
    Dyn::PhysicsSystem::Shutdown();
    for (Dyn::ConvexMeshHolder& holder : holders)
        holder.DeleteHull();
    return 0;
}
