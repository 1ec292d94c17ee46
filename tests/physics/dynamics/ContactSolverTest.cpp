#include "physics/PhysicsScene.h"
#include "physics/dynamics/LCPSolver.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/Shape.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ContactSolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler.Init(0);
        // A call too short to step: the workspaces tell bodies met in this call by its number.
        scene.Simulate(0.00001f);
    }
    // A manifold of one point between a static floor and a body touching it from above at y 0.
    Dyn::Manifold* FloorContact(Dyn::Body* body, float depth = 0.0f) {
        Dyn::Body* floor = physicsdemo::AddGround(scene, 10.0f);
        Dyn::Manifold* m = scene.GetCollisionSystem().GetManifolds().GetManifold(floor, body);
        const Dyn::Vec3 onBody = body->GetTransform().InverseTransformPoint({0, -depth, 0});
        m->AddPoint({floor->GetTransform().InverseTransformPoint({0, 0, 0}), onBody, {0, 1, 0}});
        m->friction = 0.0f;
        return m;
    }
    Dyn::Group GroupOf(Dyn::Manifold* m) {
        Dyn::Group group;
        group.manifolds.PushBack(m);
        return group;
    }
    Dyn::TaskScheduler scheduler;
    Dyn::Scene scene{Dyn::SceneDesc{}, scheduler};
};

} // namespace

TEST_F(ContactSolverTest, RestitutionBouncesAboveTheThresholdOnly) {
    struct cCase {
        float restitution, speed, after;
    };
    const cCase cases[] = {{1.0f, 10.0f, 9.95f}, {0.5f, 10.0f, 4.95f}, {1.0f, 0.04f, 0.0f}, {0.0f, 10.0f, 0.0f}};
    for (const cCase& c : cases) {
        Dyn::Body* ball = physicsdemo::AddBall(scene, {0, 0.5f, 0}, 0.5f);
        ball->SetLinearVelocity({0, -c.speed, 0});
        Dyn::Manifold* m = FloorContact(ball);
        m->restitution = c.restitution;
        Dyn::Group group = GroupOf(m);
        Dyn::LCPSolver solver(&scene);
        solver.SolveGroup(group, scene.GetSolverSettings(0.05f));
        EXPECT_NEAR(ball->GetLinearVelocity().y, c.after, 1e-4f) << c.restitution << " " << c.speed;
        EXPECT_NEAR(m->points[0].impulse, c.speed + c.after, 1e-4f);
    }
}

TEST_F(ContactSolverTest, PenetrationIsCorrectedByBiasVelocitiesUpToTheDeepestCorrected) {
    for (float depth : {0.1f, 2.0f}) {
        Dyn::Body* box = physicsdemo::AddBox(scene, {0, 0.5f - depth, 0}, {0.5f, 0.5f, 0.5f});
        Dyn::Manifold* m = FloorContact(box, depth);
        ASSERT_NEAR(m->points[0].depth, depth, 1e-5f);
        Dyn::Group group = GroupOf(m);
        Dyn::LCPSolver solver(&scene);
        solver.SolveGroup(group, scene.GetSolverSettings(0.05f));
        EXPECT_NEAR(box->GetMotion()->linearCorrection.y, 0.1f * std::fmin(depth, 0.5f) / 0.05f, 1e-4f);
        // Bias velocities are not momentum.
        EXPECT_EQ(box->GetLinearVelocity().y, 0.0f);
        EXPECT_GT(m->points[0].biasImpulse, 0.0f);
    }
}

