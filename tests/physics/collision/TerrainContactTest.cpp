#include "physics/PhysicsScene.h"
#include "physics/collision/ShapeIntersect.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/ConvexHull.h"
#include "physics/shapes/TerrainShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Dyn::Vec3;

constexpr int32_t kTile = 33;

class TerrainContact : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler.Init(0);
        // Exactly the tile's samples: a read past the last row or column is caught.
        samples.reset(new float[kTile * kTile]);
        for (int32_t i = 0; i < kTile * kTile; ++i)
            samples[i] = 0.0f;
    }
    void TearDown() override {
        scene.RemoveAllBodies();
        for (Dyn::ConvexMeshHolder& h : holders)
            h.DeleteHull();
    }
    Dyn::Body* Terrain(float cellX = 1.0f, float cellZ = 1.0f, const Dyn::Matrix34& at = {}) {
        Dyn::ShapeDesc shape;
        shape.kind = Dyn::kShapeTerrain;
        shape.columns = kTile;
        shape.rows = kTile;
        shape.cellX = cellX;
        shape.cellZ = cellZ;
        shape.samples = samples.get();
        Dyn::BodyDesc desc;
        desc.flags = Dyn::kBodyStatic;
        desc.transform = at;
        const Dyn::ShapeDesc* shapes[] = {&shape};
        desc.shapes = shapes;
        desc.shapeCount = 1;
        return scene.CreateBody(desc);
    }
    Dyn::Body* Hull(const std::vector<Vec3>& points, const Vec3& at, const Vec3& inBody = {}) {
        holders.emplace_back(static_cast<int32_t>(points.size()), points.data());
        Dyn::ShapeDesc shape;
        shape.kind = Dyn::kShapeConvexMesh;
        shape.hull = &holders.back();
        shape.localPose.translation = inBody;
        Dyn::BodyDesc desc;
        desc.transform.translation = at;
        desc.inertia = {0.6f, 0.6f, 0.6f};
        const Dyn::ShapeDesc* shapes[] = {&shape};
        desc.shapes = shapes;
        desc.shapeCount = 1;
        return scene.CreateBody(desc);
    }
    static std::vector<Vec3> Cube(float h = 0.5f) {
        std::vector<Vec3> c;
        for (int i = 0; i < 8; ++i)
            c.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
        return c;
    }
    static bool Run(const Dyn::ShapeIntersect& test, Dyn::ContactResult& out, const Dyn::Body* a, const Dyn::Body* b) {
        out.count = 0;
        return test.Intersect(out, *a->GetShape(), a->GetTransform(), *b->GetShape(), b->GetTransform());
    }
    Dyn::TaskScheduler scheduler;
    Dyn::Scene scene{Dyn::SceneDesc{}, scheduler};
    std::unique_ptr<float[]> samples;
    std::deque<Dyn::ConvexMeshHolder> holders;
};

} // namespace

