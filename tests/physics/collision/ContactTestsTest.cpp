#include "physics/PhysicsScene.h"
#include "physics/collision/ShapeIntersect.h"
#include "physics/dynamics/TaskScheduler.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const Dyn::Vec3& a, const Dyn::Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ContactTests : public ::testing::Test {
protected:
    void SetUp() override { scheduler.Init(0); }
    Dyn::Body* Box(const Dyn::Vec3& at, const Dyn::Vec3& half = {1, 1, 1}) {
        return physicsdemo::AddBox(scene, at, half);
    }
    Dyn::Body* Ball(const Dyn::Vec3& at, float radius = 1.0f) { return physicsdemo::AddBall(scene, at, radius); }
    // The depth of a result point: normal . (world point on A - world point on B).
    static float Depth(const Dyn::ContactPoint& p, const Dyn::Body* a, const Dyn::Body* b) {
        return Dyn::Dot(p.normal,
                        a->GetTransform().TransformPoint(p.pointA) - b->GetTransform().TransformPoint(p.pointB));
    }
    static bool Run(const Dyn::ShapeIntersect& test, Dyn::ContactResult& out, const Dyn::Body* a, const Dyn::Body* b) {
        return test.Intersect(out, *a->GetShape(), a->GetTransform(), *b->GetShape(), b->GetTransform());
    }
    Dyn::TaskScheduler scheduler;
    Dyn::Scene scene{Dyn::SceneDesc{}, scheduler};
};

} // namespace

TEST_F(ContactTests, SphereAgainstSphere) {
    struct cCase {
        float distance;
        bool hit;
    };
    for (const cCase& c : {cCase{1.5f, true}, cCase{2.0f, false}, cCase{0.0f, true}}) {
        Dyn::Body* a = Ball({0, 0, 0});
        Dyn::Body* b = Ball({c.distance, 0, 0});
        Dyn::ContactResult out;
        out.count = -1;
        ASSERT_EQ(Run(Dyn::SphereSphereIntersect::instance, out, a, b), c.hit) << c.distance;
        if (!c.hit) {
            EXPECT_EQ(out.count, -1);
            continue;
        }
        ASSERT_EQ(out.count, 1);
        // Equal centres are pushed apart along y.
        ExpectNear(out.points[0].normal, c.distance > 0.0f ? Dyn::Vec3{1, 0, 0} : Dyn::Vec3{0, 1, 0});
        EXPECT_NEAR(Depth(out.points[0], a, b), 2.0f - c.distance, 1e-5f);
    }
    // Off the origin with unequal radii: A of radius 1 at (1, 2, 3), B of radius 1.5 two above it
    // along z. The points are A's surface (1, 2, 4) and B's (1, 2, 3.5), each in its body's frame.
    Dyn::Body* a = Ball({1, 2, 3});
    Dyn::Body* b = Ball({1, 2, 5}, 1.5f);
    Dyn::ContactResult out;
    ASSERT_TRUE(Run(Dyn::SphereSphereIntersect::instance, out, a, b));
    ASSERT_EQ(out.count, 1);
    ExpectNear(out.points[0].pointA, {0, 0, 1});
    ExpectNear(out.points[0].pointB, {0, 0, -1.5f});
    ExpectNear(out.points[0].normal, {0, 0, 1});
    EXPECT_NEAR(Depth(out.points[0], a, b), 0.5f, 1e-5f);
}

