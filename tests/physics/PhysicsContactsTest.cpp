// Whole scenes: crates and balls stack and settle, and the results do not depend on how many task
// threads run the narrow phase and the solver.
#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/ConvexHull.h"
#include "physics/shapes/Shape.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct cSceneState {
    float fastest = 0.0f;
    float deepest = 0.0f;
    float lowest = 1e9f;
    bool finite = true;
};

cSceneState Measure(Dyn::Scene& scene) {
    cSceneState s;
    for (const Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b)) {
        const Dyn::Vec3 p = b->GetPosition();
        const Dyn::Vec3 v = b->GetLinearVelocity();
        s.finite = s.finite && std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z);
        s.fastest = std::fmax(s.fastest, v.Length());
        s.lowest = std::fmin(s.lowest, p.y);
    }
    const Dyn::ManifoldCache& manifolds = scene.GetCollisionSystem().GetManifolds();
    for (const Dyn::Manifold* m = manifolds.First(); m != manifolds.End(); m = m->next)
        for (int32_t i = 0; i < m->count; ++i)
            s.deepest = std::fmax(s.deepest, m->points[i].depth);
    return s;
}

// FNV-1a over the bytes of everything a step leaves behind.
class cHash {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void Add(const Dyn::Vec3& v) { Add(&v, sizeof(v)); }
    uint64_t value = 1469598103934665603ull;
};

class cReportHash : public Dyn::ContactListener {
public:
    void OnContacts(const Dyn::ContactReport* reports, int32_t count) override {
        hash.Add(&count, sizeof(count));
        if (count > 0) hash.Add(reports, sizeof(Dyn::ContactReport) * static_cast<size_t>(count));
    }
    cHash hash;
};

// A terrain tile of 33 x 33 samples beside the crates, with convex hulls and a cylinder on it.
void AddEveryKind(Dyn::Scene& scene, std::vector<float>& samples, Dyn::ConvexMeshHolder& hull) {
    samples.resize(33 * 33);
    for (int32_t i = 0; i < 33 * 33; ++i)
        samples[static_cast<size_t>(i)] =
            0.3f * std::sin(0.5f * static_cast<float>(i % 33)) + 0.01f * static_cast<float>(i / 33);
    Dyn::ShapeDesc terrain;
    terrain.kind = Dyn::kShapeTerrain;
    terrain.columns = terrain.rows = 33;
    terrain.samples = samples.data();
    Dyn::BodyDesc ground;
    ground.flags = Dyn::kBodyStatic;
    ground.transform.translation = {20.0f, 0.0f, 0.0f};
    const Dyn::ShapeDesc* terrainShapes[] = {&terrain};
    ground.shapes = terrainShapes;
    ground.shapeCount = 1;
    scene.CreateBody(ground);
    const Dyn::Vec3 cloud[] = {{-0.5f, -0.4f, -0.5f}, {0.5f, -0.4f, -0.5f}, {0.6f, 0.4f, -0.4f},
                               {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.4f, 0.5f}, {0.5f, -0.5f, 0.6f},
                               {0.5f, 0.4f, 0.5f},    {-0.4f, 0.5f, 0.5f},  {0.0f, 0.8f, 0.0f}};
    hull.Rebuild(9, cloud);
    for (int i = 0; i < 6; ++i) {
        Dyn::ShapeDesc shape;
        shape.kind = Dyn::kShapeConvexMesh;
        shape.hull = &hull;
        Dyn::BodyDesc desc;
        desc.transform.translation = {25.0f + 2.5f * static_cast<float>(i % 3), 3.0f + static_cast<float>(i / 3) * 1.5f,
                                      8.0f + 0.3f * static_cast<float>(i)};
        desc.inertia = {0.3f, 0.3f, 0.3f};
        const Dyn::ShapeDesc* shapes[] = {&shape};
        desc.shapes = shapes;
        desc.shapeCount = 1;
        scene.CreateBody(desc);
    }
    // A cylinder dropped onto a crate stack.
    Dyn::ShapeDesc cylinder;
    cylinder.kind = Dyn::kShapeCylinder;
    cylinder.axis = {0.0f, 0.0f, 1.0f};
    cylinder.radius = 0.4f;
    cylinder.halfHeight = 0.6f;
    Dyn::BodyDesc drum;
    drum.transform.translation = {5.1f, 5.0f, -3.0f};
    drum.inertia = {0.1f, 0.1f, 0.1f};
    const Dyn::ShapeDesc* drumShapes[] = {&cylinder};
    drum.shapes = drumShapes;
    drum.shapeCount = 1;
    scene.CreateBody(drum);
}

