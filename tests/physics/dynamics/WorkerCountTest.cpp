// A scene steps to the same bits whatever number of task threads runs it: contact groups are
// solved whole and apart (a large one by colour, fixed by the group alone), and the narrow phase's
// results are merged in pair order. The scenes
// are smaller cousins of the physics benchmarks' (crate pyramid, crate stacks, rocks in a bin,
// hulls on terrain), run with every stage cut as fine as it goes, so that each worker count splits
// the pairs and the groups differently, and once with the grains the game uses.
#include "physics/PhysicsScene.h"
#include "physics/broadphase/SAPBroadPhaseManager2.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/Shape.h"
#include "support/RockPoints.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSteps = 400;

// One scene on its own scheduler; the hulls and terrain samples outlive its bodies.
class cWorld {
public:
    cWorld(uint32_t workers, int32_t solverMode) {
        scheduler.Init(workers);
        scene = std::make_unique<Dyn::Scene>(Dyn::SceneDesc{}, scheduler);
        scene->SetSolverMode(solverMode);
    }
    ~cWorld() {
        scene.reset();
        for (Dyn::ConvexMeshHolder& h : holders)
            h.DeleteHull();
    }

    void AddStatic(const Dyn::Vec3& at, const Dyn::Vec3& half) {
        const Dyn::ShapeDesc shape = Dyn::ShapeDesc::Box(half);
        const Dyn::ShapeDesc* shapes[] = {&shape};
        Dyn::BodyDesc desc;
        desc.flags = Dyn::kBodyStatic;
        desc.transform.translation = at;
        desc.shapes = shapes;
        desc.shapeCount = 1;
        scene->CreateBody(desc);
    }

    void AddRockBin(int32_t rocks) {
        for (uint32_t i = 0; i < 8; ++i) {
            const std::vector<Dyn::Vec3> points = RockPoints(i + 1);
            holders.emplace_back(static_cast<int32_t>(points.size()), points.data());
        }
        AddStatic({0.0f, -0.5f, 0.0f}, {3.5f, 0.5f, 3.5f});
        for (float side : {-1.0f, 1.0f}) {
            AddStatic({3.0f * side, 4.0f, 0.0f}, {0.5f, 4.0f, 3.5f});
            AddStatic({0.0f, 4.0f, 3.0f * side}, {3.5f, 4.0f, 0.5f});
        }
        for (int32_t i = 0; i < rocks; ++i) {
            Dyn::ShapeDesc shape;
            shape.kind = Dyn::kShapeConvexMesh;
            shape.hull = &holders[static_cast<size_t>(i % 8)];
            const Dyn::ShapeDesc* shapes[] = {&shape};
            Dyn::BodyDesc desc;
            desc.inertia = {0.1f, 0.1f, 0.1f};
            desc.transform.translation = {1.1f * static_cast<float>(i % 5) - 2.2f,
                                          0.6f + 1.1f * static_cast<float>(i / 25),
                                          1.1f * static_cast<float>((i / 5) % 5) - 2.2f};
            desc.shapes = shapes;
            desc.shapeCount = 1;
            scene->CreateBody(desc);
        }
    }

    // Every dynamic body's pose and velocities, in the order the bodies were made.
    std::vector<uint32_t> Snapshot() const {
        std::vector<float> values;
        for (const Dyn::Body* b = scene->FirstDynamicBody(); b != scene->DynamicEnd(); b = Dyn::Scene::Next(b)) {
            const float* pose = b->GetTransform().Floats();
            values.insert(values.end(), pose, pose + 12);
            for (const Dyn::Vec3& v : {b->GetLinearVelocity(), b->GetAngularVelocity()})
                values.insert(values.end(), {v.x, v.y, v.z});
        }
        std::vector<uint32_t> bits(values.size());
        std::memcpy(bits.data(), values.data(), values.size() * sizeof(float));
        return bits;
    }

    Dyn::TaskScheduler scheduler;
    std::unique_ptr<Dyn::Scene> scene;
    std::deque<Dyn::ConvexMeshHolder> holders;
    std::vector<float> samples;
};

struct cSceneCase {
    const char* name;
    std::function<void(cWorld&)> build;
    int32_t solverMode;
    // Whether a group grows large enough for the coloured solver; the others keep the per-group
    // solvers' order and numbers.
    bool coloured = false;
};

