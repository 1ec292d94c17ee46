#include "physics/PhysicsScene.h"
#include "physics/collision/RayTree.h"
#include "physics/collision/ShapeIntersect.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/ConvexHull.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

namespace {

using Dyn::Vec3;

void ExpectNearRay(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class RayQuery : public ::testing::Test {
protected:
    void SetUp() override { scheduler.Init(0); }
    void TearDown() override {
        scene.RemoveAllBodies();
        for (Dyn::ConvexMeshHolder& h : holders)
            h.DeleteHull();
    }
    Dyn::Body* WithShape(const Dyn::ShapeDesc& shape, const Vec3& at, uint32_t flags = 0) {
        Dyn::BodyDesc desc;
        desc.flags = flags;
        desc.transform.translation = at;
        const Dyn::ShapeDesc* shapes[] = {&shape};
        desc.shapes = shapes;
        desc.shapeCount = 1;
        return scene.CreateBody(desc);
    }
    // A hull of the corners of a 2 x 2 x 2 cube.
    Dyn::Body* Crate(const Vec3& at, uint32_t group = 1) {
        std::vector<Vec3> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
        holders.emplace_back(8, corners.data());
        Dyn::ShapeDesc shape;
        shape.kind = Dyn::kShapeConvexMesh;
        shape.hull = &holders.back();
        shape.groupBits = group;
        return WithShape(shape, at);
    }
    Dyn::TaskScheduler scheduler;
    Dyn::Scene scene{Dyn::SceneDesc{}, scheduler};
    std::deque<Dyn::ConvexMeshHolder> holders;
};

} // namespace

TEST_F(RayQuery, ConvexRayCases) {
    const Dyn::Body* crate = Crate({0, 0, 0});
    Dyn::ShapeDesc cylinder;
    cylinder.kind = Dyn::kShapeCylinder;
    cylinder.axis = {0, 1, 0};
    cylinder.radius = 1.0f;
    cylinder.halfHeight = 2.0f;
    const Dyn::Body* drum = WithShape(cylinder, {10, 0, 0});
    struct cCase {
        const char* name;
        const Dyn::Body* body;
        Vec3 start, end;
        bool hit;
        Vec3 point, normal;
    };
    const cCase cases[] = {
        {"through the crate", crate, {0, 5, 0}, {0, -5, 0}, true, {0, 1, 0}, {0, 1, 0}},
        {"slanted at a face", crate, {-3, 0.5f, 0.2f}, {3, 0.5f, 0.2f}, true, {-1, 0.5f, 0.2f}, {-1, 0, 0}},
        {"pointing away", crate, {0, 5, 0}, {0, 9, 0}, false, {}, {}},
        {"ending short", crate, {0, 5, 0}, {0, 1.5f, 0}, false, {}, {}},
        {"passing by", crate, {-3, 1.5f, 0}, {3, 1.5f, 0}, false, {}, {}},
        {"from inside", crate, {0.5f, 0.2f, 0}, {0, 9, 0}, true, {0.5f, 0.2f, 0}, {0, 0, 0}},
        {"from the centre", crate, {0, 0, 0}, {0, 9, 0}, true, {0, 0, 0}, {0, 0, 0}},
        {"the drum's side", drum, {10, 1, -5}, {10, 1, 5}, true, {10, 1, -1}, {0, 0, -1}},
        {"over the drum", drum, {10, 2.5f, -5}, {10, 2.5f, 5}, false, {}, {}},
    };
    for (const cCase& c : cases) {
        Dyn::RayHit hit;
        ASSERT_EQ(Dyn::ConvexRayIntersection::instance.Intersect(hit, *c.body->GetShape(), c.start, c.end), c.hit)
            << c.name;
        if (!c.hit) continue;
        ExpectNearRay(hit.point, c.point, 0.01f);
        ExpectNearRay(hit.normal, c.normal, 0.01f);
    }
}

TEST_F(RayQuery, TheSceneFindsTheNearestShapeOfTheGroups) {
    physicsdemo::AddGround(scene, 20.0f);
    Crate({0, 4, 0});
    Crate({0, 8, 0}, 2);
    physicsdemo::AddBall(scene, {5, 3, 0}, 1.0f);
    struct cCase {
        Vec3 start, end;
        uint32_t mask;
        bool hit;
        float y;
    };
    const cCase cases[] = {
        {{0, 20, 0}, {0, -5, 0}, 0xFFFFFFFFu, true, 9.0f},    {{0, 20, 0}, {0, -5, 0}, 1u, true, 5.0f},
        {{0, 2, 0}, {0, -5, 0}, 0xFFFFFFFFu, true, 0.0f},     {{5, 20, 0}, {5, -5, 0}, 0xFFFFFFFFu, true, 4.0f},
        {{30, 20, 0}, {30, -5, 0}, 0xFFFFFFFFu, false, 0.0f}, {{0, 20, 0}, {0, 10, 0}, 0xFFFFFFFFu, false, 0.0f},
    };
    for (const cCase& c : cases) {
        Vec3 point, normal;
        const Dyn::Shape* shape = nullptr;
        ASSERT_EQ(scene.RayCast(c.start, c.end, c.mask, point, normal, shape), c.hit) << c.start.x << " " << c.mask;
        if (!c.hit) continue;
        EXPECT_NEAR(point.y, c.y, 0.01f);
        EXPECT_NEAR(normal.y, 1.0f, 0.01f);
        ASSERT_NE(shape, nullptr);
    }
}

TEST(RayTree, ASegmentGetsTheBoxesItsPathCrossesInIncreasingOrder) {
    // Ten unit cubes in a row along x, one every 2 m: cube i spans [2i, 2i + 1] on x, [0, 1] on y
    // and z. The tree reorders them as it splits: the order of the answer is its own work.
    std::vector<Dyn::Bounds> boxes;
    for (int i = 0; i < 10; ++i)
        boxes.push_back(Dyn::Bounds::FromCorners({2.0f * i, 0, 0}, {2.0f * i + 1, 1, 1}));
    Dyn::RayTree tree;
    tree.Build(boxes.data(), static_cast<int32_t>(boxes.size()));
    EXPECT_GT(tree.NodeCount(), 1);
    struct cCase {
        const char* name;
        Vec3 start, end;
        std::vector<int32_t> crossed;
    };
    const cCase cases[] = {
        {"along the row to the middle of cube 3", {-1, 0.5f, 0.5f}, {6.5f, 0.5f, 0.5f}, {0, 1, 2, 3}},
        {"backwards from beyond the row", {30, 0.5f, 0.5f}, {13.5f, 0.5f, 0.5f}, {7, 8, 9}},
        {"down through cube 2", {4.5f, 9, 0.5f}, {4.5f, -9, 0.5f}, {2}},
        {"down through the gap after cube 2", {5.5f, 9, 0.5f}, {5.5f, -9, 0.5f}, {}},
        {"above the row", {-1, 1.5f, 0.5f}, {30, 1.5f, 0.5f}, {}},
        {"slanting down across cubes 4 and 5", {7.5f, 1.5f, 0.5f}, {11.5f, -0.5f, 0.5f}, {4, 5}},
    };
    for (const cCase& c : cases) {
        Dyn::Array<int32_t> out;
        out.PushBack(-7); // the answer is appended
        tree.Query(c.start, c.end, out);
        ASSERT_EQ(out.Count(), c.crossed.size() + 1) << c.name;
        EXPECT_EQ(out[0], -7);
        for (size_t i = 0; i < c.crossed.size(); ++i)
            EXPECT_EQ(out[static_cast<uint32_t>(i + 1)], c.crossed[i]) << c.name;
    }
    Dyn::RayTree empty;
    empty.Build(nullptr, 0);
    Dyn::Array<int32_t> none;
    empty.Query({0, 0, 0}, {1, 1, 1}, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(RayTree, ManyBoxesAnswerAsTheWholeListWould) {
    std::mt19937 random(77);
    std::uniform_real_distribution<float> place(-50.0f, 50.0f), size(0.1f, 3.0f);
    std::vector<Dyn::Bounds> boxes;
    for (int i = 0; i < 3000; ++i) {
        const Vec3 low{place(random), place(random), place(random)};
        boxes.push_back(Dyn::Bounds::FromCorners(low, low + Vec3{size(random), size(random), size(random)}));
    }
    Dyn::RayTree tree;
    tree.Build(boxes.data(), static_cast<int32_t>(boxes.size()));
    int64_t found = 0;
    for (int r = 0; r < 400; ++r) {
        const Vec3 s{place(random), place(random), place(random)}, e{place(random), place(random), place(random)};
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < static_cast<int32_t>(boxes.size()); ++i)
            if (Dyn::RayTree::SegmentCrossesBox(s, e, boxes[static_cast<size_t>(i)])) expected.push_back(i);
        Dyn::Array<int32_t> out;
        tree.Query(s, e, out);
        // Every crossed box, in order; the grown leaf boxes may add one that a segment grazes.
        std::vector<int32_t> got(out.begin(), out.end());
        ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
        ASSERT_TRUE(std::includes(got.begin(), got.end(), expected.begin(), expected.end())) << r;
        EXPECT_LE(got.size(), expected.size() + 1) << r;
        found += static_cast<int64_t>(expected.size());
    }
    EXPECT_GT(found, 150); // the rays do cross boxes
}

namespace {

// The nearest hit as a walk over every body of both lists finds it, statics first.
bool WalkEveryBody(const Dyn::Scene& scene, const Vec3& start, const Vec3& end, Vec3& point,
                   const Dyn::Shape*& hitShape) {
    Vec3 current = end;
    bool found = false;
    auto visit = [&](const Dyn::Body* body) {
        if (!Dyn::RayTree::SegmentCrossesBox(start, current, body->WorldBox())) return;
        for (const Dyn::Shape* s = body->GetShape(); s; s = s->Next()) {
            const Dyn::RayIntersection* test = scene.GetCollisionSystem().RayTest(s->GetKind());
            Dyn::RayHit hit;
            if (!test || !test->Intersect(hit, *s, start, current)) continue;
            hitShape = s;
            point = current = hit.point;
            found = true;
        }
    };
    for (const Dyn::Body* b = scene.FirstStaticBody(); b != scene.StaticEnd(); b = Dyn::Scene::Next(b))
        visit(b);
    for (const Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b))
        visit(b);
    return found;
}

} // namespace

TEST_F(RayQuery, TheTreeFindsWhatAWalkOverEveryBodyFindsWhileTheHullsSettle) {
    std::vector<float> samples;
    physicsdemo::AddHulls(scene, samples, holders);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-12.0f, 12.0f);
    int32_t hits = 0;
    for (int round = 0; round < 4; ++round) {
        for (int r = 0; r < 300; ++r) {
            const Vec3 start{place(random), 15.0f, place(random)};
            const Vec3 end = r % 3 ? Vec3{start.x, -3.0f, start.z} : Vec3{place(random), -3.0f, place(random)};
            Vec3 point, normal, expectedPoint;
            const Dyn::Shape* shape = nullptr;
            const Dyn::Shape* expectedShape = nullptr;
            const bool hit = scene.RayCast(start, end, 0xFFFFFFFFu, point, normal, shape);
            ASSERT_EQ(hit, WalkEveryBody(scene, start, end, expectedPoint, expectedShape)) << round << " " << r;
            if (!hit) continue;
            ++hits;
            EXPECT_EQ(shape, expectedShape);
            EXPECT_EQ(point.x, expectedPoint.x);
            EXPECT_EQ(point.y, expectedPoint.y);
            EXPECT_EQ(point.z, expectedPoint.z);
        }
        for (int i = 0; i < 10; ++i)
            scene.Simulate(0.05f); // the bodies move: the tree must follow them
    }
    EXPECT_GT(hits, 50); // the terrain answers no rays: these hit the hulls
}

