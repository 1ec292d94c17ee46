#include "physics/PhysicsScene.h"
#include "physics/collision/ShapeIntersect.h"
#include "physics/collision/Simplex.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/ConvexHull.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace {

using Dyn::Vec3d;

void ExpectNear(const Vec3d& a, const Vec3d& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

Dyn::PairSimplex SimplexOf(std::initializer_list<Vec3d> points) {
    Dyn::PairSimplex s;
    for (const Vec3d& w : points)
        s.Add(w, w, {});
    return s;
}

class GeneralConvex : public ::testing::Test {
protected:
    void SetUp() override { scheduler.Init(0); }
    Dyn::Body* Crate(const Dyn::Vec3& at, const Dyn::Matrix34& pose = {}) {
        holders.emplace_back(8, Corners().data());
        Dyn::BodyDesc desc;
        desc.transform = pose;
        desc.transform.translation = at;
        Dyn::ShapeDesc shape;
        shape.kind = Dyn::kShapeConvexMesh;
        shape.hull = &holders.back();
        const Dyn::ShapeDesc* shapes[] = {&shape};
        desc.shapes = shapes;
        desc.shapeCount = 1;
        desc.inertia = {2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f};
        return scene.CreateBody(desc);
    }
    static std::vector<Dyn::Vec3> Corners(float h = 1.0f) {
        std::vector<Dyn::Vec3> c;
        for (int i = 0; i < 8; ++i)
            c.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
        return c;
    }
    static bool Run(Dyn::ContactResult& out, const Dyn::Body* a, const Dyn::Body* b) {
        out.count = 0;
        return Dyn::GeneralConvexIntersect::instance.Intersect(out, *a->GetShape(), a->GetTransform(), *b->GetShape(),
                                                               b->GetTransform());
    }
    static float Depth(const Dyn::ContactPoint& p, const Dyn::Body* a, const Dyn::Body* b) {
        return Dyn::Dot(p.normal,
                        a->GetTransform().TransformPoint(p.pointA) - b->GetTransform().TransformPoint(p.pointB));
    }
    void TearDown() override {
        scene.RemoveAllBodies();
        for (Dyn::ConvexMeshHolder& h : holders)
            h.DeleteHull();
    }
    Dyn::TaskScheduler scheduler;
    Dyn::Scene scene{Dyn::SceneDesc{}, scheduler};
    std::deque<Dyn::ConvexMeshHolder> holders;
};

} // namespace

TEST(PairSimplexTest, ReductionCases) {
    Dyn::PairSimplex edge = SimplexOf({{1, 0, 0}, {1, 1, 0}});
    EXPECT_FALSE(edge.ReduceAndTestInside());
    EXPECT_EQ(edge.count, 2);
    ExpectNear(edge.v, {-1, 0, 0});

    Dyn::PairSimplex vertex = SimplexOf({{0, 2, 0}, {0, 1, 0}});
    vertex.Reduce();
    EXPECT_EQ(vertex.count, 1);
    ExpectNear(vertex.v, {0, -1, 0});
    ExpectNear(vertex.W[0], {0, 1, 0});

    // A triangle 0.5 above the origin, which projects inside it.
    Dyn::PairSimplex triangle = SimplexOf({{-1, -1, 0.5}, {2, -1, 0.5}, {-1, 2, 0.5}});
    triangle.Reduce();
    EXPECT_EQ(triangle.count, 3);
    ExpectNear(triangle.v, {0, 0, -0.5});

    Dyn::PairSimplex tetra = SimplexOf({{-1, -1, -1}, {3, -1, -1}, {-1, 3, -1}, {-1, -1, 3}});
    tetra.v = {7, 7, 7};
    EXPECT_TRUE(tetra.ReduceAndTestInside());
    EXPECT_EQ(tetra.count, 4);
    ExpectNear(tetra.v, {7, 7, 7});
    // The newest vertex came 0.5 short of the origin: it alone is kept.
    Dyn::PairSimplex shortOf = SimplexOf({{-1, -1, 1}, {2, -1, 1}, {-1, 2, 1}, {0, 0, 0.5}});
    EXPECT_FALSE(shortOf.ReduceAndTestInside());
    EXPECT_EQ(shortOf.count, 1);
    ExpectNear(shortOf.v, {0, 0, -0.5});
    Dyn::PairSimplex empty;
    EXPECT_FALSE(empty.ReduceAndTestInside());

    EXPECT_TRUE(edge.ContainsPoint({1.001, 0, 0}));
    EXPECT_FALSE(edge.ContainsPoint({1.0015, 0, 0}));
    EXPECT_TRUE(SimplexOf({{0, 0, 0}, {1, 0, 0}}).HasDistinctVertices());
    EXPECT_FALSE(SimplexOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 1e-7}}).HasDistinctVertices());

    Dyn::PointSimplex point;
    point.AddPoint({1, 0, 0});
    point.AddPoint({1, 1e-7, 0});
    EXPECT_EQ(point.count, 1);
    // The point simplex measures from its query point: a segment at x = 5 seen from (8, 0, 0)
    // keeps the edge, and the direction toward the point is (3, 0, 0), not normalised.
    Dyn::PointSimplex segment;
    segment.P = {8, 0, 0};
    segment.AddPoint({5, 2, 0});
    segment.AddPoint({5, -2, 0});
    EXPECT_FALSE(segment.Reduce());
    EXPECT_EQ(segment.count, 2);
    ExpectNear(segment.d, {3, 0, 0});
    // Beyond the second vertex as seen from the point: that vertex alone, d = P - W.
    Dyn::PointSimplex beyond;
    beyond.P = {8, -5, 0};
    beyond.AddPoint({5, 2, 0});
    beyond.AddPoint({5, -2, 0});
    beyond.Reduce();
    EXPECT_EQ(beyond.count, 1);
    ExpectNear(beyond.W[0], {5, -2, 0});
    ExpectNear(beyond.d, {3, -3, 0});
}

