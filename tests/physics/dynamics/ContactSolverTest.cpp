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
        float friction, slide, fall, after;
    };
    // A unit-mass box on one point: the normal impulse, equal to the speed of the fall it stops,
    // bounds friction at coefficient x impulse.
    const cCase cases[] = {
        {0.5f, 0.3f, 1.0f, 0.0f}, {0.5f, 2.0f, 1.0f, 1.5f}, {0.5f, 2.0f, 2.0f, 1.0f}, {0.0f, 2.0f, 1.0f, 2.0f}};
    for (const cCase& c : cases) {
        Dyn::Body* box = physicsdemo::AddBox(scene, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
        // No turning, so that the one point acts on the centre alone.
        box->SetInertia({0, 0, 0});
        box->SetLinearVelocity({c.slide, -c.fall, 0});
        Dyn::Manifold* m = FloorContact(box);
        m->friction = c.friction;
        Dyn::Group group = GroupOf(m);
        Dyn::LCPSolver solver(&scene);
        solver.SolveGroup(group, scene.GetSolverSettings(0.05f));
        EXPECT_NEAR(box->GetLinearVelocity().x, c.after, 1e-4f) << c.friction << " " << c.slide;
        EXPECT_NEAR(box->GetLinearVelocity().y, 0.0f, 1e-4f);
    }
}

