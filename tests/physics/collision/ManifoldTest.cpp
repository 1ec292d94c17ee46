#include "physics/PhysicsScene.h"
#include "physics/collision/Clipping.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/HullHelpers.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ManifoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler.Init(0);
        a = physicsdemo::AddBox(scene, {0, 0, 0}, {1, 1, 1});
        b = physicsdemo::AddBox(scene, {0, 2, 0}, {1, 1, 1});
    }
    Dyn::Manifold* Fresh() { return scene.GetCollisionSystem().GetManifolds().GetManifold(a, b); }
    static Dyn::ContactPoint Point(const Dyn::Vec3& onA, const Dyn::Vec3& onB) { return {onA, onB, {0, 1, 0}}; }

    Dyn::TaskScheduler scheduler;
    Dyn::Scene scene{Dyn::SceneDesc{}, scheduler};
    Dyn::Body* a = nullptr;
    Dyn::Body* b = nullptr;
};

} // namespace

TEST_F(ManifoldTest, FindPointMatchesWithinFiveCentimetresOnEitherBody) {
    Dyn::Manifold* m = Fresh();
    m->AddPoint(Point({0, 1, 0}, {0, -1, 0}));
    m->points[0].impulse = 3.0f;
    m->points[0].frictionImpulse = {0.5f, 0, 0};
    struct cCase {
        Dyn::Vec3 onA, onB;
        int32_t index;
    };
    const cCase cases[] = {
        {{0.049f, 1, 0}, {5, 5, 5}, 0},
        {{5, 5, 5}, {0, -1, 0.049f}, 0},
        {{0.05f, 1, 0}, {0, -1, 0.05f}, 1},
    };
    for (const cCase& c : cases)
        EXPECT_EQ(m->FindPoint(Point(c.onA, c.onB)), c.index);
    // A match takes the new geometry and keeps its impulses.
    m->AddPoint(Point({0.04f, 1, 0}, {0.04f, -1, 0}));
    ASSERT_EQ(m->count, 1);
    EXPECT_EQ(m->points[0].pointA.x, 0.04f);
    EXPECT_EQ(m->points[0].impulse, 3.0f);
    EXPECT_EQ(m->points[0].frictionImpulse.x, 0.5f);
    // A normal of length 0.9 is dropped.
    m->AddPoint({{0.5f, 1, 0}, {0.5f, -1, 0}, {0, 0.9f, 0}});
    EXPECT_EQ(m->count, 1);
}

TEST_F(ManifoldTest, AFifthPointReplacesTheOneWhoseLossLeavesTheLargestArea) {
    Dyn::Manifold* m = Fresh();
    const Dyn::Vec3 corners[] = {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        m->AddPoint(Point(corners[i], corners[i] - Dyn::Vec3{0, 2, 0}));
        m->points[i].impulse = static_cast<float>(i + 1);
        m->points[i].biasImpulse = 1.0f;
        m->points[i].frictionImpulse = {0.25f, 0, 0.25f};
    }
    // Near corner 2: dropping corner 2 keeps the largest quad. The new point starts from no
    // impulse: corner 2's impulses pushed at another place.
    m->AddPoint(Point({0.9f, 1, 0.8f}, {0.9f, -1, 0.8f}));
    ASSERT_EQ(m->count, 4);
    EXPECT_EQ(m->points[2].pointA.x, 0.9f);
    EXPECT_EQ(m->points[2].impulse, 0.0f);
    EXPECT_EQ(m->points[2].biasImpulse, 0.0f);
    EXPECT_EQ(m->points[2].frictionImpulse.LengthSquared(), 0.0f);
    EXPECT_EQ(m->points[0].pointA.x, -1.0f);
    EXPECT_EQ(m->points[0].impulse, 1.0f);
}