// Triangles and tetrahedra whose closest feature to the origin is an edge or a face: the feature's
// vertices are kept in slot order, the older ones first and the newest last, and v points from
// the feature to the origin. The tetrahedra are tried in the order edges, then faces, so each case
// below has earlier regions that fail by a worked margin (the comments give the deciding term).
TEST(PairSimplexTest, EdgesAndFacesKeepTheirVerticesInSlotOrder) {
    struct cCase {
        const char* name;
        std::vector<Vec3d> w;
        std::vector<Vec3d> kept;
        Vec3d v;
    };
    const cCase cases[] = {
        // W2's vertex region fails ((W0 - W2).W2 = -2); the origin is beyond the edge x = 1 from W1.
        // W1 lies far ahead along the edge: only the part of W1 - W0 across it (2, 0, 0) tells the
        // side (W1 - W0 itself would give (2, 6, 0).W0 = -4, the triangle's side).
        {"triangle, edge W0 W2", {{1, -1, 0}, {3, 5, 0}, {1, 1, 0}}, {{1, -1, 0}, {1, 1, 0}}, {-1, 0, 0}},
        // Edge W0 W2 fails its end test ((W0 - W2).W2 = 1 > 0).
        {"triangle, edge W1 W2", {{3, 0, 0}, {1, -1, 0}, {1, 1, 0}}, {{1, -1, 0}, {1, 1, 0}}, {-1, 0, 0}},
        // Edge W0 W3 is inside the plane toward W1 (-2 from it); W1 W3 is outside both face planes
        // (1 and 1).
        {"tetrahedron, edge W1 W3",
         {{2, 0, 1}, {1, -1, 0}, {2, 0, -1}, {1, 1, 0}},
         {{1, -1, 0}, {1, 1, 0}},
         {-1, 0, 0}},
        // The same with the base turned: W0 W3 lies on the plane toward W1 (0) but inside the one
        // toward W2, W1 W3 inside the one toward W2.
        {"tetrahedron, edge W2 W3",
         {{2, 0, 1}, {2, 0, -1}, {1, -1, 0}, {1, 1, 0}},
         {{1, -1, 0}, {1, 1, 0}},
         {-1, 0, 0}},
        // The face x = 1 holds the origin's foot (1, 0, 0); the remaining vertex (3, 0, 0) lies
        // behind it. Edge W1 W3 is outside the plane toward W2 (1.5) but inside the one toward W0.
        {"tetrahedron, face W0 W1 W3",
         {{1, -1, -1}, {1, 2, -1}, {3, 0, 0}, {1, -1, 2}},
         {{1, -1, -1}, {1, 2, -1}, {1, -1, 2}},
         {-1, 0, 0}},
        // Face W0 W1 W3 has the origin on the remaining vertex's side ((N.W0)(N.(W2 - W0)) = -162).
        {"tetrahedron, face W0 W2 W3",
         {{1, -1, -1}, {3, 0, 0}, {1, 2, -1}, {1, -1, 2}},
         {{1, -1, -1}, {1, 2, -1}, {1, -1, 2}},
         {-1, 0, 0}},
        // The first two faces both fail that test (-162 each).
        {"tetrahedron, face W1 W2 W3",
         {{3, 0, 0}, {1, -1, -1}, {1, 2, -1}, {1, -1, 2}},
         {{1, -1, -1}, {1, 2, -1}, {1, -1, 2}},
         {-1, 0, 0}},
    };
    for (const cCase& c : cases) {
        Dyn::PairSimplex s;
        for (const Vec3d& w : c.w)
            s.Add(w, w * 3.0, w * 2.0);
        EXPECT_FALSE(s.ReduceAndTestInside()) << c.name;
        ASSERT_EQ(s.count, static_cast<int32_t>(c.kept.size())) << c.name;
        for (size_t i = 0; i < c.kept.size(); ++i) {
            ExpectNear(s.W[i], c.kept[i]);
            // The support points move with their difference point.
            ExpectNear(s.A[i], c.kept[i] * 3.0);
            ExpectNear(s.B[i], c.kept[i] * 2.0);
        }
        ExpectNear(s.v, c.v);
    }
}