const cSceneCase kScenes[] = {
    {"Pyramid",
     [](cWorld& w) {
         physicsdemo::AddGround(*w.scene, 50.0f);
         physicsdemo::AddPyramid(*w.scene, 12);
     },
     0},
    {"Stacks",
     [](cWorld& w) {
         physicsdemo::AddGround(*w.scene, 50.0f);
         for (int s = 0; s < 16; ++s)
             physicsdemo::AddCrateStack(*w.scene, 4.0f * static_cast<float>(s % 4) - 6.0f,
                                        4.0f * static_cast<float>(s / 4) - 6.0f, 5);
     },
     0},
    {"StacksFourLaneSolver",
     [](cWorld& w) {
         physicsdemo::AddGround(*w.scene, 50.0f);
         for (int s = 0; s < 16; ++s)
             physicsdemo::AddCrateStack(*w.scene, 4.0f * static_cast<float>(s % 4) - 6.0f,
                                        4.0f * static_cast<float>(s / 4) - 6.0f, 5);
     },
     1},
    {"CratesAndBalls", [](cWorld& w) { physicsdemo::AddCrates(*w.scene); }, 1},
    {"RocksInABin", [](cWorld& w) { w.AddRockBin(100); }, 0},
    // The rocks in a bin with their pile solved by the coloured solver, from a fifth of the
    // manifolds it takes in the game.
    {"RocksInABinColoured",
     [](cWorld& w) {
         w.AddRockBin(100);
         w.scene->SetColouredGroupSize(Dyn::ColouredGroupSolver::kMinManifolds / 5);
     },
     0, true},
    {"HullsOnTerrain", [](cWorld& w) { physicsdemo::AddHulls(*w.scene, w.samples, w.holders); }, 0},
    // The rocks in a bin with the broad phase sweeping every box, as it does in large scenes, in
    // chunks of eight of its 105 proxies.
    {"RocksInABinSwept",
     [](cWorld& w) {
         w.AddRockBin(100);
         auto& broadPhase = dynamic_cast<Dyn::SAPBroadPhaseManager2&>(w.scene->GetCollisionSystem().GetBroadPhase());
         broadPhase.SetSweepThreshold(50);
         broadPhase.SetSweepChunk(8);
         EXPECT_TRUE(broadPhase.WillSweep());
     },
     0},
};

// gtest names the case by it instead of dumping the bytes.
void PrintTo(const cSceneCase& c, std::ostream* os) {
    *os << c.name;
}

struct cRun {
    std::vector<uint32_t> bits;
    // Whether the bodies met: a scene that never touched would prove nothing.
    uint32_t mostManifolds = 0;
    uint32_t colouredGroups = 0;
};

cRun StepScene(const cSceneCase& c, uint32_t workers, bool finestGrain) {
    cWorld world(workers, c.solverMode);
    c.build(world);
    if (finestGrain) world.scene->SetTaskGrain(1, 1);
    cRun run;
    for (int i = 0; i < kSteps; ++i) {
        world.scene->Simulate(0.05f);
        run.mostManifolds = std::max(run.mostManifolds, world.scene->GetCollisionSystem().GetManifoldCount());
    }
    run.bits = world.Snapshot();
    run.colouredGroups = world.scene->ColouredGroupCount();
    return run;
}

} // namespace

class PhysicsWorkerCount : public ::testing::TestWithParam<cSceneCase> {};

TEST_P(PhysicsWorkerCount, EveryWorkerCountStepsTheSceneToTheSameBits) {
    const cSceneCase& c = GetParam();
    const cRun one = StepScene(c, 1, true);
    ASSERT_FALSE(one.bits.empty());
    EXPECT_GT(one.mostManifolds, 4u);
    EXPECT_EQ(one.colouredGroups > 0, c.coloured) << one.colouredGroups << " coloured groups";
    // No thread at all: every stage on the stepping thread, the pairs tested only after the broad
    // phase's update.
    for (uint32_t workers : {0u, 2u, 4u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const cRun many = StepScene(c, workers, true);
        ASSERT_EQ(many.bits.size(), one.bits.size());
        size_t firstDifference = 0;
        while (firstDifference < one.bits.size() && many.bits[firstDifference] == one.bits[firstDifference])
            ++firstDifference;
        EXPECT_EQ(firstDifference, one.bits.size())
            << "body " << firstDifference / 18 << " value " << firstDifference % 18 << " differs";
    }
    // The game's own grains leave light stages on the stepping thread; the bits stay.
    EXPECT_EQ(StepScene(c, 8, false).bits, one.bits);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PhysicsWorkerCount, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<cSceneCase>& scene) { return std::string(scene.param.name); });