uint64_t RunScene(uint32_t threads, int32_t steps, bool everyKind = false) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(threads);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    // A scene this small would run on the stepping thread alone: split it as finely as it goes.
    scene.SetTaskGrain(1, 1);
    cReportHash reports;
    scene.SetContactListener(&reports);
    physicsdemo::AddGround(scene, 30.0f);
    physicsdemo::AddPyramid(scene, 4);
    physicsdemo::AddCrateStack(scene, -5.0f, 3.0f, 3);
    physicsdemo::AddCrateStack(scene, 5.0f, -3.0f, 3);
    physicsdemo::AddBall(scene, {0.3f, 6.0f, 0.1f}, 0.5f);
    physicsdemo::AddBall(scene, {-5.2f, 5.0f, 3.1f}, 0.4f);
    std::vector<float> samples;
    Dyn::ConvexMeshHolder hull;
    if (everyKind) AddEveryKind(scene, samples, hull);
    for (int32_t i = 0; i < steps; ++i)
        scene.Simulate(0.05f);
    cHash hash;
    for (const Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b)) {
        hash.Add(&b->GetTransform(), sizeof(Dyn::Matrix34));
        hash.Add(b->GetLinearVelocity());
        hash.Add(b->GetAngularVelocity());
    }
    const Dyn::ManifoldCache& manifolds = scene.GetCollisionSystem().GetManifolds();
    for (const Dyn::Manifold* m = manifolds.First(); m != manifolds.End(); m = m->next) {
        hash.Add(&m->count, sizeof(m->count));
        for (int32_t i = 0; i < m->count; ++i)
            hash.Add(&m->points[i], sizeof(Dyn::ManifoldPoint));
    }
    hash.Add(&reports.hash.value, sizeof(uint64_t));
    scene.RemoveAllBodies();
    hull.DeleteHull();
    return hash.value;
}

} // namespace

TEST(PhysicsContacts, CratesAndPyramidsComeToRest) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(2);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    physicsdemo::AddGround(scene, 40.0f);
    physicsdemo::AddPyramid(scene, 6);
    for (float x : {-8.0f, 8.0f})
        physicsdemo::AddCrateStack(scene, x, 4.0f, 3);
    for (int i = 0; i < 200; ++i)
        scene.Simulate(0.05f);
    const cSceneState s = Measure(scene);
    EXPECT_TRUE(s.finite);
    EXPECT_LT(s.fastest, 0.05f);
    EXPECT_LT(s.deepest, 0.03f);
    EXPECT_GT(s.lowest, 0.45f);
    // The top of the pyramid is still on top: six crates high.
    float highest = 0.0f;
    for (const Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b))
        highest = std::fmax(highest, b->GetPosition().y);
    EXPECT_GT(highest, 5.3f);
}

TEST(PhysicsContacts, TheDemoCratesStandStill) {
    // The demo's scene: four stacks of four, a pyramid and three balls dropped onto them. Stacks
    // that start each step without last step's friction, or points that take over the impulses of
    // the point they replace, rock on at a tenth of a metre per second.
    Dyn::TaskScheduler scheduler;
    scheduler.Init(2);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    physicsdemo::AddCrates(scene);
    for (int i = 0; i < 800; ++i)
        scene.Simulate(0.05f);
    // Balls roll on: nothing resists rolling.
    float fastest = 0.0f;
    for (const Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b))
        if (b->GetShape()->GetKind() == Dyn::kShapeBox) fastest = std::fmax(fastest, b->GetLinearVelocity().Length());
    EXPECT_LT(fastest, 0.005f);
    const cSceneState s = Measure(scene);
    EXPECT_TRUE(s.finite);
    EXPECT_LT(s.deepest, 0.03f);
}

TEST(PhysicsContacts, TheSameSceneGivesTheSameStepsWhateverTheWorkerCount) {
    constexpr int32_t kSteps = 300;
    const uint64_t reference = RunScene(1, kSteps);
    EXPECT_EQ(RunScene(1, kSteps), reference);
    for (uint32_t threads : {2u, 4u, 8u})
        EXPECT_EQ(RunScene(threads, kSteps), reference) << threads;
}

TEST(PhysicsContacts, EveryShapeKindAndATerrainTileStepTheSameWhateverTheWorkerCount) {
    constexpr int32_t kSteps = 300;
    const uint64_t reference = RunScene(1, kSteps, true);
    EXPECT_NE(reference, RunScene(1, kSteps));
    for (uint32_t threads : {2u, 4u, 8u})
        EXPECT_EQ(RunScene(threads, kSteps, true), reference) << threads;
}

TEST(PhysicsContacts, EveryBroadPhaseKindLetsThePileComeToRest) {
    for (Dyn::BroadPhaseKind kind :
         {Dyn::BroadPhaseKind::SortedArrays, Dyn::BroadPhaseKind::LinkedLists, Dyn::BroadPhaseKind::RadixSweep}) {
        Dyn::TaskScheduler scheduler;
        scheduler.Init(2);
        Dyn::Scene scene(Dyn::SceneDesc{}, scheduler, kind);
        ASSERT_EQ(scene.GetCollisionSystem().GetBroadPhaseKind(), kind);
        // Two static slabs overlap: the radix kind pairs them, and nothing may come of it.
        physicsdemo::AddGround(scene, 40.0f);
        physicsdemo::AddGround(scene, 20.0f);
        physicsdemo::AddPyramid(scene, 4);
        physicsdemo::AddCrateStack(scene, 8.0f, 4.0f, 3);
        for (int i = 0; i < 200; ++i)
            scene.Simulate(0.05f);
        const cSceneState s = Measure(scene);
        EXPECT_TRUE(s.finite);
        EXPECT_LT(s.fastest, 0.05f) << static_cast<int>(kind);
        EXPECT_GT(s.lowest, 0.45f) << static_cast<int>(kind);
        const Dyn::ManifoldCache& manifolds = scene.GetCollisionSystem().GetManifolds();
        EXPECT_GT(manifolds.Count(), 0u);
        for (const Dyn::Manifold* m = manifolds.First(); m != manifolds.End(); m = m->next)
            EXPECT_FALSE(m->bodyA->IsStatic() && m->bodyB->IsStatic()) << static_cast<int>(kind);
    }
}