TEST_F(ManifoldTest, TheFifthPointRuleOnAnUnevenPatch) {
    // Points on A p0 (-1, 1, -1), p1 (1, 1, -1), p2 (1, 1, 1), p3 (-1, 1, 0) and a new point q:
    // slot k is measured by |(q - p1) x (p3 - p2)|^2, |(q - p0) x (p3 - p2)|^2,
    // |(q - p0) x (p3 - p1)|^2, |(q - p0) x (p2 - p1)|^2 for k = 0..3 and the largest is replaced,
    // the earlier of equals.
    struct cCase {
        Dyn::Vec3 q;
        int32_t replaced;
    };
    const cCase cases[] = {
        {{-0.5f, 1, 0.5f}, 0},  // 20.25, 6.25, 12.25, 1
        {{0, 1, -2}, 1},        // 1, 9, 1, 4
        {{0.9f, 1, 0.8f}, 2},   // 13.69, 2.89, 30.25, 14.44
        {{2, 1, 0}, 3},         // 1, 1, 25, 36
        {{-1.5f, 1, -1.5f}, 0}, // 2.25, 0.25, 2.25, 1
    };
    const Dyn::Vec3 patch[] = {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 0}};
    for (const cCase& c : cases) {
        Dyn::Manifold* m = Fresh();
        m->count = 0;
        for (const Dyn::Vec3& p : patch)
            m->AddPoint(Point(p, p - Dyn::Vec3{0, 2, 0}));
        m->AddPoint(Point(c.q, c.q - Dyn::Vec3{0, 2, 0}));
        ASSERT_EQ(m->count, 4);
        for (int32_t k = 0; k < 4; ++k) {
            const Dyn::Vec3 expected = k == c.replaced ? c.q : patch[k];
            EXPECT_EQ(m->points[k].pointA.x, expected.x) << c.q.x << " " << c.q.z << " slot " << k;
            EXPECT_EQ(m->points[k].pointA.z, expected.z) << c.q.x << " " << c.q.z << " slot " << k;
        }
    }
}

TEST_F(ManifoldTest, RefreshDropsSeparatedAndSlidPoints) {
    struct cCase {
        Dyn::Vec3 moveB;
        int32_t kept;
    };
    // A point pressed 0.1 deep has not slid: only the drift across the normal counts.
    const cCase cases[] = {
        {{0, 0.03f, 0}, 0}, {{0, 0.01f, 0}, 1}, {{0.06f, 0, 0}, 0}, {{0.04f, 0, 0}, 1}, {{0, -0.1f, 0}, 1}};
    for (const cCase& c : cases) {
        b->SetTransform(Dyn::Matrix34::Translation({0, 2, 0}));
        Dyn::Manifold* m = Fresh();
        m->count = 0;
        m->AddPoint(Point({0, 1, 0}, {0, -1, 0}));
        b->SetTransform(Dyn::Matrix34::Translation(Dyn::Vec3{0, 2, 0} + c.moveB));
        EXPECT_EQ(m->Refresh(), c.kept) << c.moveB.x << " " << c.moveB.y;
        if (c.kept) {
            EXPECT_NEAR(m->points[0].depth, -c.moveB.y, 1e-6f);
        }
    }
    // Removing point 1 of three moves point 2 into its place.
    b->SetTransform(Dyn::Matrix34::Translation({0, 2, 0}));
    Dyn::Manifold* m = Fresh();
    m->count = 0;
    m->AddPoint(Point({-0.5f, 1, 0}, {-0.5f, -1, 0}));
    m->AddPoint(Point({0, 1, 0}, {0, -0.9f, 0}));
    m->AddPoint(Point({0.5f, 1, 0}, {0.5f, -1, 0}));
    EXPECT_EQ(m->Refresh(), 2);
    EXPECT_EQ(m->points[1].pointA.x, 0.5f);
}

// a touches four crates besides b, b only a: a's look-ups search b's shorter list, b's its own,
// and each finds its own ordered pair, never the reverse one.
TEST_F(ManifoldTest, APairIsFoundInTheShorterListInItsOwnOrder) {
    Dyn::ManifoldCache& cache = scene.GetCollisionSystem().GetManifolds();
    Dyn::Body* crates[4];
    for (int i = 0; i < 4; ++i) {
        crates[i] = physicsdemo::AddBox(scene, {4.0f * static_cast<float>(i + 1), 0, 0}, {1, 1, 1});
        cache.GetManifold(a, crates[i]);
    }
    Dyn::Manifold* ab = cache.GetManifold(a, b);
    Dyn::Manifold* ba = cache.GetManifold(b, a);
    ASSERT_EQ(a->GetManifolds().Count(), 6u);
    ASSERT_EQ(b->GetManifolds().Count(), 2u);
    EXPECT_EQ(a->FindManifold(b), ab);
    EXPECT_EQ(b->FindManifold(a), ba);
    EXPECT_EQ(a->FindManifold(crates[2])->bodyB, crates[2]);
    EXPECT_EQ(crates[2]->FindManifold(a), nullptr);
    EXPECT_EQ(b->FindManifold(crates[0]), nullptr);
    cache.ReleaseManifold(ab);
    EXPECT_EQ(a->FindManifold(b), nullptr);
    EXPECT_EQ(b->FindManifold(a), ba);
}

