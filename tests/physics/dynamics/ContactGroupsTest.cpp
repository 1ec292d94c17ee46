#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/Shape.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class ContactGroupsTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler.Init(2); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            scene.Simulate(0.05f);
    }
    Dyn::TaskScheduler scheduler;
    Dyn::Scene scene{Dyn::SceneDesc{}, scheduler};
};

class cReportCounter : public Dyn::ContactListener {
public:
    void OnContacts(const Dyn::ContactReport* reports, int32_t count) override {
        ++calls;
        points = count;
        if (count > 0) first = reports[0];
        all.assign(reports, reports + count);
    }
    int32_t calls = 0;
    int32_t points = 0;
    Dyn::ContactReport first;
    std::vector<Dyn::ContactReport> all;
};

class cShapeCallback : public Dyn::ContactCallback {
public:
    using Dyn::ContactCallback::ContactCallback;
    void OnContact(const Dyn::ShapeContactReport& report) override {
        ++calls;
        last = report;
    }
    int32_t calls = 0;
    Dyn::ShapeContactReport last;
};

} // namespace

TEST_F(ContactGroupsTest, StacksOnOneFloorAreSeparateGroups) {
    physicsdemo::AddGround(scene, 20.0f);
    physicsdemo::AddCrateStack(scene, -3.0f, 0.0f, 3);
    scene.Simulate(0.05f);
    scene.CreateGroups();
    ASSERT_EQ(scene.GroupCount(), 1u);
    EXPECT_EQ(scene.GetGroup(0).manifolds.Count(), 3u);
    physicsdemo::AddCrateStack(scene, 3.0f, 0.0f, 3);
    scene.Simulate(0.05f);
    scene.CreateGroups();
    ASSERT_EQ(scene.GroupCount(), 2u);
    EXPECT_EQ(scene.GetGroup(1).manifolds.Count(), 3u);
    scene.SleepGroups();
    EXPECT_EQ(scene.GroupCount(), 0u);
}

// The groups of a step keep the storage of the last step's: a group that shrinks holds only its
// own manifolds, and a group count that falls leaves none over.
TEST_F(ContactGroupsTest, EachGroupingHoldsOnlyItsOwnManifolds) {
    physicsdemo::AddGround(scene, 20.0f);
    Dyn::Body* first[3];
    for (int32_t i = 0; i < 3; ++i)
        first[i] = physicsdemo::AddBox(scene, {-3.0f, 0.5f + static_cast<float>(i), 0.0f}, {0.5f, 0.5f, 0.5f});
    Dyn::Body* second[2];
    for (int32_t i = 0; i < 2; ++i)
        second[i] = physicsdemo::AddBox(scene, {3.0f, 0.5f + static_cast<float>(i), 0.0f}, {0.5f, 0.5f, 0.5f});
    scene.Simulate(0.05f);
    scene.CreateGroups();
    ASSERT_EQ(scene.GroupCount(), 2u);
    EXPECT_EQ(scene.GetGroup(0).manifolds.Count(), 3u);
    EXPECT_EQ(scene.GetGroup(1).manifolds.Count(), 2u);
    // The first stack loses its top two crates, the second goes: one crate on the ground is left.
    scene.RemoveBody(first[1]);
    scene.RemoveBody(first[2]);
    for (Dyn::Body* b : second)
        scene.RemoveBody(b);
    scene.Simulate(0.05f);
    scene.CreateGroups();
    ASSERT_EQ(scene.GroupCount(), 1u);
    ASSERT_EQ(scene.GetGroup(0).manifolds.Count(), 1u);
    const Dyn::Manifold* m = scene.GetGroup(0).manifolds[0];
    EXPECT_TRUE(m->bodyA == first[0] || m->bodyB == first[0]);
    // A second grouping of the same contacts finds the same group.
    scene.CreateGroups();
    ASSERT_EQ(scene.GroupCount(), 1u);
    EXPECT_EQ(scene.GetGroup(0).manifolds.Count(), 1u);
}