TEST(PairSimplexTest, TheDistanceSearchFindsTheDistanceOfRandomBoxesFromTheOrigin) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        const Vec3d c{2.0 * unit(random), 2.0 * unit(random), 2.0 * unit(random)};
        const Vec3d h{0.2 + std::fabs(unit(random)), 0.2 + std::fabs(unit(random)), 0.2 + std::fabs(unit(random))};
        // A turned box: its support along d.
        const double angle = unit(random);
        const Vec3d r0{std::cos(angle), std::sin(angle), 0}, r1{-std::sin(angle), std::cos(angle), 0}, r2{0, 0, 1};
        auto support = [&](const Vec3d& d) {
            return c + r0 * (Dot(d, r0) >= 0 ? h.x : -h.x) + r1 * (Dot(d, r1) >= 0 ? h.y : -h.y) +
                   r2 * (Dot(d, r2) >= 0 ? h.z : -h.z);
        };
        // The exact distance, in the box's own axes.
        const Vec3d local{-Dot(c, r0), -Dot(c, r1), -Dot(c, r2)};
        const Vec3d outside{std::fmax(std::fabs(local.x) - h.x, 0.0), std::fmax(std::fabs(local.y) - h.y, 0.0),
                            std::fmax(std::fabs(local.z) - h.z, 0.0)};
        const double exact = outside.Length();

        Dyn::PairSimplex s;
        s.v = -c;
        bool inside = false;
        for (int round = 0; round < 64; ++round) {
            Vec3d d = s.v;
            d.Normalize();
            const Vec3d w = support(d);
            if (s.ContainsPoint(w)) break;
            s.Add(w, w * 2.0, {});
            inside = s.ReduceAndTestInside();
            if (inside) break;
            // The newest vertex is kept, as the last one.
            ExpectNear(s.W[s.count - 1], w, 0.0);
            ExpectNear(s.A[s.count - 1], w * 2.0, 0.0);
            if (s.v.LengthSquared() < 1e-14) break;
        }
        if (exact == 0.0) {
            EXPECT_TRUE(inside || s.v.Length() < 1e-6) << trial;
            continue;
        }
        EXPECT_FALSE(inside) << trial;
        EXPECT_NEAR(s.v.Length(), exact, 1e-6) << trial;
    }
}

