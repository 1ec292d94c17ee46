// The coloured solver of large groups, reached here with small scenes by lowering the group size
// it takes: its colours share no moving body, and its rows carry the same weights as the
// per-group solver's once a resting scene has settled.
#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr float kStep = 0.05f;
// The impulse that holds a body of mass 1 still against gravity (10) over one step.
constexpr float kUnitWeight = 10.0f * kStep;

// Normal impulse of a manifold's points together.
float Carried(const Dyn::Manifold& m) {
    float sum = 0.0f;
    for (int32_t i = 0; i < m.count; ++i)
        sum += m.points[i].impulse;
    return sum;
}

// Checks that the last coloured solve's colours share no moving body; returns the colour count.
int32_t CheckColours(const Dyn::ColouredGroupSolver& solver) {
    uint32_t k = 0;
    for (int32_t c = 0; c < solver.ColourCount(); ++c) {
        std::set<const Dyn::Body*> moving;
        size_t movingInColour = 0;
        for (uint32_t i = 0; i < solver.ColourSize(c); ++i, ++k) {
            const Dyn::Manifold* m = solver.ColouredManifold(k);
            for (const Dyn::Body* b : {m->bodyA, m->bodyB})
                if (b->IsDynamic()) moving.insert(b), ++movingInColour;
        }
        // The overflow colour (after the 64 a body's mask holds) may share bodies: it is swept in
        // order by one thread.
        if (c < Dyn::ColouredGroupSolver::kColours) {
            EXPECT_EQ(moving.size(), movingInColour) << "colour " << c << " shares a moving body";
        }
    }
    return solver.ColourCount();
}

struct cLoad {
    const char* name;
    uint32_t workers;
    int32_t solverMode;
};

class PhysicsColouredSolver : public ::testing::TestWithParam<cLoad> {};

// A plank of mass 10 on the ground with 70 crates of mass 1 on it: every manifold shares the
// plank, so 64 of them take one colour each and the other seven share the overflow colour. At
// rest each crate's manifold carries one unit weight a step and the plank's on the ground 80.
TEST_P(PhysicsColouredSolver, APlankOfCratesCarriesItsWeightByColour) {
    constexpr int32_t kCrates = 70;
    Dyn::TaskScheduler scheduler;
    scheduler.Init(GetParam().workers);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    scene.SetSolverMode(GetParam().solverMode);
    scene.SetColouredGroupSize(2);
    const Dyn::Body* ground = physicsdemo::AddGround(scene, 30.0f);
    const Dyn::Body* plank = physicsdemo::AddBox(scene, {0.0f, 0.5f, 0.0f}, {20.0f, 0.5f, 1.0f}, 10.0f);
    for (int32_t i = 0; i < kCrates; ++i)
        physicsdemo::AddBox(scene, {0.55f * static_cast<float>(i) - 19.0f, 1.26f, 0.0f}, {0.25f, 0.25f, 0.25f});
    for (int step = 0; step < 60; ++step)
        scene.Simulate(kStep);

    EXPECT_GT(scene.ColouredGroupCount(), 0u);
    EXPECT_EQ(CheckColours(scene.GetColouredSolver()), Dyn::ColouredGroupSolver::kColours + 1);
    EXPECT_EQ(scene.GetColouredSolver().ColourSize(Dyn::ColouredGroupSolver::kColours), 7u);
    const Dyn::ManifoldCache& manifolds = scene.GetCollisionSystem().GetManifolds();
    int32_t crates = 0;
    for (const Dyn::Manifold* m = manifolds.First(); m != manifolds.End(); m = m->next) {
        ASSERT_TRUE(m->bodyA == plank || m->bodyB == plank);
        const bool onGround = m->bodyA == ground || m->bodyB == ground;
        EXPECT_NEAR(Carried(*m), onGround ? (kCrates + 10) * kUnitWeight : kUnitWeight, 0.002f);
        crates += onGround ? 0 : 1;
    }
    EXPECT_EQ(crates, kCrates);
    for (const Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b))
        EXPECT_LT(b->GetLinearVelocity().Length(), 1e-3f);
}