TEST_F(TerrainContact, MeshVerticesBelowTheSurface) {
    const Dyn::Body* terrain = Terrain();
    const Dyn::TerrainConvexMeshIntersect& test = Dyn::TerrainConvexMeshIntersect::instance;
    Dyn::ContactResult out;

    // A cube whose bottom face is 0.5 under flat ground: four points, each 0.5 above its vertex.
    const Dyn::Body* sunk = Hull(Cube(), {10.5f, 0.0f, 10.5f});
    ASSERT_TRUE(Run(test, out, terrain, sunk));
    ASSERT_EQ(out.count, 4);
    for (int32_t i = 0; i < out.count; ++i) {
        const Dyn::ContactPoint& p = out.points[i];
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-6f);
        EXPECT_NEAR(p.pointA.y, 0.0f, 1e-6f);
        EXPECT_NEAR(p.pointB.y, -0.5f, 1e-6f);
        EXPECT_NEAR(p.pointA.x, 10.5f + p.pointB.x, 1e-5f);
    }
    // The mesh as A: the points swap and the normal turns down.
    Dyn::ContactResult turned;
    ASSERT_TRUE(Run(test, turned, sunk, terrain));
    ASSERT_EQ(turned.count, 4);
    EXPECT_NEAR(turned.points[0].normal.y, -1.0f, 1e-6f);
    EXPECT_EQ(turned.points[0].pointA.y, out.points[0].pointB.y);

    // A corner on the last column and row is tested; the ones past the tile are not.
    const Dyn::Body* corner = Hull(Cube(), {32.5f, 0.0f, 32.5f});
    ASSERT_TRUE(Run(test, out, terrain, corner));
    ASSERT_EQ(out.count, 1);
    EXPECT_NEAR(out.points[0].pointA.x, 32.0f, 1e-5f);
    EXPECT_NEAR(out.points[0].pointA.z, 32.0f, 1e-5f);

    // Many vertices under the ground: the first 8 in vertex order.
    std::vector<Vec3> ball;
    for (int i = 0; i < 40; ++i) {
        const float a = 0.7f * static_cast<float>(i), b = 0.3f * static_cast<float>(i);
        ball.push_back({std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)});
    }
    const Dyn::Body* buried = Hull(ball, {5, -3, 5});
    ASSERT_GT(buried->GetShape() ? holders.back().hull->VertexCount() : 0u, 8u);
    ASSERT_TRUE(Run(test, out, terrain, buried));
    ASSERT_EQ(out.count, 8);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(out.points[i].pointB.x, holders.back().hull->vertices[static_cast<uint32_t>(i)].x);

    // Resting exactly on the ground: the bottom corners touch at depth 0 and count.
    ASSERT_TRUE(Run(test, out, terrain, Hull(Cube(), {20.5f, 0.5f, 20.5f})));
    EXPECT_EQ(out.count, 4);
    EXPECT_EQ(out.points[0].pointA.y, 0.0f);

    // Above the ground or beside the tile: nothing.
    EXPECT_FALSE(Run(test, out, terrain, Hull(Cube(), {10, 0.6f, 10})));
    EXPECT_FALSE(Run(test, out, terrain, Hull(Cube(), {40, -1, 10})));
}

// Cells of 2 along x and 4 along z, heights 0.5 per column (the slope 0.25 in the grid's x), and a
// terrain body turned a quarter about y (grid x to world -z, grid z to world x) at (100, 0, 50).
// A tetrahedron points one vertex down; its mesh sits 0.5 up in its body at (106, 1.5, 45), so the
// vertex is at the world point (106, 1, 45), the grid point (5, 1, 6): cell (2, 1) at gx 2.5 and
// gz 1.5, where the ground is 1.25 high. The cell's diagonals (2, 0.5, 4) and (2, 0.5, -4) give
// the normal (-4, 16, 0) / |..| = (-1, 4, 0) / sqrt(17) in the grid; the point on the ground lies
// 0.25 along it from the vertex, and the normal turns with the terrain to (0, 4, 1) / sqrt(17).
TEST_F(TerrainContact, TheGridScalesByItsCellsAndTurnsWithTheTerrain) {
    for (int32_t z = 0; z < kTile; ++z)
        for (int32_t x = 0; x < kTile; ++x)
            samples[z * kTile + x] = 0.5f * static_cast<float>(x);
    Dyn::Matrix34 turned;
    turned.rotation.r0 = {0, 0, -1};
    turned.rotation.r1 = {0, 1, 0};
    turned.rotation.r2 = {1, 0, 0};
    turned.translation = {100, 0, 50};
    const Dyn::Body* terrain = Terrain(2.0f, 4.0f, turned);
    const Dyn::Body* spike = Hull({{0, -1, 0}, {1, 0, 0}, {-1, 0, 1}, {-1, 0, -1}}, {106, 1.5f, 45}, {0, 0.5f, 0});
    Dyn::ContactResult out;
    ASSERT_TRUE(Run(Dyn::TerrainConvexMeshIntersect::instance, out, terrain, spike));
    ASSERT_EQ(out.count, 1);
    const float root17 = std::sqrt(17.0f);
    const Dyn::ContactPoint& p = out.points[0];
    EXPECT_NEAR(p.pointA.x, 5.0f - 0.25f / root17, 1e-5f);
    EXPECT_NEAR(p.pointA.y, 1.0f + 1.0f / root17, 1e-5f);
    EXPECT_NEAR(p.pointA.z, 6.0f, 1e-5f);
    // The vertex in the mesh's body: the mesh's own frame applied.
    EXPECT_NEAR(p.pointB.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.pointB.y, -0.5f, 1e-6f);
    EXPECT_NEAR(p.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.normal.y, 4.0f / root17, 1e-5f);
    EXPECT_NEAR(p.normal.z, 1.0f / root17, 1e-5f);
    // Lowered to 0.9, the upper vertices are 1.4 high: the one at the grid point (6, 1.4, 5) (gx 3,
    // on a sample 1.5 high) joins the tip; those at (5, 1.4, 7) (ground 1.25) and (4, 1.4, 5)
    // (ground 1.0) stay out.
    const Dyn::Body* lower = Hull({{0, -1, 0}, {1, 0, 0}, {-1, 0, 1}, {-1, 0, -1}}, {106, 0.9f, 45}, {0, 0.5f, 0});
    ASSERT_TRUE(Run(Dyn::TerrainConvexMeshIntersect::instance, out, terrain, lower));
    EXPECT_EQ(out.count, 2);
}

