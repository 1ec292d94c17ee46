#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PhysicsBodyTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler.Init(1); }

    // A dynamic body without gravity, standing still at the origin.
    Dyn::Body* Floating(Dyn::BodyDesc desc = {}) {
        desc.flags |= Dyn::kBodyNoGravity;
        return scene.CreateBody(desc);
    }

    Dyn::TaskScheduler scheduler;
    Dyn::Scene scene{Dyn::SceneDesc{}, scheduler};
};

} // namespace

TEST_F(PhysicsBodyTest, AFreeBodyFallsAsTheStepFormulasSayInFloat) {
    Dyn::Body* body = scene.CreateBody(physicsdemo::DroppedBody(100.0f));
    float v = 0.0f, y = 100.0f;
    for (int step = 1; step <= 60; ++step) {
        scene.Simulate(0.05f);
        v = v + -10.0f * 0.05f;
        y = y + v * 0.05f;
        ASSERT_EQ(body->GetLinearVelocity().y, v) << "step " << step;
        ASSERT_EQ(body->GetPosition().y, y) << "step " << step;
        EXPECT_EQ(body->GetPosition().x, 0.0f);
    }
    // Close to the exact fall of 3 s: 0.5 g t^2 plus the half-step lead of the integrator.
    EXPECT_NEAR(y, 100.0f - 45.0f - 0.75f, 0.01f);
}

TEST_F(PhysicsBodyTest, DampingActsInBothPassesAndNeverReversesTheVelocity) {
    struct cCase {
        float damping;
        float expected;
    };
    // Factor 1 - 0.05 d applied twice; 20 = 1/h and more stop the body at once.
    for (const cCase c : {cCase{2.0f, 4.0f * 0.9f * 0.9f}, cCase{20.0f, 0.0f}, cCase{30.0f, 0.0f}}) {
        Dyn::BodyDesc desc;
        desc.linearVelocity = {4.0f, 0.0f, 0.0f};
        desc.angularVelocity = {0.0f, 4.0f, 0.0f};
        desc.linearDamping = c.damping;
        desc.angularDamping = c.damping;
        Dyn::Body* body = Floating(desc);
        scene.Simulate(0.05f);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, c.expected) << c.damping;
        EXPECT_FLOAT_EQ(body->GetAngularVelocity().y, c.expected) << c.damping;
        EXPECT_GE(body->GetLinearVelocity().x, 0.0f);
        scene.RemoveBody(body);
    }
}

TEST_F(PhysicsBodyTest, SpeedsAboveTheLimitsAreCutToThemInTheSameDirection) {
    Dyn::BodyDesc desc;
    desc.linearVelocity = {7.2f, 9.6f, 0.0f};
    desc.angularVelocity = {0.0f, 0.0f, -5.0f};
    desc.maxLinearSpeed = 10.0f;
    desc.maxAngularSpeed = 2.0f;
    Dyn::Body* body = Floating(desc);
    scene.Simulate(0.05f);
    EXPECT_NEAR(body->GetLinearVelocity().x, 6.0f, 1e-5f);
    EXPECT_NEAR(body->GetLinearVelocity().y, 8.0f, 1e-5f);
    EXPECT_NEAR(body->GetAngularVelocity().z, -2.0f, 1e-5f);
    // The body moved with its speed before the cut.
    EXPECT_NEAR(body->GetPosition().y, 9.6f * 0.05f, 1e-6f);
}

TEST_F(PhysicsBodyTest, AYawOnlyBodyKeepsOnlyItsOwnYTermForTheSolverButTurnsFullyUnderTorque) {
    Dyn::BodyDesc desc;
    desc.yawOnly = 1;
    desc.inertia = {1.0f, 2.0f, 4.0f};
    // Turned 90 degrees about x: the body's y axis points along world z.
    desc.transform.rotation.r1 = {0.0f, 0.0f, 1.0f};
    desc.transform.rotation.r2 = {0.0f, -1.0f, 0.0f};
    Dyn::Body* body = Floating(desc);
    body->AddTorque({1.0f, 1.0f, 1.0f});
    scene.IntegrateVelocities(0.05f);
    const Dyn::Matrix33& inertia = body->GetMotion()->worldInverseInertia;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(inertia[i][j], i == 2 && j == 2 ? 0.5f : 0.0f) << i << j;
    // The torque used the full tensor: world x has 1/1, world y the body's z (1/4), world z 1/2.
    EXPECT_FLOAT_EQ(body->GetAngularVelocity().x, 0.05f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity().y, 0.0125f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity().z, 0.025f);
}