TEST_F(ManifoldTest, TheCacheKeysOrderedPairsAndRecyclesTheLastReleasedFirst) {
    Dyn::ManifoldCache& cache = scene.GetCollisionSystem().GetManifolds();
    Dyn::Manifold* ab = cache.GetManifold(a, b);
    EXPECT_EQ(cache.GetManifold(a, b), ab);
    Dyn::Manifold* ba = cache.GetManifold(b, a);
    EXPECT_NE(ba, ab);
    EXPECT_EQ(a->GetManifolds().Count(), 2u);
    cache.ReleaseManifold(ab);
    EXPECT_EQ(a->GetManifolds().Count(), 1u);
    EXPECT_EQ(a->GetManifolds()[0], ba);
    EXPECT_EQ(cache.GetManifold(a, b), ab);

    std::vector<Dyn::Body*> bodies;
    for (int i = 0; i < 1001; ++i)
        bodies.push_back(physicsdemo::AddBox(scene, {0, 10.0f * static_cast<float>(i), 0}, {1, 1, 1}));
    EXPECT_EQ(cache.BlockCount(), 1u);
    for (Dyn::Body* other : bodies)
        cache.GetManifold(a, other);
    EXPECT_EQ(cache.BlockCount(), 2u);
    // Dropping a body's manifolds empties both sides' lists.
    a->DropManifolds();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(b->GetManifolds().Count(), 0u);
}