TEST_F(ContactGroupsTest, QuietGroupsSleepAndOneMovingBodyKeepsItsGroupAwake) {
    scene.SetLinearSleepThreshold(0.1f);
    scene.SetAngularSleepThreshold(0.1f);
    scene.SetSleepDelay(2);
    physicsdemo::AddGround(scene, 20.0f);
    physicsdemo::AddCrateStack(scene, -3.0f, 0.0f, 2);
    physicsdemo::AddCrateStack(scene, 3.0f, 0.0f, 2);
    Dyn::Body* pushed = physicsdemo::AddBox(scene, {3.0f, 2.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 40; ++i) {
        // Twisted harder than friction holds it: it keeps turning on its stack.
        pushed->AddTorque({0.0f, 3.0f, 0.0f});
        scene.Simulate(0.05f);
    }
    const Dyn::Body* first = scene.FirstDynamicBody();
    EXPECT_TRUE(first->IsAsleep());
    EXPECT_TRUE(Dyn::Scene::Next(first)->IsAsleep());
    EXPECT_FALSE(pushed->IsAsleep());
    // A sleeping pair is not tested: its manifold keeps its points.
    const int32_t points = first->GetManifolds()[0]->count;
    scene.Simulate(0.05f);
    EXPECT_EQ(first->GetManifolds()[0]->count, points);
}

// A crate asleep on another must fall when the one under it is removed, and one asleep on a static
// body must follow when that body is moved away.
TEST_F(ContactGroupsTest, RemovingOrMovingWhatASleepingCrateRestsOnWakesIt) {
    scene.SetLinearSleepThreshold(0.2f);
    scene.SetAngularSleepThreshold(0.2f);
    scene.SetSleepDelay(2);
    Dyn::Body* ground = physicsdemo::AddGround(scene, 20.0f);
    physicsdemo::AddCrateStack(scene, 0.0f, 0.0f, 2);
    Dyn::Body* bottom = scene.FirstDynamicBody();
    Dyn::Body* top = Dyn::Scene::Next(bottom);
    Steps(30);
    ASSERT_TRUE(top->IsAsleep());
    const float restingHeight = top->GetPosition().y;
    scene.RemoveBody(bottom);
    Steps(10);
    EXPECT_LT(top->GetPosition().y, restingHeight - 0.5f);
    Steps(30);
    ASSERT_TRUE(top->IsAsleep());
    ground->SetTransform(Dyn::Matrix34::Translation({0.0f, -3.0f, 0.0f}));
    Steps(10);
    EXPECT_LT(top->GetPosition().y, 0.0f);
}

TEST_F(ContactGroupsTest, ListenerAndCallbacksHearOfTheContacts) {
    cReportCounter listener;
    scene.SetContactListener(&listener);
    Dyn::Body* ground = physicsdemo::AddGround(scene, 20.0f);
    cShapeCallback interested(1), uninterested(4);
    Dyn::Body* crate = physicsdemo::AddBox(scene, {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    crate->SetContactListener(&interested);
    Dyn::Body* far = physicsdemo::AddBox(scene, {5.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    far->SetContactListener(&uninterested);
    scene.Simulate(0.05f);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.points, 8);
    EXPECT_NEAR(listener.first.normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(listener.first.impulse.y, listener.first.negatedImpulse.y * -1.0f, 1e-6f);
    EXPECT_GT(listener.first.impulse.y, 0.0f);
    EXPECT_EQ(listener.first.zero0, Dyn::Vec3());
    // The ground (A) and the crates (B) meet at y = 0, under the crates' corners (x = +-0.5 and
    // 5 +-0.5, z = +-0.5), each point in world space from its own body's pose. The crates of mass 1
    // fell at 10 x 0.05 = 0.5 m/s for the step: their four points together stop each of them.
    float crateImpulse = 0.0f;
    for (const Dyn::ContactReport& r : listener.all) {
        EXPECT_NEAR(r.pointA.y, 0.0f, 1e-3f);
        EXPECT_NEAR(r.pointB.y, 0.0f, 1e-3f);
        const float cx = r.pointB.x > 2.5f ? 5.0f : 0.0f;
        EXPECT_NEAR(std::fabs(r.pointB.x - cx), 0.5f, 1e-3f);
        EXPECT_NEAR(std::fabs(r.pointA.z), 0.5f, 1e-3f);
        if (cx == 0.0f) crateImpulse += r.impulse.y;
    }
    EXPECT_NEAR(crateImpulse, 0.5f, 0.01f);
    // Only the second body listens: it hears as its own shape, with the points on the first body.
    ASSERT_EQ(interested.calls, 1);
    EXPECT_EQ(interested.last.ownShape, crate->GetShape());
    EXPECT_EQ(interested.last.otherShape, ground->GetShape());
    EXPECT_EQ(interested.last.count, 4);
    EXPECT_NEAR(interested.last.points[0].y, 0.0f, 1e-3f);
    EXPECT_EQ(uninterested.calls, 0);
    EXPECT_EQ(scene.GetCollisionSystem().ReportCount(), 1u);
}

TEST_F(ContactGroupsTest, ASphereBouncesOnABoxAndRestsOnIt) {
    physicsdemo::AddGround(scene, 20.0f);
    Dyn::Body* ball = physicsdemo::AddBall(scene, {0.0f, 3.0f, 0.0f}, 0.5f);
    ball->GetShape()->SetRestitution(1.0f);
    scene.FirstStaticBody()->GetShape()->SetRestitution(1.0f);
    float highest = 0.0f;
    bool falling = false, bounced = false;
    for (int i = 0; i < 60; ++i) {
        scene.Simulate(0.05f);
        const float vy = ball->GetLinearVelocity().y;
        if (vy < -1.0f) falling = true;
        if (falling && vy > 1.0f) bounced = true;
        if (bounced) highest = std::fmax(highest, ball->GetPosition().y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(highest, 2.0f);
    EXPECT_GT(ball->GetPosition().y, 0.4f);
}

// An awake box dropped onto a sleeping crate: their pair is tested (only pairs of two sleeping
// bodies are skipped), so the box comes to rest on the crate, 1.5 up.
TEST_F(ContactGroupsTest, ABoxDroppedOnASleepingCrateLandsOnIt) {
    scene.SetLinearSleepThreshold(0.2f);
    scene.SetAngularSleepThreshold(0.2f);
    scene.SetSleepDelay(2);
    physicsdemo::AddGround(scene, 20.0f);
    Dyn::Body* crate = physicsdemo::AddBox(scene, {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Steps(30);
    ASSERT_TRUE(crate->IsAsleep());
    Dyn::Body* box = physicsdemo::AddBox(scene, {0.0f, 2.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Steps(40);
    EXPECT_NEAR(box->GetPosition().y, 1.5f, 0.05f);
    EXPECT_NEAR(crate->GetPosition().y, 0.5f, 0.05f);
}

// A crate lifted 0.1 off the ground: its points separate by more than 0.02, the refresh drops
// them, and the empty manifold leaves the cache and both bodies' lists in the same step.
TEST_F(ContactGroupsTest, AManifoldWhosePointsAllSeparateGoesInTheSameStep) {
    Dyn::Body* ground = physicsdemo::AddGround(scene, 20.0f);
    Dyn::Body* crate = physicsdemo::AddBox(scene, {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Steps(2);
    ASSERT_EQ(ground->GetManifolds().Count(), 1u);
    crate->SetTransform(Dyn::Matrix34::Translation({0.0f, 0.6f, 0.0f}));
    Steps(1);
    EXPECT_EQ(ground->GetManifolds().Count(), 0u);
    EXPECT_EQ(crate->GetManifolds().Count(), 0u);
    EXPECT_EQ(scene.GetCollisionSystem().GetManifolds().Count(), 0u);
}

// Three crates touching in a row along x, without gravity and at rest: one group, and every body of
// it goes to sleep (the first crate is only ever the first body of its manifold). Then the last
// one moves: its manifold seeds the group, and the manifold of the first two, reached through the
// middle crate, wakes both of its bodies.
TEST_F(ContactGroupsTest, ARowOfCratesSleepsWholeAndOneThatMovesWakesTheRest) {
    scene.SetLinearSleepThreshold(0.2f);
    scene.SetAngularSleepThreshold(0.2f);
    scene.SetSleepDelay(2);
    Dyn::Body* row[3];
    const Dyn::ShapeDesc box = Dyn::ShapeDesc::Box({0.5f, 0.5f, 0.5f});
    const Dyn::ShapeDesc* shapes[] = {&box};
    for (int i = 0; i < 3; ++i) {
        Dyn::BodyDesc desc;
        desc.flags = Dyn::kBodyNoGravity;
        desc.inertia = {1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f};
        desc.transform.translation = {static_cast<float>(i), 5.0f, 0.0f};
        desc.shapes = shapes;
        desc.shapeCount = 1;
        row[i] = scene.CreateBody(desc);
    }
    // A new body counts 20 quiet steps first, whatever the scene's delay.
    Steps(22);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(row[i]->IsAsleep()) << i;
    ASSERT_EQ(row[0]->GetManifolds().Count(), 1u);
    ASSERT_EQ(row[0]->GetManifolds()[0]->bodyA, row[0]);
    row[2]->SetLinearVelocity({0.0f, 0.5f, 0.0f});
    Steps(1);
    EXPECT_FALSE(row[0]->IsAsleep());
    EXPECT_FALSE(row[1]->IsAsleep());
}

// A record is made for a contact when a body's callback names the other shape's groups, not its
// own: floors are in group 2, crates in group 1. On the first floor (no callback) one crate listens
// for group 2 (the floor), the other for group 1 (its own), which it never meets there. The second
// floor, first body of its pair, listens for group 1 over a crate without a callback. Both steps
// are heard: the first makes the manifolds, the second finds them.
TEST_F(ContactGroupsTest, CallbacksHearOfTheGroupsOfTheOtherShape) {
    Dyn::ShapeDesc floor = Dyn::ShapeDesc::Box({5.0f, 0.5f, 5.0f});
    floor.groupBits = 2;
    const Dyn::ShapeDesc* floorShapes[] = {&floor};
    cShapeCallback floorHears(1), crateHears(2), crateOwnGroup(1);
    for (float x : {0.0f, 100.0f}) {
        Dyn::BodyDesc desc;
        desc.flags = Dyn::kBodyStatic;
        desc.transform.translation = {x, -0.5f, 0.0f};
        desc.shapes = floorShapes;
        desc.shapeCount = 1;
        if (x > 0.0f) desc.contactListener = &floorHears;
        scene.CreateBody(desc);
    }
    physicsdemo::AddBox(scene, {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f})->SetContactListener(&crateHears);
    physicsdemo::AddBox(scene, {3.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f})->SetContactListener(&crateOwnGroup);
    physicsdemo::AddBox(scene, {100.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Steps(2);
    EXPECT_EQ(crateHears.calls, 2);
    EXPECT_EQ(crateOwnGroup.calls, 0);
    EXPECT_EQ(floorHears.calls, 2);
}