TEST_F(ContactSolverTest, FrictionStopsSlidingUpToItsBound) {
    struct cCase {
        float friction, slide, after;
    };
    // A unit-mass box on one point: the normal impulse of 1 bounds friction at the coefficient.
    const cCase cases[] = {{0.5f, 0.3f, 0.0f}, {0.5f, 2.0f, 1.5f}, {0.0f, 2.0f, 2.0f}};
    for (const cCase& c : cases) {
        Dyn::Body* box = physicsdemo::AddBox(scene, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
        // No turning, so that the one point acts on the centre alone.
        box->SetInertia({0, 0, 0});
        box->SetLinearVelocity({c.slide, -1.0f, 0});
        Dyn::Manifold* m = FloorContact(box);
        m->friction = c.friction;
        Dyn::Group group = GroupOf(m);
        Dyn::LCPSolver solver(&scene);
        solver.SolveGroup(group, scene.GetSolverSettings(0.05f));
        EXPECT_NEAR(box->GetLinearVelocity().x, c.after, 1e-4f) << c.friction << " " << c.slide;
        EXPECT_NEAR(box->GetLinearVelocity().y, 0.0f, 1e-4f);
    }
}

// An immovable body (no mass, no inertia) on a static one: its rows have nothing to push, and
// their effective mass must not become infinite and poison the group with NaN.
TEST_F(ContactSolverTest, AnImmovableBodyOnAStaticOneLeavesTheGroupFinite) {
    physicsdemo::AddGround(scene, 10.0f);
    const Dyn::ShapeDesc cube = Dyn::ShapeDesc::Box({0.5f, 0.5f, 0.5f});
    const Dyn::ShapeDesc* shapes[] = {&cube};
    Dyn::BodyDesc desc;
    desc.mass = 0.0f;
    desc.inertia = {0, 0, 0};
    desc.flags = Dyn::kBodyNoGravity;
    desc.transform.translation = {0, 0.5f, 0};
    desc.shapes = shapes;
    desc.shapeCount = 1;
    Dyn::Body* stuck = scene.CreateBody(desc);
    Dyn::Body* crate = physicsdemo::AddBox(scene, {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 20; ++i)
        scene.Simulate(0.05f);
    for (const Dyn::Body* body : {stuck, crate}) {
        EXPECT_TRUE(std::isfinite(body->GetPosition().y));
        EXPECT_TRUE(std::isfinite(body->GetLinearVelocity().y));
    }
    EXPECT_NEAR(crate->GetPosition().y, 1.5f, 0.05f);
}

TEST_F(ContactSolverTest, StaticBodiesReadAsStillWhateverTheirSharedRecordHolds) {
    Dyn::Body* box = physicsdemo::AddBox(scene, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Dyn::Manifold* m = FloorContact(box);
    // Written through a static body, the velocity lands in the record every static body shares.
    scene.FirstStaticBody()->SetLinearVelocity({0, 50, 0});
    Dyn::Group group = GroupOf(m);
    Dyn::LCPSolver solver(&scene);
    solver.SolveGroup(group, scene.GetSolverSettings(0.05f));
    EXPECT_NEAR(box->GetLinearVelocity().y, 0.0f, 1e-5f);
    EXPECT_EQ(solver.SlotCount(), 2);
}

TEST_F(ContactSolverTest, TheFourLaneSolverGivesTheSameResultsAndSizesItsBufferPerFourManifolds) {
    for (int32_t mode : {0, 1}) {
        Dyn::Scene other(Dyn::SceneDesc{}, scheduler);
        other.SetSolverMode(mode);
        physicsdemo::AddGround(other, 20.0f);
        physicsdemo::AddPyramid(other, 4);
        physicsdemo::AddBall(other, {0.3f, 6.0f, 0.2f}, 0.5f);
        for (int i = 0; i < 40; ++i)
            other.Simulate(0.05f);
        static float firstX[64], firstY[64];
        int index = 0;
        for (const Dyn::Body* b = other.FirstDynamicBody(); b != other.DynamicEnd(); b = Dyn::Scene::Next(b), ++index) {
            if (mode == 0) {
                firstX[index] = b->GetPosition().x;
                firstY[index] = b->GetPosition().y;
            } else {
                EXPECT_EQ(b->GetPosition().x, firstX[index]) << index;
                EXPECT_EQ(b->GetPosition().y, firstY[index]) << index;
            }
        }
    }
    Dyn::LCPSolver2 solver(&scene);
    Dyn::Group group;
    Dyn::Body* box = physicsdemo::AddBox(scene, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Dyn::Manifold* m = FloorContact(box);
    for (int i = 0; i < 5; ++i)
        group.manifolds.PushBack(m);
    solver.Prepare(group, scene.GetSolverSettings(0.05f));
    EXPECT_EQ(solver.BufferBytes(), 8u * Dyn::LCPSolver2::kManifoldBytes);
}

TEST_F(ContactSolverTest, ImpulsesGoBackToThePointsInRowOrder) {
    Dyn::Body* floor = physicsdemo::AddGround(scene, 10.0f);
    Dyn::Group group;
    Dyn::ManifoldCache& cache = scene.GetCollisionSystem().GetManifolds();
    const int counts[] = {3, 4, 1};
    for (int k = 0; k < 3; ++k) {
        Dyn::Body* box = physicsdemo::AddBox(scene, {3.0f * static_cast<float>(k), 0.5f, 0}, {0.5f, 0.5f, 0.5f});
        Dyn::Manifold* m = cache.GetManifold(floor, box);
        for (int j = 0; j < counts[k]; ++j) {
            const Dyn::Vec3 corner{j & 1 ? 0.5f : -0.5f, -0.5f, j & 2 ? 0.5f : -0.5f};
            m->AddPoint({floor->GetTransform().InverseTransformPoint(box->GetTransform().TransformPoint(corner)),
                         corner,
                         {0, 1, 0}});
        }
        box->SetLinearVelocity({0, -1, 0});
        group.manifolds.PushBack(m);
    }
    Dyn::LCPSolver solver(&scene);
    solver.SolveGroup(group, scene.GetSolverSettings(0.05f));
    float total[3] = {};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(group.manifolds[k]->count, counts[k]);
        for (int j = 0; j < counts[k]; ++j)
            total[k] += group.manifolds[k]->points[j].impulse;
        // Each box is stopped by its own points' impulses: a unit mass at 1 m/s.
        EXPECT_NEAR(total[k], 1.0f, 0.05f) << k;
    }
    EXPECT_EQ(solver.SlotCount(), 4);
}