TEST_F(TerrainContact, TheSurfaceBetweenSamplesIsTheirBilinearBlend) {
    // Samples on the plane y = 0.1 x + 0.2 z: blending along x and then along z gives the plane
    // itself. A cube of half extents 0.05 with its lower face at y = 2.1 over the cell (10, 5):
    // its four lower corners lie under the surface by 0.1 x + 0.2 z - 2.1, from 0.025 at
    // (10.25, 5.5) to 0.055 at (10.35, 5.6); the upper ones are above it. The normal is the
    // plane's, (-0.1, 1, -0.2) normalised.
    for (int32_t z = 0; z < kTile; ++z)
        for (int32_t x = 0; x < kTile; ++x)
            samples[z * kTile + x] = 0.1f * static_cast<float>(x) + 0.2f * static_cast<float>(z);
    const Dyn::Body* terrain = Terrain();
    const Dyn::Body* cube = Hull(Cube(0.05f), {10.3f, 2.15f, 5.55f});
    Dyn::ContactResult out;
    ASSERT_TRUE(Run(Dyn::TerrainConvexMeshIntersect::instance, out, terrain, cube));
    ASSERT_EQ(out.count, 4);
    const Vec3 normal = Vec3{-0.1f, 1.0f, -0.2f} / std::sqrt(1.05f);
    for (int32_t i = 0; i < out.count; ++i) {
        const Dyn::ContactPoint& p = out.points[i];
        const Vec3 corner = cube->GetTransform().TransformPoint(p.pointB);
        EXPECT_NEAR(corner.y, 2.1f, 1e-5f);
        const float depth = Dyn::Dot(p.normal, terrain->GetTransform().TransformPoint(p.pointA) - corner);
        EXPECT_NEAR(depth, 0.1f * corner.x + 0.2f * corner.z - 2.1f, 1e-5f) << corner.x << " " << corner.z;
        EXPECT_NEAR(p.normal.x, normal.x, 1e-5f);
        EXPECT_NEAR(p.normal.y, normal.y, 1e-5f);
        EXPECT_NEAR(p.normal.z, normal.z, 1e-5f);
    }
}

