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
        // Outside beyond a negative face: 0.8 below it.
        {{0, -1.8f, 0}, true, {0, -1, 0}, 0.2f},
        // At the centre every face is 1 away: the first, +x, wins.
        {{0, 0, 0}, true, {1, 0, 0}, 2.0f},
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

// Turned boxes of unequal sides 0.1 into the unit box A, on either side. Each face axis adds the
// other box's half sides weighted by |ai . bj| (for A's axes the row of the mixed matrix, for B's
// its column), so a wrong side or a transposed matrix parts boxes that overlap. The normal always
// points from A to B.
TEST_F(ContactTests, BoxAgainstTurnedBoxesOfUnequalSidesOnEitherSide) {
    // A quarter turn about z: B's axes are (0, 1, 0), (-1, 0, 0), (0, 0, 1).
    Dyn::Matrix34 quarter;
    quarter.rotation.r0 = {0, 1, 0};
    quarter.rotation.r1 = {-1, 0, 0};
    // A cycle of the axes: (0, 1, 0), (0, 0, 1), (1, 0, 0); |C| is not symmetric.
    Dyn::Matrix34 cycle;
    cycle.rotation.r0 = {0, 1, 0};
    cycle.rotation.r1 = {0, 0, 1};
    cycle.rotation.r2 = {1, 0, 0};
    struct cCase {
        const char* name;
        Dyn::Vec3 half;
        Dyn::Matrix34 pose;
        Dyn::Vec3 at;
        Dyn::Vec3 normal;
        // The incident face's corners on B: the coordinate along the normal and the half sides
        // across it (along the first and the second of the other two world axes).
        float face;
        float across0, across1;
    };
    const cCase cases[] = {
        // Its half side 2 lies along x: 2.9 - (1 + 2) = -0.1 (with B's 0.5 there, 1.4 apart).
        {"long side along x, ahead", {0.5f, 2, 1}, quarter, {2.9f, 0, 0}, {1, 0, 0}, 0.9f, 0.5f, 1.0f},
        {"long side along x, behind", {0.5f, 2, 1}, quarter, {-2.9f, 0, 0}, {-1, 0, 0}, -0.9f, 0.5f, 1.0f},
        // B's axis 0 is world y: 1.4 - (0.5 + |a1 . b0| 1) = -0.1 (without A's term, 0.9 apart).
        {"cycled cube above", {0.5f, 0.5f, 0.5f}, cycle, {0, 1.4f, 0}, {0, 1, 0}, 0.9f, 0.5f, 0.5f},
        {"cycled cube below", {0.5f, 0.5f, 0.5f}, cycle, {0, -1.4f, 0}, {0, -1, 0}, -0.9f, 0.5f, 0.5f},
    };
    Dyn::Body* a = Box({0, 0, 0});
    for (const cCase& c : cases) {
        Dyn::Body* b = Box(c.at, c.half);
        Dyn::Matrix34 pose = c.pose;
        pose.translation = c.at;
        b->SetTransform(pose);
        Dyn::ContactResult out;
        ASSERT_TRUE(Run(Dyn::BoxBoxIntersect::instance, out, a, b)) << c.name;
        ASSERT_EQ(out.count, 4) << c.name;
        const int32_t k = c.normal.x != 0.0f ? 0 : 1;
        const int32_t u = k == 0 ? 1 : 0;
        for (int32_t i = 0; i < out.count; ++i) {
            ExpectNear(out.points[i].normal, c.normal);
            EXPECT_NEAR(Depth(out.points[i], a, b), 0.1f, 1e-5f) << c.name;
            const Dyn::Vec3 p = b->GetTransform().TransformPoint(out.points[i].pointB);
            EXPECT_NEAR(p[k], c.face, 1e-5f) << c.name;
            EXPECT_NEAR(std::fabs(p[u]), c.across0, 1e-5f) << c.name;
            EXPECT_NEAR(std::fabs(p.z), c.across1, 1e-5f) << c.name;
        }
        scene.RemoveBody(b);
        scene.FlushRemovedBodies();
    }
}

// A cube of half side 0.5 turned 45 degrees about z, first of the pair, its lower edge 0.1 into the
// top of the unit box below it (centre 1 + 0.1 below 0.5 sqrt 2 = 1.6071 up). The second box's
// y axis separates least (1.6071 - 1.7071 = -0.1; the turned box's own axes give -0.778), so the
// lower box is the reference and the normal points down, from the first box to the second. Of
// the incident face's corners only the two on the edge are under the top face: the points on the
// first box lie on that edge, those on the second on its face.
TEST_F(ContactTests, ATurnedBoxsEdgeInATopFaceTakesTheLowerBoxAsTheReference) {
    const float c = std::sqrt(0.5f);
    Dyn::Body* turned = Box({0, 0.5f / c + 0.9f, 0}, {0.5f, 0.5f, 0.5f});
    Dyn::Matrix34 pose;
    pose.rotation.r0 = {c, c, 0};
    pose.rotation.r1 = {-c, c, 0};
    pose.translation = {0, 1.0f + 0.5f / c - 0.1f, 0};
    turned->SetTransform(pose);
    Dyn::Body* below = Box({0, 0, 0});
    Dyn::ContactResult out;
    ASSERT_TRUE(Run(Dyn::BoxBoxIntersect::instance, out, turned, below));
    ASSERT_EQ(out.count, 2);
    for (int32_t i = 0; i < out.count; ++i) {
        ExpectNear(out.points[i].normal, {0, -1, 0});
        EXPECT_NEAR(Depth(out.points[i], turned, below), 0.1f, 1e-5f);
        const Dyn::Vec3 onTurned = turned->GetTransform().TransformPoint(out.points[i].pointA);
        const Dyn::Vec3 onBelow = below->GetTransform().TransformPoint(out.points[i].pointB);
        ExpectNear(onTurned, {0, 0.9f, onTurned.z});
        ExpectNear(onBelow, {0, 1.0f, onTurned.z});
        EXPECT_NEAR(std::fabs(onTurned.z), 0.5f, 1e-5f);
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

    // B turned 30 degrees further about y: its lower edge runs along (0.5, 0, 0.866), 60 degrees
    // from A's upper edge along x. From the support corners (-1, sqrt 2, 0) of A and
    // (0.5, sqrt 2 - 0.05, 0.866) of B the closest points of the two edge lines are alpha = 1 and
    // beta = -1 along them (u_a . u_b = 0.5): both above the origin, 0.05 apart.
    const float c = std::sqrt(0.5f), cos30 = std::sqrt(3.0f) / 2.0f;
    Dyn::Matrix34 skew;
    skew.rotation.r0 = {c * cos30, c, -c * 0.5f};
    skew.rotation.r1 = {-c * cos30, c, c * 0.5f};
    skew.rotation.r2 = {0.5f, 0, cos30};
    skew.translation = aboutZ.translation;
    b->SetTransform(skew);
    ASSERT_TRUE(Run(Dyn::BoxBoxIntersect::instance, out, a, b));
    ASSERT_EQ(out.count, 1);
    ExpectNear(out.points[0].normal, {0, 1, 0});
    EXPECT_NEAR(Depth(out.points[0], a, b), 0.05f, 1e-4f);
    ExpectNear(a->GetTransform().TransformPoint(out.points[0].pointA), {0, std::sqrt(2.0f), 0});
    ExpectNear(b->GetTransform().TransformPoint(out.points[0].pointB), {0, std::sqrt(2.0f) - 0.05f, 0});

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