TEST_F(PhysicsBodyTest, TwentyOneQuietStepsMakeASleepCandidateAndMotionResetsTheCount) {
    Dyn::Body* body = Floating();
    for (int step = 1; step <= 20; ++step)
        scene.Simulate(0.05f);
    EXPECT_FALSE(body->IsResting());
    EXPECT_EQ(body->GetSleepCounter(), 0);
    scene.Simulate(0.05f);
    EXPECT_TRUE(body->IsResting());
    EXPECT_EQ(body->GetSleepCounter(), -1);
    // Waking through an accessor clears the bits but leaves the counter; the moving step refills it.
    body->SetLinearVelocity({1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(body->IsResting());
    EXPECT_EQ(body->GetSleepCounter(), -1);
    scene.SetSleepDelay(7);
    scene.Simulate(0.05f);
    EXPECT_EQ(body->GetSleepCounter(), 7);
    // A candidate's velocities shrink by 0.9 every quiet step.
    scene.SetLinearSleepThreshold(2.0f);
    for (int step = 0; step < 8; ++step)
        scene.Simulate(0.05f);
    EXPECT_TRUE(body->IsResting());
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0.9f);
}

TEST_F(PhysicsBodyTest, DrawingInterpolatesBetweenTheLastTwoStepsAndATeleportDoesNotSlide) {
    Dyn::Body* body = scene.CreateBody(physicsdemo::DroppedBody(10.0f));
    scene.Simulate(0.05f);
    const Dyn::Matrix34 half = body->GetInterpolatedTransform(0.5f);
    EXPECT_FLOAT_EQ(half.translation.y, (10.0f + body->GetPosition().y) / 2.0f);
    Dyn::Matrix34 elsewhere;
    elsewhere.rotation.r0 = {0.0f, 1.0f, 0.0f};
    elsewhere.rotation.r1 = {-1.0f, 0.0f, 0.0f};
    elsewhere.translation = {5.0f, 6.0f, 7.0f};
    body->SetTransform(elsewhere);
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(body->GetInterpolatedTransform(t), elsewhere) << t;
}

TEST_F(PhysicsBodyTest, MassesAndInertiasThatAreNotPositiveStoreZeroInverses) {
    Dyn::BodyDesc desc;
    desc.mass = 0.0f;
    desc.inertia = {0.0f, -2.0f, 4.0f};
    Dyn::Body* body = Floating(desc);
    EXPECT_EQ(body->GetMotion()->inverseMass, 0.0f);
    EXPECT_EQ(body->GetMotion()->inverseInertia, Dyn::Vec3(0.0f, 0.0f, 0.25f));
    EXPECT_TRUE(std::isinf(body->GetInertia().x));
    body->AddForceAtPosition({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    scene.Simulate(0.05f);
    EXPECT_EQ(body->GetLinearVelocity(), Dyn::Vec3(0.0f, 0.0f, 0.0f));
    // The torque (0, 0, -1) turns the body only about z, the one axis with an inertia.
    EXPECT_FLOAT_EQ(body->GetAngularVelocity().z, -0.0125f);
    body->SetMass(-3.0f);
    body->SetInertia({2.0f, 0.0f, -1.0f});
    EXPECT_EQ(body->GetMotion()->inverseMass, 0.0f);
    EXPECT_EQ(body->GetMotion()->inverseInertia, Dyn::Vec3(0.5f, 0.0f, 0.0f));
    body->SetMass(4.0f);
    EXPECT_EQ(body->GetMass(), 4.0f);
}

// A ship's buoyancy and drag are forces at points of its hull: the torque is taken about the body's
// position, and every push wakes a resting body.
TEST_F(PhysicsBodyTest, AForceAtAPointAddsItsTorqueAboutThePositionAndWakesTheBody) {
    Dyn::BodyDesc desc;
    desc.transform.translation = {2.0f, 0.0f, 0.0f};
    Dyn::Body* body = Floating(desc);
    body->AddForce({1.0f, 0.0f, 0.0f});
    body->SetResting();
    body->SetAsleep();
    // d = (5, 0, 1) - (2, 0, 0) = (3, 0, 1); d x F with F = (0, -10, 0) is (10, 0, -30).
    body->AddForceAtPosition({0.0f, -10.0f, 0.0f}, {5.0f, 0.0f, 1.0f});
    EXPECT_EQ(body->GetMotion()->force, Dyn::Vec3(1.0f, -10.0f, 0.0f));
    EXPECT_EQ(body->GetMotion()->torque, Dyn::Vec3(10.0f, 0.0f, -30.0f));
    EXPECT_FALSE(body->IsResting());
    EXPECT_FALSE(body->IsAsleep());
    body->AddTorque({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(body->GetMotion()->torque, Dyn::Vec3(11.0f, 2.0f, -27.0f));
    body->SetForce({0.0f, 0.0f, 4.0f});
    EXPECT_EQ(body->GetMotion()->force, Dyn::Vec3(0.0f, 0.0f, 4.0f));
}

TEST_F(PhysicsBodyTest, StaticBodiesShareOneMotionRecordAndHaveNoMass) {
    Dyn::BodyDesc desc;
    desc.flags = Dyn::kBodyStatic;
    desc.mass = 5.0f;
    desc.transform.translation = {1.0f, 2.0f, 3.0f};
    Dyn::Body* a = scene.CreateBody(desc);
    Dyn::Body* b = scene.CreateBody(desc);
    EXPECT_EQ(a->GetMotion(), b->GetMotion());
    EXPECT_EQ(a->GetMass(), 0.0f);
    EXPECT_EQ(a->GetMotion()->inverseMass, 0.0f);
    EXPECT_EQ(scene.StaticBodyCount(), 2u);
    EXPECT_EQ(scene.DynamicBodyCount(), 0u);
    scene.Simulate(0.05f);
    EXPECT_EQ(a->GetPosition(), Dyn::Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(PhysicsBodyTest, RemovedBodiesGoAtTheNextSimulateOnceEvenWhenQueuedTwice) {
    Dyn::Body* first = scene.CreateBody(physicsdemo::DroppedBody(1.0f));
    Dyn::Body* second = scene.CreateBody(physicsdemo::DroppedBody(2.0f));
    scene.RemoveBody(first);
    scene.RemoveBody(first);
    EXPECT_EQ(scene.DynamicBodyCount(), 2u);
    scene.Simulate(0.05f);
    EXPECT_EQ(scene.DynamicBodyCount(), 1u);
    EXPECT_EQ(scene.FirstDynamicBody(), second);
    // The freed record is reused once, by the next body only.
    Dyn::Body* third = scene.CreateBody(physicsdemo::DroppedBody(3.0f));
    Dyn::Body* fourth = scene.CreateBody(physicsdemo::DroppedBody(4.0f));
    EXPECT_EQ(third, first);
    EXPECT_NE(fourth, first);
    EXPECT_EQ(third->GetPosition().y, 3.0f);
    EXPECT_EQ(third->GetSleepCounter(), 20);
    EXPECT_EQ(scene.DynamicBodyCount(), 3u);
    scene.RemoveBody(second);
    scene.RemoveAllBodies();
    scene.Simulate(0.05f);
    EXPECT_EQ(scene.DynamicBodyCount(), 0u);
    EXPECT_EQ(scene.FirstDynamicBody(), scene.DynamicEnd());
}

// A static box of half size (1, 2, 3) turned a quarter about z at (10, 0, 0): its body box (the
// half sizes plus the 0.02 margin) lies along x with its y extent, and moving it moves the box in
// the broad phase without touching the shared motion record.
TEST_F(PhysicsBodyTest, AStaticBodysBroadPhaseBoxFollowsItsPoseAndShapesMergeIntoTheBodyBox) {
    const Dyn::ShapeDesc box = Dyn::ShapeDesc::Box({1.0f, 2.0f, 3.0f});
    const Dyn::ShapeDesc* one[] = {&box};
    Dyn::BodyDesc desc;
    desc.flags = Dyn::kBodyStatic;
    desc.transform.rotation.r0 = {0.0f, 1.0f, 0.0f};
    desc.transform.rotation.r1 = {-1.0f, 0.0f, 0.0f};
    desc.transform.translation = {10.0f, 0.0f, 0.0f};
    desc.shapes = one;
    desc.shapeCount = 1;
    Dyn::Body* wall = scene.CreateBody(desc);
    ASSERT_TRUE(wall->IsInBroadPhase());
    const Dyn::Matrix34 sharedBefore = wall->GetMotion()->previousTransform;
    auto expectBox = [&](const Dyn::Vec3& low, const Dyn::Vec3& high) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(wall->GetProxy()->box.min[k], low[k], 1e-5f) << k;
            EXPECT_NEAR(wall->GetProxy()->box.max[k], high[k], 1e-5f) << k;
        }
    };
    expectBox({7.98f, -1.02f, -3.02f}, {12.02f, 1.02f, 3.02f});
    wall->SetTransform(Dyn::Matrix34::Translation({0.0f, 5.0f, 0.0f}));
    expectBox({-1.02f, 2.98f, -3.02f}, {1.02f, 7.02f, 3.02f});
    EXPECT_EQ(wall->GetMotion()->previousTransform, sharedBefore);

    // A sphere of radius 1 at (0, 2, 0) and a unit box at the origin: the body box holds both.
    const Dyn::ShapeDesc sphere = Dyn::ShapeDesc::Sphere(1.0f, {0.0f, 2.0f, 0.0f});
    const Dyn::ShapeDesc cube = Dyn::ShapeDesc::Box({1.0f, 1.0f, 1.0f});
    const Dyn::ShapeDesc* two[] = {&sphere, &cube};
    Dyn::BodyDesc both;
    both.shapes = two;
    both.shapeCount = 2;
    const Dyn::Body* body = scene.CreateBody(both);
    EXPECT_EQ(body->GetShape()->GetKind(), Dyn::kShapeBox);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(body->GetLocalBounds().min[k], -1.02f, 1e-5f) << k;
        EXPECT_NEAR(body->GetLocalBounds().max[k], k == 1 ? 3.02f : 1.02f, 1e-5f) << k;
    }
}

// A quarter turn about y in one step (w = (pi / 2) / 0.05): half way the drawn pose is the
// element-wise mean of the two, not a rotation.
TEST_F(PhysicsBodyTest, TheDrawnPoseHalfWayThroughATurnIsTheMeanOfBothPoses) {
    Dyn::BodyDesc desc;
    desc.inertia = {1.0f, 1.0f, 1.0f};
    desc.angularVelocity = {0.0f, Dyn::kPi / 2.0f / 0.05f, 0.0f};
    Dyn::Body* body = Floating(desc);
    scene.Simulate(0.05f);
    const Dyn::Matrix34 half = body->GetInterpolatedTransform(0.5f);
    const Dyn::Vec3 rows[3] = {{0.5f, 0.0f, -0.5f}, {0.0f, 1.0f, 0.0f}, {0.5f, 0.0f, 0.5f}};
    const Dyn::Vec3* got[3] = {&half.rotation.r0, &half.rotation.r1, &half.rotation.r2};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR((*got[i])[k], rows[i][k], 1e-5f) << i << " " << k;
}

TEST_F(PhysicsBodyTest, RemovingABodyTakesItsManifoldsFromTheBodiesItTouched) {
    Dyn::Body* ground = physicsdemo::AddGround(scene, 10.0f);
    Dyn::Body* crate = physicsdemo::AddBox(scene, {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Dyn::Body* other = physicsdemo::AddBox(scene, {3.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    scene.Simulate(0.05f);
    ASSERT_EQ(ground->GetManifolds().Count(), 2u);
    const uint32_t live = scene.GetCollisionSystem().GetManifolds().Count();
    scene.RemoveBody(crate);
    scene.Simulate(0.05f);
    ASSERT_EQ(ground->GetManifolds().Count(), 1u);
    EXPECT_EQ(ground->GetManifolds()[0]->bodyB == other || ground->GetManifolds()[0]->bodyA == other, true);
    EXPECT_EQ(scene.GetCollisionSystem().GetManifolds().Count(), live - 1);
}

// Forces and torques act for the step they were added in: mass 2 pushed by (4, 0, 0) reaches
// 4 x 0.05 / 2 = 0.1 m/s and keeps it; inertia 1 under (0, 1, 0) reaches 0.05 rad/s and keeps it.
TEST_F(PhysicsBodyTest, AForceOrTorqueActsForTheStepItWasAddedIn) {
    Dyn::BodyDesc desc;
    desc.mass = 2.0f;
    desc.inertia = {1.0f, 1.0f, 1.0f};
    Dyn::Body* body = Floating(desc);
    body->AddForce({4.0f, 0.0f, 0.0f});
    body->AddTorque({0.0f, 1.0f, 0.0f});
    for (int step = 0; step < 2; ++step) {
        scene.Simulate(0.05f);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0.1f) << step;
        EXPECT_FLOAT_EQ(body->GetAngularVelocity().y, 0.05f) << step;
    }
    EXPECT_FLOAT_EQ(body->GetPosition().x, 0.01f);
}