TEST_F(TerrainContact, ConvexShapesAgainstTheTrianglesUnderThem) {
    for (int32_t z = 0; z < kTile; ++z)
        for (int32_t x = 0; x < kTile; ++x)
            samples[z * kTile + x] = 0.1f * static_cast<float>(x);
    const Dyn::Body* terrain = Terrain();
    const Dyn::TerrainConvexIntersect& test = Dyn::TerrainConvexIntersect::instance;
    Dyn::ContactResult out;
    // Small enough to stay clear of the neighbouring cells' triangles.
    const Dyn::Body* resting = Hull(Cube(0.3f), {10.5f, 1.3f, 10.5f});
    ASSERT_TRUE(Run(test, out, terrain, resting));
    EXPECT_GE(out.count, 1);
    EXPECT_LE(out.count, 8);
    for (int32_t i = 0; i < out.count; ++i)
        EXPECT_GT(out.points[i].normal.y, 0.9f);
    // A long slab 0.2 deep in flat ground, x from 9.3 to 15.3 and z from 9.9 to 11.1: its cells
    // run along x inside each row, so the 8 points are the first row's (z from 9 to 10), from
    // cells 9 to 12 (x up to 13); a walk down the columns first would stop at x 11.
    for (int32_t i = 0; i < kTile * kTile; ++i)
        samples[i] = 0.0f;
    const Dyn::Body* slab =
        Hull({{-3, -0.5f, -0.6f}, {3, -0.5f, -0.6f}, {3, -0.5f, 0.6f}, {-3, -0.5f, 0.6f}, {-3, 0.5f, -0.6f},
              {3, 0.5f, -0.6f}, {3, 0.5f, 0.6f}, {-3, 0.5f, 0.6f}},
             {12.3f, 0.3f, 10.5f});
    ASSERT_TRUE(Run(test, out, terrain, slab));
    ASSERT_EQ(out.count, 8);
    float farthest = 0.0f;
    for (int32_t i = 0; i < out.count; ++i) {
        EXPECT_LE(out.points[i].pointA.z, 10.0f + 1e-4f) << i;
        farthest = std::fmax(farthest, out.points[i].pointA.x);
    }
    EXPECT_GT(farthest, 12.0f);
    // Far, past the last cell, and NaN boxes stay on the grid and find nothing.
    for (const Vec3& at : {Vec3{1e30f, 0, 0}, Vec3{32.9f, 50, 32.9f}, Vec3{-1e30f, 0, -1e30f}}) {
        const Dyn::Body* away = Hull(Cube(), at);
        EXPECT_FALSE(Run(test, out, terrain, away)) << at.x;
    }
    Dyn::Body* lost = Hull(Cube(), {0, 0, 0});
    Dyn::Matrix34 nan;
    nan.translation = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    lost->SetTransform(nan);
    Run(test, out, terrain, lost);
}

TEST_F(TerrainContact, HullsComeToRestOnATile) {
    for (int32_t z = 0; z < kTile; ++z)
        for (int32_t x = 0; x < kTile; ++x)
            samples[z * kTile + x] = 0.5f * std::sin(0.3f * static_cast<float>(x)) + 0.02f * static_cast<float>(z);
    Terrain();
    for (int i = 0; i < 4; ++i)
        Hull(Cube(), {8.0f + 4.0f * static_cast<float>(i), 3.0f, 10.0f + static_cast<float>(i)});
    for (int i = 0; i < 300; ++i)
        scene.Simulate(0.05f);
    float fastest = 0.0f;
    for (const Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b)) {
        const Vec3 p = b->GetPosition();
        ASSERT_TRUE(std::isfinite(p.x + p.y + p.z));
        fastest = std::fmax(fastest, b->GetLinearVelocity().Length());
        // Still above the ground under it (the lowest point of the cell's surface).
        const int32_t gx = static_cast<int32_t>(p.x), gz = static_cast<int32_t>(p.z);
        float low = 1e9f;
        for (int32_t dz = 0; dz < 2; ++dz)
            for (int32_t dx = 0; dx < 2; ++dx)
                low = std::fmin(low, samples[(gz + dz) * kTile + gx + dx]);
        EXPECT_GT(p.y, low) << p.x << " " << p.z;
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, 32.0f);
    }
    EXPECT_LT(fastest, 0.1f);
}