TEST_F(ContactTests, BoxAgainstSphereInBothOrders) {
    struct cCase {
        Dyn::Vec3 centre;
        bool hit;
        Dyn::Vec3 normal;
        float depth;
    };
    const float corner = 1.0f + 0.5f / std::sqrt(3.0f);
    const cCase cases[] = {
        {{0, 2.5f, 0}, false, {}, 0.0f},
        {{0, 2.0f, 0}, true, {0, 1, 0}, 0.0f},
        {{0, 1.8f, 0}, true, {0, 1, 0}, 0.2f},
        {{corner, corner, corner}, true, Dyn::Vec3{1, 1, 1} / std::sqrt(3.0f), 0.5f},
        // A centre that came in from below leaves below: the nearest of all six faces.
        {{0.2f, -0.9f, 0}, true, {0, -1, 0}, 1.1f},
        {{0.95f, 0.2f, 0.3f}, true, {1, 0, 0}, 1.05f},
    };
    for (const cCase& c : cases) {
        Dyn::Body* box = Box({0, 0, 0});
        Dyn::Body* ball = Ball(c.centre);
        for (bool swapped : {false, true}) {
            Dyn::ContactResult out;
            const bool hit = swapped ? Run(Dyn::BoxSphereIntersect::instance, out, ball, box)
                                     : Run(Dyn::BoxSphereIntersect::instance, out, box, ball);
            ASSERT_EQ(hit, c.hit) << c.centre.y;
            if (!hit) continue;
            ASSERT_EQ(out.count, 1);
            ExpectNear(out.points[0].normal, swapped ? -c.normal : c.normal);
            EXPECT_NEAR(swapped ? Depth(out.points[0], ball, box) : Depth(out.points[0], box, ball), c.depth, 1e-4f);
        }
    }
}

TEST_F(ContactTests, BoxAgainstBoxFacesAndSeparation) {
    Dyn::Body* a = Box({0, 0, 0});
    for (float x : {1.5f, 2.0f, 2.1f}) {
        Dyn::Body* b = Box({x, 0, 0});
        Dyn::ContactResult out;
        out.count = -1;
        const bool hit = Run(Dyn::BoxBoxIntersect::instance, out, a, b);
        ASSERT_EQ(hit, x <= 2.0f) << x;
        if (!hit) {
            EXPECT_EQ(out.count, -1);
            continue;
        }
        ASSERT_EQ(out.count, 4);
        for (int i = 0; i < 4; ++i) {
            ExpectNear(out.points[i].normal, {1, 0, 0});
            EXPECT_NEAR(Depth(out.points[i], a, b), 2.0f - x, 1e-5f);
            const Dyn::Vec3 p = b->GetTransform().TransformPoint(out.points[i].pointB);
            EXPECT_NEAR(std::fabs(p.y), 1.0f, 1e-5f);
            EXPECT_NEAR(std::fabs(p.z), 1.0f, 1e-5f);
        }
    }
}

// The depth of a face contact grows as the boxes sink into each other: measured from the
// reference face towards the incident box, not to the nearer face.
TEST_F(ContactTests, BoxAgainstBoxDepthKeepsGrowingPastTheCentres) {
    for (float x : {1.5f, 0.5f}) {
        Dyn::Body* a = Box({0, 0, 0});
        Dyn::Body* b = Box({x, 0, 0});
        Dyn::ContactResult out;
        ASSERT_TRUE(Run(Dyn::BoxBoxIntersect::instance, out, a, b));
        ASSERT_EQ(out.count, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Depth(out.points[i], a, b), 2.0f - x, 1e-5f) << x;
    }
}

TEST_F(ContactTests, BoxAgainstBoxEdgesGiveOnePointAndTheFaceWinsNearTies) {
    // A turned 45 degrees about x shows an edge along x upwards; B turned about z shows an edge
    // along z downwards; the two edges cross 0.05 deep.
    Dyn::Body* a = Box({0, 0, 0});
    Dyn::Body* b = Box({0, 0, 0});
    Dyn::Matrix34 aboutX, aboutZ;
    aboutX.rotation.RotateAboutAxis({1, 0, 0}, Dyn::kPi / 4.0f);
    aboutZ.rotation.RotateAboutAxis({0, 0, 1}, Dyn::kPi / 4.0f);
    aboutZ.translation = {0, 2.0f * std::sqrt(2.0f) - 0.05f, 0};
    a->SetTransform(aboutX);
    b->SetTransform(aboutZ);
    Dyn::ContactResult out;
    ASSERT_TRUE(Run(Dyn::BoxBoxIntersect::instance, out, a, b));
    ASSERT_EQ(out.count, 1);
    EXPECT_NEAR(Depth(out.points[0], a, b), 0.05f, 1e-4f);
    ExpectNear(out.points[0].normal, {0, 1, 0});

    // Slightly turned boxes resting face to face keep the face contact.
    Dyn::Matrix34 tilted;
    tilted.rotation.RotateAboutAxis({0, 0, 1}, 0.0005f);
    tilted.translation = {0, 1.999f, 0};
    b->SetTransform(tilted);
    ASSERT_TRUE(Run(Dyn::BoxBoxIntersect::instance, out, a, b));
    EXPECT_GE(out.count, 2);
    ExpectNear(out.points[0].normal, {0, 1, 0}, 1e-3f);
}