TEST_F(RayQuery, RaysSeeBodiesMovedMadeAndRemovedSinceTheLastRay) {
    physicsdemo::AddGround(scene, 20.0f);
    Dyn::Body* ball = physicsdemo::AddBall(scene, {0, 5, 0}, 1.0f);
    Vec3 point, normal;
    const Dyn::Shape* shape = nullptr;
    const Vec3 down{0, 20, 0}, below{0, -5, 0};
    ASSERT_TRUE(scene.RayCast(down, below, 0xFFFFFFFFu, point, normal, shape));
    EXPECT_NEAR(point.y, 6.0f, 0.01f);
    for (int i = 0; i < 10; ++i)
        scene.Simulate(0.05f); // half a second: it falls about a metre
    ASSERT_TRUE(scene.RayCast(down, below, 0xFFFFFFFFu, point, normal, shape));
    EXPECT_LT(point.y, 5.5f);
    EXPECT_GT(point.y, 1.9f);

    Dyn::Matrix34 aside;
    aside.translation = {8, 3, 0};
    ball->SetTransform(aside);
    ASSERT_TRUE(scene.RayCast(down, below, 0xFFFFFFFFu, point, normal, shape));
    EXPECT_NEAR(point.y, 0.0f, 0.01f); // the ground, now the ball is gone from the path
    ASSERT_TRUE(scene.RayCast({8, 20, 0}, {8, -5, 0}, 0xFFFFFFFFu, point, normal, shape));
    EXPECT_NEAR(point.y, 4.0f, 0.01f);

    Crate({0, 10, 0});
    ASSERT_TRUE(scene.RayCast(down, below, 0xFFFFFFFFu, point, normal, shape));
    EXPECT_NEAR(point.y, 11.0f, 0.01f);

    scene.RemoveBody(ball);
    // Removed for rays at once, although the body is freed only at the next simulate.
    EXPECT_TRUE(scene.RayCast({8, 20, 0}, {8, -5, 0}, 0xFFFFFFFFu, point, normal, shape));
    EXPECT_NEAR(point.y, 0.0f, 0.01f);
    scene.Simulate(0.0f);
    EXPECT_TRUE(scene.RayCast({8, 20, 0}, {8, -5, 0}, 0xFFFFFFFFu, point, normal, shape));
    EXPECT_NEAR(point.y, 0.0f, 0.01f);
}