TEST_F(ContactSolverTest, AnOffCentrePointTurnsTheBodyOnWhicheverSideOfTheManifoldItIs) {
    // A unit crate (half extents 0.5, inertia 1/6 about each axis) falls at 1 m/s onto the floor
    // on one point of its lower edge, r = (0.5, -0.5, 0) from its centre. Along the normal the
    // point has the effective mass 1 / (1 + |r x n|^2 x 6) = 1 / 2.5, so the impulse that stops
    // it is 0.4: the crate keeps falling at 0.6 m/s and turns at 6 x 0.5 x 0.4 = 1.2 rad/s about
    // z, which lifts the point at 0.6 m/s. The crate as body A of the manifold (normal pointing
    // down, into the floor) or as body B (normal up) gives the same motion.
    for (bool crateIsA : {false, true}) {
        Dyn::Body* floor = physicsdemo::AddGround(scene, 10.0f);
        Dyn::Body* crate = physicsdemo::AddBox(scene, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
        crate->SetLinearVelocity({0, -1, 0});
        // The solver reads the world inverse inertia that the velocity pass writes.
        scene.IntegrateVelocities(0.0f);
        const Dyn::Vec3 onCrate{0.5f, -0.5f, 0}, onFloor = floor->GetTransform().InverseTransformPoint({0.5f, 0, 0});
        Dyn::ManifoldCache& cache = scene.GetCollisionSystem().GetManifolds();
        Dyn::Manifold* m = crateIsA ? cache.GetManifold(crate, floor) : cache.GetManifold(floor, crate);
        if (crateIsA)
            m->AddPoint({onCrate, onFloor, {0, -1, 0}});
        else
            m->AddPoint({onFloor, onCrate, {0, 1, 0}});
        m->friction = 0.0f;
        Dyn::Group group = GroupOf(m);
        Dyn::LCPSolver solver(&scene);
        solver.SolveGroup(group, scene.GetSolverSettings(0.05f));
        EXPECT_NEAR(m->points[0].impulse, 0.4f, 1e-5f) << crateIsA;
        EXPECT_NEAR(crate->GetLinearVelocity().y, -0.6f, 1e-5f) << crateIsA;
        EXPECT_NEAR(crate->GetAngularVelocity().z, 1.2f, 1e-5f) << crateIsA;
        EXPECT_NEAR(crate->GetAngularVelocity().x, 0.0f, 1e-6f);
        scene.RemoveAllBodies();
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

// One sweep by hand, on unit masses that do not turn, frictionless, at rest but for Q and S falling
// at 1 m/s: P on the floor (F), Q on P, S on the floor beside them, two points per manifold. F-P
// has the effective mass 1, P-Q 1/2 (two unit masses). The sweeps may take F-S beside either of the
// others (it shares no moving body with them), but P's two manifolds must go in their own order,
// each point after point; taken side by side (F-P's first point, P-Q's first, ...) P would end at
// -0.25 m/s.
//   F-P first: its rows see P at rest and push nothing; P-Q's first point takes 1 x 1/2, which
//   leaves P and Q at -0.5 and its second point nothing.
//   P-Q first: 0.5 as above, then F-P's first point stops P again with 0.5.
TEST_F(ContactSolverTest, ManifoldsOnAMovingBodyKeepTheirOrderWhileOthersAreSweptBesideThem) {
    struct cCase {
        const char* order;
        float p, q, s, floorP0, pq0, floorS0;
    };
    const cCase cases[] = {{"FQS", -0.5f, -0.5f, 0.0f, 0.0f, 0.5f, 1.0f},
                           {"QFS", 0.0f, -0.5f, 0.0f, 0.5f, 0.5f, 1.0f},
                           {"FQ", -0.5f, -0.5f, -1.0f, 0.0f, 0.5f, 0.0f}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.order);
        Dyn::Body* floor = physicsdemo::AddGround(scene, 10.0f);
        Dyn::Body* p = physicsdemo::AddBox(scene, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
        Dyn::Body* q = physicsdemo::AddBox(scene, {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
        Dyn::Body* s = physicsdemo::AddBox(scene, {3, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
        for (Dyn::Body* body : {p, q, s})
            body->SetInertia({0, 0, 0});
        q->SetLinearVelocity({0, -1, 0});
        s->SetLinearVelocity({0, -1, 0});
        scene.IntegrateVelocities(0.0f);
        Dyn::ManifoldCache& cache = scene.GetCollisionSystem().GetManifolds();
        // Two points on the face where the lower body a meets the upper body b.
        auto touch = [&](Dyn::Body* a, Dyn::Body* b) {
            Dyn::Manifold* m = cache.GetManifold(a, b);
            for (float x : {-0.5f, 0.5f}) {
                const Dyn::Vec3 world = b->GetTransform().TransformPoint({x, -0.5f, 0});
                m->AddPoint({a->GetTransform().InverseTransformPoint(world), {x, -0.5f, 0}, {0, 1, 0}});
            }
            m->friction = 0.0f;
            m->restitution = 0.0f;
            return m;
        };
        Dyn::Manifold* floorP = touch(floor, p);
        Dyn::Manifold* pq = touch(p, q);
        Dyn::Manifold* floorS = touch(floor, s);
        Dyn::Group group;
        for (const char* k = c.order; *k; ++k)
            group.manifolds.PushBack(*k == 'F' ? floorP : *k == 'Q' ? pq : floorS);
        Dyn::SolverSettings settings = scene.GetSolverSettings(0.05f);
        settings.iterations = 1;
        Dyn::LCPSolver solver(&scene);
        solver.SolveGroup(group, settings);
        EXPECT_FLOAT_EQ(p->GetLinearVelocity().y, c.p);
        EXPECT_FLOAT_EQ(q->GetLinearVelocity().y, c.q);
        EXPECT_FLOAT_EQ(s->GetLinearVelocity().y, c.s);
        EXPECT_FLOAT_EQ(floorP->points[0].impulse, c.floorP0);
        EXPECT_FLOAT_EQ(floorP->points[1].impulse, 0.0f);
        EXPECT_FLOAT_EQ(pq->points[0].impulse, c.pq0);
        EXPECT_FLOAT_EQ(pq->points[1].impulse, 0.0f);
        EXPECT_FLOAT_EQ(floorS->points[0].impulse, c.floorS0);
        EXPECT_FLOAT_EQ(floorS->points[1].impulse, 0.0f);
        scene.RemoveAllBodies();
    }
}

// Whole steps of the game's scene (step 0.05 s, gravity 10, ten sweeps, correction 0.1 of the
// depth up to 0.5 m): the numbers below follow from those rules by hand.
TEST_F(ContactSolverTest, AnOverlappingBoxIsPushedOutByATenthOfItsDepthEachStepAndStays) {
    // A box sunk into a static slab. Each step the bias velocity 0.1 x depth / h moves it out by a
    // tenth of the depth (a depth beyond 0.5 counts as 0.5: 5 cm a step), and none of it becomes
    // momentum: the box never rises past touching and stays at rest.
    struct cCase {
        float depth;
        int32_t steps;
        float after;
    };
    const cCase cases[] = {{0.1f, 1, 0.09f}, {0.1f, 5, 0.059049f}, {0.1f, 20, 0.0121577f}, {1.0f, 1, 0.95f},
                           {1.0f, 10, 0.5f}, {1.0f, 11, 0.45f},    {1.0f, 20, 0.174339f}};
    for (const cCase& c : cases) {
        Dyn::TaskScheduler threads;
        threads.Init(0);
        Dyn::Scene steps(Dyn::SceneDesc{}, threads);
        physicsdemo::AddGround(steps, 10.0f);
        Dyn::Body* box = physicsdemo::AddBox(steps, {0, 0.5f - c.depth, 0}, {0.5f, 0.5f, 0.5f});
        for (int32_t i = 0; i < c.steps; ++i)
            steps.Simulate(0.05f);
        EXPECT_NEAR(0.5f - box->GetPosition().y, c.after, 1e-4f) << c.depth << " " << c.steps;
        // Ten sweeps over four points leave a trace of the first step's fall.
        EXPECT_NEAR(box->GetLinearVelocity().Length(), 0.0f, 1e-3f);
        EXPECT_NEAR(box->GetAngularVelocity().Length(), 0.0f, 1e-3f);
        for (int32_t i = c.steps; i < 200; ++i) {
            steps.Simulate(0.05f);
            ASSERT_LE(box->GetPosition().y, 0.5f + 1e-5f) << i;
        }
        EXPECT_NEAR(box->GetPosition().y, 0.5f, 1e-4f);
        EXPECT_NEAR(box->GetLinearVelocity().Length(), 0.0f, 1e-4f);
    }
}

TEST_F(ContactSolverTest, ATiltedSunkCrateIsTurnedAsWellAsLiftedByTheCorrection) {
    // A unit crate tilted about z so that its lower face drops by 0.1 from one edge to the other
    // (sin of the tilt 0.1), sunk 0.05 at the high edge and 0.15 at the low one. The bias
    // velocities lift and turn it together: each edge rises by a tenth of its own depth per step,
    // so the tilt shrinks by a tenth too.
    struct cCase {
        int32_t steps;
        float high, low;
    };
    const cCase cases[] = {{1, 0.045f, 0.135f}, {5, 0.0295245f, 0.0885735f}, {10, 0.0174339f, 0.0523017f}};
    for (const cCase& c : cases) {
        Dyn::TaskScheduler threads;
        threads.Init(0);
        Dyn::Scene steps(Dyn::SceneDesc{}, threads);
        physicsdemo::AddGround(steps, 10.0f);
        Dyn::Body* crate = physicsdemo::AddBox(steps, {}, {0.5f, 0.5f, 0.5f});
        Dyn::Matrix34 tilted;
        const float s = 0.1f, co = std::sqrt(1.0f - s * s);
        tilted.rotation.r0 = {co, s, 0};
        tilted.rotation.r1 = {-s, co, 0};
        tilted.translation = {0, 0.5f * co - 0.1f, 0};
        crate->SetTransform(tilted);
        // The lower face's corners on the +x side (the high edge) and on the -x side.
        const auto edge = [&](float x) { return -crate->GetTransform().TransformPoint({x, -0.5f, 0.5f}).y; };
        ASSERT_NEAR(edge(0.5f), 0.05f, 1e-6f);
        ASSERT_NEAR(edge(-0.5f), 0.15f, 1e-6f);
        for (int32_t i = 0; i < c.steps; ++i)
            steps.Simulate(0.05f);
        EXPECT_NEAR(edge(0.5f), c.high, 2e-4f) << c.steps;
        EXPECT_NEAR(edge(-0.5f), c.low, 2e-4f) << c.steps;
        EXPECT_NEAR(edge(0.5f), -crate->GetTransform().TransformPoint({0.5f, -0.5f, -0.5f}).y, 1e-4f);
    }
}

TEST_F(ContactSolverTest, ABallDroppedOnAPlateReboundsByItsRestitution) {
    // A ball of radius 0.5 whose lowest point starts 5 m above a slab. It falls 0.025 n(n + 1) in
    // n steps: after 20 steps it is 0.25 deep, found by step 21 at 10.5 m/s. It leaves at
    // restitution x 10.5 - 0.05, pushed out by 0.1 x 0.25 / 0.05 = 0.5 m/s during that step
    // only, then climbs by 0.05 x (v - 0.5), (v - 1.0), ... while they are positive.
    struct cCase {
        float restitution;
        float leaves;
        float apex;
    };
    // 0.5: leaves at 5.2 m/s, after the step 0.25 + 0.05 x 5.7 = 0.535 up, then 1.225 higher:
    // 1.26 m above the slab, a quarter of the 5 m drop with the 0.05 m/s the bounce loses.
    // 0: stays on the slab.
    const cCase cases[] = {{0.5f, 5.2f, 1.26f}, {0.0f, 0.0f, 0.0f}};
    for (const cCase& c : cases) {
        Dyn::TaskScheduler threads;
        threads.Init(0);
        Dyn::Scene steps(Dyn::SceneDesc{}, threads);
        Dyn::Body* plate = physicsdemo::AddGround(steps, 10.0f);
        plate->GetShape()->SetRestitution(c.restitution);
        Dyn::Body* ball = physicsdemo::AddBall(steps, {0, 5.5f, 0}, 0.5f);
        ball->GetShape()->SetRestitution(c.restitution);
        for (int32_t i = 0; i < 20; ++i)
            steps.Simulate(0.05f);
        ASSERT_NEAR(ball->GetPosition().y, 0.25f, 1e-4f);
        steps.Simulate(0.05f);
        EXPECT_NEAR(ball->GetLinearVelocity().y, c.leaves, 1e-4f) << c.restitution;
        float apex = 0.0f;
        for (int32_t i = 0; i < 19; ++i) {
            apex = std::fmax(apex, ball->GetPosition().y - 0.5f);
            steps.Simulate(0.05f);
        }
        EXPECT_NEAR(apex, c.apex, 1e-3f) << c.restitution;
    }
}

TEST_F(ContactSolverTest, ACrateOnAGentleSlopeAndAStackOfFourStandStill) {
    // Two friction rows per point, warm-started from the friction impulse the point kept: with a
    // single row along the sliding direction, starting from nothing each step, a crate on a slope
    // it should grip creeps down by a third of a millimetre a second and a stack of four leans
    // over and falls within fifteen seconds.
    Dyn::TaskScheduler threads;
    threads.Init(0);
    Dyn::Scene steps(Dyn::SceneDesc{}, threads);
    // A slab tilted by 10 degrees: the pair friction 0.5 x 0.5 exceeds tan 10 degrees = 0.18.
    Dyn::BodyDesc slope;
    slope.flags = Dyn::kBodyStatic;
    slope.transform.rotation.RotateAboutAxis({0, 0, 1}, 0.17453f);
    slope.transform.translation = {0, -0.5f, 0};
    const Dyn::ShapeDesc slab = Dyn::ShapeDesc::Box({10.0f, 0.5f, 10.0f});
    const Dyn::ShapeDesc* slabs[] = {&slab};
    slope.shapes = slabs;
    slope.shapeCount = 1;
    steps.CreateBody(slope);
    Dyn::Body* crate = physicsdemo::AddBox(steps, {}, {0.5f, 0.5f, 0.5f});
    Dyn::Matrix34 onSlope = slope.transform;
    onSlope.translation = slope.transform.translation + slope.transform.rotation.r1;
    crate->SetTransform(onSlope);
    // A stack away from the slope, on its own slab.
    Dyn::BodyDesc floor;
    floor.flags = Dyn::kBodyStatic;
    floor.transform.translation = {40.0f, -0.5f, 0};
    floor.shapes = slabs;
    floor.shapeCount = 1;
    steps.CreateBody(floor);
    physicsdemo::AddCrateStack(steps, 40.0f, 0.0f, 4);
    const Dyn::Body* top = Dyn::Scene::Next(Dyn::Scene::Next(Dyn::Scene::Next(Dyn::Scene::Next(crate))));
    for (int32_t i = 0; i < 200; ++i)
        steps.Simulate(0.05f);
    const Dyn::Vec3 crateAt = crate->GetPosition(), topAt = top->GetPosition();
    for (int32_t i = 0; i < 600; ++i)
        steps.Simulate(0.05f);
    EXPECT_LT((crate->GetPosition() - crateAt).Length(), 0.001f);
    EXPECT_LT((top->GetPosition() - topAt).Length(), 0.001f);
    EXPECT_GT(top->GetPosition().y, 3.45f);
}

TEST_F(ContactSolverTest, ABoxSlidingToAStopStaysWhereItStopped) {
    // A unit crate sliding on a slab, pair friction 0.5 x 0.5. Each step gravity gives it 0.5 m/s
    // downwards, which its four points take back with a total normal impulse of 0.5; friction then
    // takes at most 0.25 x 0.5 = 0.125 m/s of its sliding speed, so it moves 0.05 x (v - 0.125 k)
    // in step k and stops after v / 0.125 steps. Once stopped it must stay: a leftover sliding
    // speed below the millimetre a second at which the friction direction falls back to the fixed
    // one, left unresisted across that direction, walks a stopped crate on by a centimetre a minute.
    struct cCase {
        Dyn::Vec3 velocity;
        int32_t steps;
        Dyn::Vec3 stop;
    };
    const cCase cases[] = {
        // 3 m/s: 24 steps, 0.05 x (24 x 3 - 0.125 x 300) = 1.725 m.
        {{3.0f, 0, 0}, 24, {1.725f, 0.5f, 0}},
        // 2.5 m/s at an angle to both fixed directions: 20 steps, 1.1875 m along (0.8, 0, 0.6).
        {{2.0f, 0, 1.5f}, 20, {0.95f, 0.5f, 0.7125f}},
    };
    for (const cCase& c : cases) {
        Dyn::TaskScheduler threads;
        threads.Init(0);
        Dyn::Scene steps(Dyn::SceneDesc{}, threads);
        physicsdemo::AddGround(steps, 10.0f);
        Dyn::Body* crate = physicsdemo::AddBox(steps, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
        crate->SetLinearVelocity(c.velocity);
        for (int32_t i = 0; i < c.steps - 1; ++i)
            steps.Simulate(0.05f);
        EXPECT_NEAR(crate->GetLinearVelocity().Length(), 0.125f, 1e-4f) << c.velocity.x;
        steps.Simulate(0.05f);
        EXPECT_NEAR(crate->GetLinearVelocity().Length(), 0.0f, 1e-4f) << c.velocity.x;
        const Dyn::Vec3 stop = crate->GetPosition();
        EXPECT_NEAR(stop.x, c.stop.x, 1e-3f) << c.velocity.x;
        EXPECT_NEAR(stop.y, c.stop.y, 1e-3f) << c.velocity.x;
        EXPECT_NEAR(stop.z, c.stop.z, 1e-3f) << c.velocity.x;
        // A minute on.
        for (int32_t i = 0; i < 1200; ++i)
            steps.Simulate(0.05f);
        EXPECT_LT((crate->GetPosition() - stop).Length(), 1e-4f) << c.velocity.x;
        EXPECT_LT(crate->GetLinearVelocity().Length(), 1e-5f) << c.velocity.x;
    }
}