TEST_F(ContactTests, ParallelBoxesOfDifferentSizesClipToTheSmallerFace) {
    Dyn::Body* a = Box({0, 0, 0}, {2, 1, 2});
    Dyn::Body* b = Box({1.5f, 1.9f, 0}, {1, 1, 1});
    Dyn::ContactResult out;
    ASSERT_TRUE(Run(Dyn::BoxBoxIntersect::instance, out, a, b));
    ASSERT_EQ(out.count, 4);
    for (int i = 0; i < out.count; ++i) {
        const Dyn::Vec3 p = a->GetTransform().TransformPoint(out.points[i].pointA);
        EXPECT_LE(p.x, 2.0f + 1e-5f);
        EXPECT_GE(p.x, 0.5f - 1e-5f);
        EXPECT_NEAR(Depth(out.points[i], a, b), 0.1f, 1e-5f);
    }
}

TEST_F(ContactTests, AFacePointUpToACentimetreOutsideTheReferenceFaceIsKept) {
    // A box of half extents 0.5 tilted about z over a unit box at the origin, its lower edge on
    // the -x side 0.02 deep; its lower face rises by sin(tilt) across. A's top face wins: the
    // points of the -x edge are 0.02 deep, those of the +x edge 0.02 - sin(tilt) deep, kept down
    // to -0.01.
    struct cCase {
        float sine;
        int32_t count;
    };
    for (const cCase& c : {cCase{0.025f, 4}, cCase{0.035f, 2}}) {
        Dyn::Body* a = Box({0, 0, 0});
        Dyn::Body* b = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
        const float cosine = std::sqrt(1.0f - c.sine * c.sine);
        Dyn::Matrix34 tilted;
        tilted.rotation.r0 = {cosine, c.sine, 0};
        tilted.rotation.r1 = {-c.sine, cosine, 0};
        tilted.translation = {0, 0.98f + 0.5f * (c.sine + cosine), 0};
        b->SetTransform(tilted);
        Dyn::ContactResult out;
        ASSERT_TRUE(Run(Dyn::BoxBoxIntersect::instance, out, a, b));
        ASSERT_EQ(out.count, c.count) << c.sine;
        for (int i = 0; i < out.count; ++i) {
            ExpectNear(out.points[i].normal, {0, 1, 0});
            const bool low = out.points[i].pointB.x < 0.0f;
            EXPECT_NEAR(Depth(out.points[i], a, b), low ? 0.02f : 0.02f - c.sine, 1e-5f) << c.sine << " " << i;
        }
    }
}

