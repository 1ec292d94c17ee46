// physics-demo fall [steps]: steps the game's physics scene headless and prints the position of
// every body after each step; "fall" drops one body from 20 m (no ground yet: it keeps falling).
#include "physics/PhysicsSystem.h"
#include "platform/env/Environment.h"
#include "tools/physics/DemoScenes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: physics-demo fall [steps]\n");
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::strcmp(argv[1], "fall") != 0) return Usage();
    int32_t steps = 20;
    if (argc == 3) {
        char* end = nullptr;
        const long parsed = std::strtol(argv[2], &end, 10);
        if (*end != '\0' || parsed < 0 || parsed > 100000) return Usage();
        steps = static_cast<int32_t>(parsed);
    }
    Dyn::PhysicsSystem* system = Dyn::PhysicsSystem::Get(static_cast<uint32_t>(platform::GetProcessorCount()));
    if (!system) return 1;
    Dyn::Scene* scene = system->AddScene(Dyn::SceneDesc{});
    scene->CreateBody(physicsdemo::DroppedBody(20.0f));
    PrintBodies(*scene, 0);
    for (int32_t step = 1; step <= steps; ++step) {
        scene->Simulate(scene->GetStep());
        PrintBodies(*scene, step);
    }
    Dyn::PhysicsSystem::Shutdown();
    return 0;
}