TEST(Clipping, PolygonsAgainstOneLineAndFacesAgainstARectangle) {
    const Dyn::Vec3 triangle[] = {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
    Dyn::Vec3 out[8];
    EXPECT_EQ(Dyn::ClipPolygonAtMost(out, triangle, 3, 1.0f, 0), 0);
    EXPECT_EQ(Dyn::ClipPolygonAtLeast(out, triangle, 3, 1.0f, 0), 3);
    EXPECT_EQ(out[0].x, 2.0f);

    // A line through two corners keeps each of them once.
    const Dyn::Vec3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    ASSERT_EQ(Dyn::ClipPolygonAtMost(out, square, 4, 1.0f, 0), 4);
    ASSERT_EQ(Dyn::ClipPolygonAtMost(out, square, 4, 0.5f, 0), 4);
    EXPECT_EQ(out[1].x, 0.5f);
    EXPECT_EQ(out[1].z, 0.0f);

    // A slanted edge is cut in all three coordinates: from (0, 0, 0) to (2, 4, 6) at x = 1 is half
    // way, (1, 2, 3); back from (2, 4, 6) to (0, 2, 0) also half way, (1, 3, 3).
    const Dyn::Vec3 slanted[] = {{0, 0, 0}, {2, 4, 6}, {0, 2, 0}};
    ASSERT_EQ(Dyn::ClipPolygonAtMost(out, slanted, 3, 1.0f, 0), 4);
    const Dyn::Vec3 below[] = {{0, 0, 0}, {1, 2, 3}, {1, 3, 3}, {0, 2, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], below[i]) << i;
    ASSERT_EQ(Dyn::ClipPolygonAtLeast(out, slanted, 3, 1.0f, 0), 3);
    const Dyn::Vec3 above[] = {{1, 2, 3}, {2, 4, 6}, {1, 3, 3}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[i], above[i]) << i;

    // The cut lies on the line exactly: interpolating from -0.3 to 0.7 toward 0.1 in float gives
    // 0.099999994, so the tested coordinate is set, not interpolated.
    const Dyn::Vec3 strip[] = {{-0.3f, 0, 0}, {0.7f, 0, 0}, {0.7f, 0, 1}, {-0.3f, 0, 1}};
    ASSERT_EQ(Dyn::ClipPolygonAtMost(out, strip, 4, 0.1f, 0), 4);
    EXPECT_EQ(out[1].x, 0.1f);
    EXPECT_EQ(out[2].x, 0.1f);
    // A corner on the line is kept once, as inside: no cut is made there.
    const Dyn::Vec3 touching[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(Dyn::ClipPolygonAtMost(out, touching, 3, 1.0f, 0), 3);
    EXPECT_EQ(Dyn::ClipPolygonAtLeast(out, touching, 3, 0.0f, 0), 3);

    EXPECT_EQ(Dyn::ClipFaceToRectangle(square, out, 0, 2.0f, 2, 2.0f), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], square[i]);
    const Dyn::Vec3 beyond[] = {{-5, 0, 0}, {-4, 0, 0}, {-4, 0, 1}, {-5, 0, 1}};
    EXPECT_EQ(Dyn::ClipFaceToRectangle(beyond, out, 0, 2.0f, 2, 2.0f), 0);
    // A square turned 45 degrees over a smaller rectangle: an octagon.
    const Dyn::Vec3 diamond[] = {{0, 0, -2}, {2, 0, 0}, {0, 0, 2}, {-2, 0, 0}};
    EXPECT_EQ(Dyn::ClipFaceToRectangle(diamond, out, 0, 1.5f, 2, 1.5f), 8);
    // A rectangle longer along z than the diamond: only the two x sides cut, a hexagon.
    ASSERT_EQ(Dyn::ClipFaceToRectangle(diamond, out, 0, 1.5f, 2, 2.5f), 6);
    EXPECT_EQ(out[0], Dyn::Vec3(-1.5f, 0, -0.5f));
}

TEST(HullHelpers, ExtremeVerticesFacesAndCompaction) {
    // A cube's corners, a point on a face and one on an edge.
    std::vector<Dyn::Vec3> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    points.push_back({0.0f, 0.0f, 1.0f});
    points.push_back({1.0f, 0.0f, 1.0f});
    std::vector<int32_t> states(points.size(), 1);
    // The first of equals wins in the plain search: the face point 8 is as far along z as the
    // corners only after them.
    EXPECT_EQ(Dyn::FindExtremeVertex(points.data(), {0, 0, 1}, 10, states.data()), 4);
    states[4] = states[5] = states[6] = states[7] = 0;
    EXPECT_EQ(Dyn::FindExtremeVertex(points.data(), {0, 0, 1}, 10, states.data()), 8);
    // The robust search passes over points inside faces and on edges.
    states.assign(points.size(), 1);
    const int32_t corner = Dyn::FindRobustExtremeVertex({0.1f, 0.05f, 1.0f}, points.data(), 10, states.data());
    EXPECT_EQ(corner, 7);
    EXPECT_EQ(states[7], Dyn::kVertexAccepted);
    std::vector<int32_t> none(points.size(), 0);
    EXPECT_EQ(Dyn::FindExtremeVertex(points.data(), {0, 0, 1}, 10, none.data()), -1);
    EXPECT_EQ(Dyn::FindRobustExtremeVertex({0, 0, 1}, points.data(), 10, none.data()), -1);

    Dyn::HullFace f0, f1;
    f0.farthest = 3, f0.distance = 0.5f;
    f1.index = 1, f1.farthest = 4, f1.distance = 0.5f;
    Dyn::PtrArray<Dyn::HullFace> faces;
    faces.PushBack(nullptr);
    faces.PushBack(&f0);
    faces.PushBack(&f1);
    EXPECT_EQ(Dyn::SelectFarthestFace(faces, 0.4f), &f0);
    EXPECT_EQ(Dyn::SelectFarthestFace(faces, 0.5f), nullptr);

    const Dyn::Vec3 source[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    Dyn::Vec3 dest[6];
    int32_t indices[] = {4, 2, 4};
    int32_t count = 0;
    Dyn::CompactVertices(6, count, source, dest, indices, 3);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(dest[0].x, 4.0f);
    EXPECT_EQ(dest[1].x, 2.0f);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(indices[2], 0);
}