TEST(PairSimplexTest, WitnessPoints) {
    // An edge across the origin: half way.
    Dyn::PairSimplex edge;
    edge.Add({-1, 1, 0}, {0, 0, 0}, {1, -1, 0});
    edge.Add({1, 1, 0}, {2, 0, 0}, {1, -1, 0});
    edge.ComputeWitnessPoints();
    ExpectNear(edge.a, {1, 0, 0});
    ExpectNear(edge.b, {1, -1, 0});
    // Three collinear points: interpolated along the first edge.
    Dyn::PairSimplex line;
    line.Add({-1, 1, 0}, {0, 0, 0}, {1, -1, 0});
    line.Add({1, 1, 0}, {2, 0, 0}, {1, -1, 0});
    line.Add({3, 1, 0}, {4, 0, 0}, {1, -1, 0});
    line.ComputeWitnessPoints();
    ExpectNear(line.a, {1, 0, 0});
    // An edge whose closest point lies a quarter of the way: lambda = (W0 - W1).W0 / |W0 - W1|^2 = 0.25.
    Dyn::PairSimplex quarter;
    quarter.Add({-1, 1, 0}, {1, 0, 0}, {0, 0, 1});
    quarter.Add({3, 1, 0}, {5, 2, 0}, {0, 4, 1});
    quarter.ComputeWitnessPoints();
    ExpectNear(quarter.a, {2, 0.5, 0});
    ExpectNear(quarter.b, {0, 1, 1});
    // A skewed triangle in z = 1: the origin's foot (0, 0, 1) is W0 + 0.125 e1 + 0.25 e2 with
    // e1 = (4, 0, 0), e2 = (2, 4, 0); the witnesses take the same weights of their own points.
    Dyn::PairSimplex face;
    face.Add({-1, -1, 1}, {0, 0, 0}, {1, 1, 1});
    face.Add({3, -1, 1}, {8, 0, 0}, {1, 5, 1});
    face.Add({1, 3, 1}, {0, 0, 4}, {1, 1, 5});
    face.ComputeWitnessPoints();
    ExpectNear(face.a, {1, 0, 1});
    ExpectNear(face.b, {1, 1.5, 2});
    // Four vertices: nothing is written.
    Dyn::PairSimplex full = SimplexOf({{-1, -1, -1}, {2, -1, -1}, {-1, 2, -1}, {-1, -1, 2}});
    full.a = {9, 9, 9};
    full.ComputeWitnessPoints();
    ExpectNear(full.a, {9, 9, 9});
}

TEST_F(GeneralConvex, HullsNearTouchingAndOverlapping) {
    struct cCase {
        const char* name;
        Dyn::Vec3 offset;
        bool hit;
        float depth;
        float tolerance;
    };
    const cCase cases[] = {
        {"0.01 apart", {0, 2.01f, 0}, true, -0.01f, 0.002f},  {"0.05 apart", {0, 2.05f, 0}, false, 0, 0},
        {"sunk 0.1", {0, 1.9f, 0}, true, 0.1f, 0.002f},       {"deep", {0.2f, 1.0f, 0.1f}, true, 1.0f, 0.02f},
        {"coinciding centres", {0, 0, 0}, true, 2.0f, 0.05f},
    };
    for (const cCase& c : cases) {
        Dyn::Body* a = Crate({0, 0, 0});
        Dyn::Body* b = Crate(c.offset);
        Dyn::ContactResult out;
        ASSERT_EQ(Run(out, a, b), c.hit) << c.name;
        if (c.hit) {
            ASSERT_EQ(out.count, 1) << c.name;
            const Dyn::ContactPoint& p = out.points[0];
            EXPECT_NEAR(p.normal.Length(), 1.0f, 1e-4f) << c.name;
            EXPECT_NEAR(Depth(p, a, b), c.depth, c.tolerance) << c.name;
            // The two points differ only along the normal.
            const Dyn::Vec3 apart =
                a->GetTransform().TransformPoint(p.pointA) - b->GetTransform().TransformPoint(p.pointB);
            EXPECT_NEAR((apart - p.normal * Dyn::Dot(apart, p.normal)).Length(), 0.0f, 1e-4f) << c.name;
            if (c.offset.y > 0.5f) {
                EXPECT_GT(p.normal.y, 0.99f) << c.name;
            }
        }
        scene.RemoveBody(b);
        scene.RemoveBody(a);
        scene.FlushRemovedBodies();
    }
}

// A ball of radius 1 sunk over an edge of a unit crate, its centre at (1.6, 1.3, 0); the test moves
// the crate 0.01 along x, so the edge is at (1.01, 1). The least-overlap sample is the diagonal
// (0.371 against 0.41 along x). Round one shifts the ball 0.621 along it: the closest points give
// n1 = (0.812, 0.583). Round two shifts it 0.596 along n1: n2 = (0.856, 0.516), not yet the true
// (0.891, 0.453). The points then lie 0.048 apart across n2 (the last shift was along n1): the
// contact keeps only the part along n2, depth 0.340.
TEST_F(GeneralConvex, ABallOverAnEdgeGetsPointsApartOnlyAlongTheNormal) {
    const Dyn::Body* a = Crate({0, 0, 0});
    const Dyn::Body* b = physicsdemo::AddBall(scene, {1.6f, 1.3f, 0.0f}, 1.0f);
    Dyn::ContactResult out;
    ASSERT_TRUE(Run(out, a, b));
    ASSERT_EQ(out.count, 1);
    const Dyn::ContactPoint& p = out.points[0];
    EXPECT_NEAR(p.normal.Length(), 1.0f, 1e-4f);
    EXPECT_NEAR(p.normal.x, 0.856f, 0.015f);
    EXPECT_NEAR(p.normal.y, 0.516f, 0.015f);
    EXPECT_NEAR(p.normal.z, 0.0f, 1e-4f);
    const Dyn::Vec3 apart = a->GetTransform().TransformPoint(p.pointA) - b->GetTransform().TransformPoint(p.pointB);
    EXPECT_NEAR((apart - p.normal * Dyn::Dot(apart, p.normal)).Length(), 0.0f, 1e-4f);
    EXPECT_NEAR(Depth(p, a, b), 0.340f, 0.01f);
}

