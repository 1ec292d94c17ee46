#include "physics/PhysicsScene.h"
#include "physics/collision/ShapeIntersect.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/ConvexHull.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

using Dyn::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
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
        ExpectNear(hit.point, c.point, 0.01f);
        ExpectNear(hit.normal, c.normal, 0.01f);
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