// A stack of three crates: two colours, alternating up the stack; each contact carries the
// crates above it.
TEST_P(PhysicsColouredSolver, AStackCarriesTheCratesAboveEachContact) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(GetParam().workers);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    scene.SetSolverMode(GetParam().solverMode);
    scene.SetColouredGroupSize(2);
    physicsdemo::AddGround(scene, 10.0f);
    physicsdemo::AddCrateStack(scene, 0.0f, 0.0f, 3);
    for (int step = 0; step < 60; ++step)
        scene.Simulate(kStep);

    EXPECT_EQ(CheckColours(scene.GetColouredSolver()), 2);
    const Dyn::ManifoldCache& manifolds = scene.GetCollisionSystem().GetManifolds();
    uint32_t count = 0;
    for (const Dyn::Manifold* m = manifolds.First(); m != manifolds.End(); m = m->next, ++count) {
        // The crates are 1 m tall: the contact at height y, half a crate below the upper body's
        // centre, carries the crates above it.
        const float y = std::fmax(m->bodyA->GetPosition().y, m->bodyB->GetPosition().y) - 0.5f;
        const float above = 3.0f - std::round(y);
        EXPECT_NEAR(Carried(*m), above * kUnitWeight, 0.002f) << "contact at " << y;
    }
    EXPECT_EQ(count, 3u);
}

// A crate sliding at 2 m/s along the ground: friction 0.25 (0.5 of each shape, multiplied) takes
// 0.25 x 10 x 0.05 = 0.125 m/s a step, so after 8 steps it slides at 1 m/s.
TEST_P(PhysicsColouredSolver, ASlidingCrateSlowsByItsFriction) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(GetParam().workers);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    scene.SetSolverMode(GetParam().solverMode);
    scene.SetColouredGroupSize(1);
    physicsdemo::AddGround(scene, 50.0f);
    Dyn::Body* crate = physicsdemo::AddBox(scene, {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    // One step to make the contact, then the slide starts.
    scene.Simulate(kStep);
    crate->SetLinearVelocity({2.0f, 0.0f, 0.0f});
    for (int step = 0; step < 8; ++step)
        scene.Simulate(kStep);
    EXPECT_GT(scene.ColouredGroupCount(), 0u);
    EXPECT_NEAR(crate->GetLinearVelocity().x, 1.0f, 0.01f);
}

// A crate started 5 cm into the ground is pushed out by a tenth of its depth each step (the
// position correction), not by its velocity: after 20 steps 0.05 x 0.9^20 = 6.1 mm are left.
TEST_P(PhysicsColouredSolver, ASunkenCrateRisesByATenthOfItsDepthAStep) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(GetParam().workers);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    scene.SetSolverMode(GetParam().solverMode);
    scene.SetColouredGroupSize(1);
    physicsdemo::AddGround(scene, 50.0f);
    const Dyn::Body* crate = physicsdemo::AddBox(scene, {0.0f, 0.45f, 0.0f}, {0.5f, 0.5f, 0.5f});
    for (int step = 0; step < 20; ++step)
        scene.Simulate(kStep);
    EXPECT_GT(scene.ColouredGroupCount(), 0u);
    EXPECT_NEAR(crate->GetPosition().y, 0.5f - 0.05f * std::pow(0.9f, 20.0f), 0.001f);
    EXPECT_NEAR(crate->GetLinearVelocity().y, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Loads, PhysicsColouredSolver,
                         ::testing::Values(cLoad{"OneWorker", 1, 0}, cLoad{"EightWorkers", 8, 0},
                                           cLoad{"FourLaneRows", 8, 1}),
                         [](const ::testing::TestParamInfo<cLoad>& load) { return std::string(load.param.name); });

} // namespace