TEST_F(GeneralConvex, TheContactCarriesTheTestsShiftOfA) {
    // A pyramid (shape A) with its apex at (0, 1, 0) under a crate of half extents 1 whose lower
    // face is 0.01 above the apex: within the margin of 0.02, one contact, normal up, depth
    // -0.01. The test shifts A by 0.01 along x before its search and keeps the point on A in A's
    // frame as found, so the contact lies at x = 0.01, not under the apex.
    const Dyn::Vec3 pyramid[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}};
    holders.emplace_back(5, pyramid);
    Dyn::ShapeDesc shape;
    shape.kind = Dyn::kShapeConvexMesh;
    shape.hull = &holders.back();
    const Dyn::ShapeDesc* shapes[] = {&shape};
    Dyn::BodyDesc desc;
    desc.shapes = shapes;
    desc.shapeCount = 1;
    const Dyn::Body* apex = scene.CreateBody(desc);
    const Dyn::Body* crate = Crate({0, 2.01f, 0});
    Dyn::ContactResult out;
    ASSERT_TRUE(Run(out, apex, crate));
    ASSERT_EQ(out.count, 1);
    const Dyn::ContactPoint& p = out.points[0];
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(Depth(p, apex, crate), -0.01f, 1e-5f);
    const Dyn::Vec3 onApex = apex->GetTransform().TransformPoint(p.pointA);
    const Dyn::Vec3 onCrate = crate->GetTransform().TransformPoint(p.pointB);
    EXPECT_NEAR(onApex.x, 0.01f, 1e-5f);
    EXPECT_NEAR(onApex.y, 1.0f, 1e-5f);
    EXPECT_NEAR(onApex.z, 0.0f, 1e-5f);
    EXPECT_NEAR(onCrate.x, 0.01f, 1e-5f);
    EXPECT_NEAR(onCrate.y, 1.01f, 1e-5f);
}

TEST_F(GeneralConvex, HullCratesAndACylinderSettleOnASlab) {
    physicsdemo::AddGround(scene, 20.0f);
    for (int i = 0; i < 3; ++i)
        Crate({0.1f * static_cast<float>(i), 1.0f + 2.0f * static_cast<float>(i), 0});
    Dyn::Matrix34 turned;
    turned.rotation.r0 = {std::cos(0.5f), 0, -std::sin(0.5f)};
    turned.rotation.r2 = {std::sin(0.5f), 0, std::cos(0.5f)};
    Crate({5, 1.2f, 0}, turned);
    Dyn::BodyDesc desc;
    desc.transform.translation = {-5, 1.0f, 0};
    Dyn::ShapeDesc cylinder;
    cylinder.kind = Dyn::kShapeCylinder;
    cylinder.axis = {0, 1, 0};
    cylinder.halfHeight = 0.5f;
    cylinder.radius = 0.5f;
    const Dyn::ShapeDesc* shapes[] = {&cylinder};
    desc.shapes = shapes;
    desc.shapeCount = 1;
    desc.inertia = {0.1f, 0.1f, 0.1f};
    scene.CreateBody(desc);
    for (int i = 0; i < 300; ++i)
        scene.Simulate(0.05f);
    float fastest = 0.0f, lowest = 1e9f;
    for (const Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b)) {
        fastest = std::fmax(fastest, b->GetLinearVelocity().Length());
        lowest = std::fmin(lowest, b->GetPosition().y);
        EXPECT_TRUE(std::isfinite(b->GetPosition().x + b->GetPosition().y + b->GetPosition().z));
    }
    EXPECT_LT(fastest, 0.05f);
    EXPECT_GT(lowest, 0.4f);
    // The stack of three still stands.
    float highest = 0.0f;
    for (const Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b))
        highest = std::fmax(highest, b->GetPosition().y);
    EXPECT_GT(highest, 4.8f);
}