TEST_F(ContactTests, RaysAgainstSpheresAndBoxes) {
    const Dyn::Body* ball = Ball({0, 0, 0});
    const Dyn::Body* box = Box({10, 0, 0});
    const Dyn::Shape& sphere = *ball->GetShape();
    const Dyn::Shape& cube = *box->GetShape();
    // Radius 2 at (0, 5, 0): a ray 1 off its centre enters at x = -sqrt(3).
    const Dyn::Shape& far = *Ball({0, 5, 0}, 2.0f)->GetShape();
    struct cCase {
        const Dyn::RayIntersection* test;
        const Dyn::Shape* shape;
        Dyn::Vec3 start, end;
        bool hit;
        Dyn::Vec3 point, normal;
    };
    const Dyn::RayIntersection* sphereRay = &Dyn::SphereRayIntersection::instance;
    const Dyn::RayIntersection* boxRay = &Dyn::BoxRayIntersection::instance;
    const cCase cases[] = {
        {sphereRay, &sphere, {-3, 0, 0}, {-1, 0, 0}, true, {-1, 0, 0}, {-1, 0, 0}},
        {sphereRay, &sphere, {-3, 0, 0}, {-1.01f, 0, 0}, false, {}, {}},
        {sphereRay, &sphere, {0.5f, 0, 0}, {0.5f, 0, 4}, true, {0.5f, 0, 0}, {0, 0, 1}},
        {sphereRay, &sphere, {2, 0, 0}, {3, 0, 0}, false, {}, {}},
        {sphereRay, &sphere, {0, 0, 0}, {0, 0, 0}, false, {}, {}},
        {sphereRay, &far, {-5, 6, 0}, {5, 6, 0}, true, {-std::sqrt(3.0f), 6, 0}, {-std::sqrt(3.0f) / 2.0f, 0.5f, 0}},
        {sphereRay, &far, {0, 0, 0}, {0, 2.5f, 0}, false, {}, {}},
        {sphereRay, &far, {0, 0, 0}, {0, 3.5f, 0}, true, {0, 3, 0}, {0, -1, 0}},
        {boxRay, &cube, {10.5f, 5, 0}, {10.5f, -5, 0}, true, {10.5f, 1, 0}, {0, 1, 0}},
        // Parallel to the x faces and inside that slab.
        {boxRay, &cube, {10.9f, 0, 5}, {10.9f, 0, -5}, true, {10.9f, 0, 1}, {0, 0, 1}},
        {boxRay, &cube, {12, 2, 0}, {12, -2, 0}, false, {}, {}},
        // A corner: equal entries keep the lower axis.
        {boxRay, &cube, {8, -2, 0}, {10, 0, 0}, true, {9, -1, 0}, {-1, 0, 0}},
        // From inside: the start, along x on the start's side; on the yz-plane, +x.
        {boxRay, &cube, {9.5f, 0, 0}, {9.5f, 5, 0}, true, {9.5f, 0, 0}, {-1, 0, 0}},
        {boxRay, &cube, {10, 0, 0}, {10, 5, 0}, true, {10, 0, 0}, {1, 0, 0}},
    };
    for (const cCase& c : cases) {
        Dyn::RayHit hit;
        ASSERT_EQ(c.test->Intersect(hit, *c.shape, c.start, c.end), c.hit) << c.start.x << " " << c.end.x;
        if (!c.hit) continue;
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
    }
}

TEST_F(ContactTests, ThePairTableHoldsTheTestsOfEachKindPair) {
    const Dyn::CollisionSystem& system = scene.GetCollisionSystem();
    const Dyn::ShapeIntersect* ss = &Dyn::SphereSphereIntersect::instance;
    const Dyn::ShapeIntersect* bs = &Dyn::BoxSphereIntersect::instance;
    const Dyn::ShapeIntersect* bb = &Dyn::BoxBoxIntersect::instance;
    const Dyn::ShapeIntersect* gc = &Dyn::GeneralConvexIntersect::instance;
    const Dyn::ShapeIntersect* tm = &Dyn::TerrainConvexMeshIntersect::instance;
    // Rows: shape A sphere, box, cylinder, triangle, convex mesh, terrain; columns: shape B.
    const Dyn::ShapeIntersect* expected[6][6] = {
        {ss, bs, gc, nullptr, gc, nullptr},
        {bs, bb, gc, nullptr, gc, nullptr},
        {gc, gc, gc, nullptr, gc, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {gc, gc, gc, nullptr, gc, tm},
        {nullptr, nullptr, nullptr, nullptr, tm, nullptr},
    };
    for (int32_t a = 0; a < 6; ++a)
        for (int32_t b = 0; b < 6; ++b)
            EXPECT_EQ(system.PairTest(a, b), expected[a][b]) << "kinds " << a << " and " << b;
    EXPECT_EQ(system.RayTest(Dyn::kShapeTerrain), nullptr);
    EXPECT_EQ(system.RayTest(Dyn::kShapeBox), &Dyn::BoxRayIntersection::instance);
}
