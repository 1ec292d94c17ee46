#include "physics/shapes/Shape.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/ConvexHull.h"
#include "physics/shapes/TerrainShape.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void ExpectNear(const Dyn::Vec3& a, const Dyn::Vec3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler.Init(0); }
    Dyn::Body* BodyWith(const Dyn::ShapeDesc& desc, uint32_t flags = 0) {
        Dyn::BodyDesc body;
        body.flags = flags;
        const Dyn::ShapeDesc* shapes[] = {&desc};
        body.shapes = shapes;
        body.shapeCount = 1;
        return scene.CreateBody(body);
    }
    Dyn::TaskScheduler scheduler;
    Dyn::Scene scene{Dyn::SceneDesc{}, scheduler};
};

// A square pyramid: apex 0 at (0, 2, 0) over the base corners 1-4 at y 0.
struct cPyramidHull {
    cPyramidHull() {
        const Dyn::Vec3 points[] = {{0, 2, 0}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {-1, 0, 1}};
        const uint16_t lists[][4] = {{1, 2, 3, 4}, {0, 2, 4, 0}, {0, 1, 3, 0}, {0, 2, 4, 0}, {0, 1, 3, 0}};
        const uint16_t counts[] = {4, 3, 3, 3, 3};
        for (int v = 0; v < 5; ++v) {
            hull.vertices.PushBack(
                {points[v].x, points[v].y, points[v].z, static_cast<uint16_t>(hull.neighbours.Count()), 0});
            hull.neighbours.PushBack(counts[v]);
            for (int i = 0; i < counts[v]; ++i)
                hull.neighbours.PushBack(lists[v][i]);
        }
        hull.bounds = Dyn::Bounds::FromCorners({-1, 0, -1}, {1, 2, 1});
        for (int16_t& s : hull.startVertex)
            s = 3;
    }
    Dyn::ConvexHullData hull;
};

} // namespace

TEST_F(ShapeTest, SupportMappingsInBothPrecisions) {
    Dyn::Body* box = BodyWith(Dyn::ShapeDesc::Box({1, 2, 3}));
    Dyn::ShapeDesc cylinderDesc;
    cylinderDesc.kind = Dyn::kShapeCylinder;
    cylinderDesc.radius = 1.0f;
    cylinderDesc.halfHeight = 2.0f;
    Dyn::Body* cylinder = BodyWith(cylinderDesc);
    Dyn::Body* sphere = BodyWith(Dyn::ShapeDesc::Sphere(1.5f));
    const Dyn::Matrix34 frame = Dyn::Matrix34::Translation({10, 0, 0});
    struct cCase {
        Dyn::Body* body;
        Dyn::Vec3 direction;
        Dyn::Vec3 expected;
    };
    const cCase cases[] = {
        // Zero components of the direction take the negative side.
        {box, {0, 1, 0}, {9, 2, -3}},
        {box, {0.6f, -0.8f, 0}, {11, -2, -3}},
        // Along the axis: the centre of a cap; across it: the rim, on the negative cap.
        {cylinder, {0, 1, 0}, {10, 2, 0}},
        {cylinder, {1, 0, 0}, {11, -2, 0}},
        // Callers pass unit directions: a longer one reaches farther.
        {sphere, {0, 2, 0}, {10, 3, 0}},
    };
    for (const cCase& c : cases) {
        const auto* shape = static_cast<const Dyn::ConvexShape*>(c.body->GetShape());
        Dyn::Vec3 single;
        shape->GetSupport(single, c.direction, frame);
        ExpectNear(single, c.expected);
        Dyn::Vec3d precise;
        shape->GetSupportDouble(precise, Dyn::Vec3d(c.direction), frame);
        ExpectNear({static_cast<float>(precise.x), static_cast<float>(precise.y), static_cast<float>(precise.z)},
                   c.expected);
    }
}

// A turned frame: rows r0 = (0, 1, 0), r1 = (-1, 0, 0), r2 = (0, 0, 1). The direction (0.6, 0.8, 0)
// has d.r0 = 0.8, d.r1 = -0.6 and d.r2 = 0 (negative side).
TEST_F(ShapeTest, SupportMappingsReadTheFramesRows) {
    Dyn::Body* box = BodyWith(Dyn::ShapeDesc::Box({1, 2, 3}));
    Dyn::ShapeDesc cylinderDesc;
    cylinderDesc.kind = Dyn::kShapeCylinder;
    cylinderDesc.radius = 1.0f;
    cylinderDesc.halfHeight = 2.0f;
    Dyn::Body* cylinder = BodyWith(cylinderDesc);
    Dyn::Matrix34 frame = Dyn::Matrix34::Translation({10, 0, 0});
    frame.rotation.r0 = {0, 1, 0};
    frame.rotation.r1 = {-1, 0, 0};
    frame.rotation.r2 = {0, 0, 1};
    const Dyn::Vec3 d{0.6f, 0.8f, 0.0f};
    struct cCase {
        Dyn::Body* body;
        Dyn::Vec3 expected;
    };
    // Box: t + 1*r0 - 2*r1 - 3*r2. Cylinder: w = 0.8*r0 made unit, t - 2*r1 + 1*w.
    const cCase cases[] = {{box, {12, 1, -3}}, {cylinder, {12, 1, 0}}};
    for (const cCase& c : cases) {
        const auto* shape = static_cast<const Dyn::ConvexShape*>(c.body->GetShape());
        Dyn::Vec3 single;
        shape->GetSupport(single, d, frame);
        ExpectNear(single, c.expected);
        Dyn::Vec3d precise;
        shape->GetSupportDouble(precise, Dyn::Vec3d(d), frame);
        ExpectNear({static_cast<float>(precise.x), static_cast<float>(precise.y), static_cast<float>(precise.z)},
                   c.expected);
    }

    // A sliver across the axis: |w|^2 = 8.1e-7 is under the float cut (1e-6), so the float query
    // gives the cap's centre, but over the double cut (1e-7), so the double query reaches the rim.
    const auto* shape = static_cast<const Dyn::ConvexShape*>(cylinder->GetShape());
    const Dyn::Matrix34 plain = Dyn::Matrix34::Translation({10, 0, 0});
    Dyn::Vec3 single;
    shape->GetSupport(single, {0.0009f, 1.0f, 0.0f}, plain);
    ExpectNear(single, {10, 2, 0});
    Dyn::Vec3d precise;
    shape->GetSupportDouble(precise, Dyn::Vec3d(0.0009, 1.0, 0.0), plain);
    EXPECT_NEAR(precise.x, 11.0, 1e-9);
    EXPECT_NEAR(precise.y, 2.0, 1e-9);
}

TEST_F(ShapeTest, CylinderRowsAndBoundsFollowItsAxis) {
    // Axis (2, 0, 0): r1 = (1, 0, 0), r0 = (r1.y, -r1.x, 0) = (0, -1, 0), r2 = r0 x r1 = (0, 0, 1).
    // The box in the shape's frame has half extents (1.02, 2.02, 1.02), so in the body the long
    // side lies along x.
    Dyn::ShapeDesc desc;
    desc.kind = Dyn::kShapeCylinder;
    desc.axis = {2, 0, 0};
    desc.center = {0, 0, 5};
    desc.halfHeight = 2.0f;
    desc.radius = 1.0f;
    const Dyn::Body* body = BodyWith(desc);
    const Dyn::Matrix34& pose = body->GetShape()->GetLocalPose();
    ExpectNear(pose.rotation.r1, {1, 0, 0});
    ExpectNear(pose.rotation.r0, {0, -1, 0});
    ExpectNear(pose.rotation.r2, {0, 0, 1});
    ExpectNear(pose.translation, {0, 0, 5});
    ExpectNear(body->GetShape()->GetLocalBounds().min, {-2.02f, -1.02f, 3.98f});
    ExpectNear(body->GetShape()->GetLocalBounds().max, {2.02f, 1.02f, 6.02f});
}

TEST_F(ShapeTest, CylinderAlongZTakesXAsItsFirstRow) {
    Dyn::ShapeDesc desc;
    desc.kind = Dyn::kShapeCylinder;
    desc.axis = {0, 0, 3};
    const Dyn::Body* body = BodyWith(desc);
    const Dyn::Matrix33& r = body->GetShape()->GetLocalPose().rotation;
    ExpectNear(r.r1, {0, 0, 1});
    ExpectNear(r.r0, {1, 0, 0});
    // (1, 0, 0) x (0, 0, 1)
    ExpectNear(r.r2, {0, -1, 0});
}

TEST_F(ShapeTest, LocalBoundsOfEachKindAndTheBodyBox) {
    const Dyn::Body* sphere = BodyWith(Dyn::ShapeDesc::Sphere(1.0f, {0, 2, 0}));
    ExpectNear(sphere->GetLocalBounds().min, {-1.02f, 0.98f, -1.02f});
    ExpectNear(sphere->GetLocalBounds().max, {1.02f, 3.02f, 1.02f});

    Dyn::Matrix34 turned;
    turned.rotation.RotateAboutAxis({0, 1, 0}, Dyn::kPi / 4.0f);
    const Dyn::Body* box = BodyWith(Dyn::ShapeDesc::Box({1, 1, 1}, turned));
    ExpectNear(box->GetLocalBounds().max, {1.02f * std::sqrt(2.0f), 1.02f, 1.02f * std::sqrt(2.0f)}, 1e-4f);

    const uint16_t samples[12] = {10, 20, 30, 40, 50, 60, 70, 0xFFFF, 90, 100, 110, 120};
    Dyn::ShapeDesc terrain;
    terrain.kind = Dyn::kShapeTerrain;
    terrain.columns = 3;
    terrain.rows = 4;
    terrain.cellX = 2.0f;
    terrain.cellZ = 5.0f;
    terrain.heightDivisor = 10.0f;
    terrain.heightOffset = 1.0f;
    terrain.samples = samples;
    terrain.sampleFormat = 1;
    // The grid's box ignores the pose.
    terrain.localPose = Dyn::Matrix34::Translation({100, 100, 100});
    const Dyn::Body* ground = BodyWith(terrain, Dyn::kBodyStatic);
    ExpectNear(ground->GetLocalBounds().min, {0, -1000, 0});
    ExpectNear(ground->GetLocalBounds().max, {4, 13, 15});
    const auto* shape = static_cast<const Dyn::TerrainShape*>(ground->GetShape());
    EXPECT_EQ(shape->GetHeight(1, 2), -1000.0f);
    EXPECT_FLOAT_EQ(shape->GetHeight(2, 0), 4.0f);
    Dyn::Vec3 corners[3];
    shape->GetCellTriangle(0, 0, 1, corners);
    ExpectNear(corners[1], {2, 6, 5});
    ExpectNear(corners[2], {0, 5, 5});

    // A static body in the broad phase: its proxy holds the world box.
    ASSERT_TRUE(ground->IsInBroadPhase());
    EXPECT_EQ(ground->GetProxy()->box.max.z, 15.0f);
    EXPECT_EQ(ground->GetMass(), 0.0f);
}

TEST_F(ShapeTest, KindsWithoutAShapeClassMakeNothingButTheBodyStillEntersTheBroadPhase) {
    Dyn::ShapeDesc desc;
    for (int32_t kind : {static_cast<int32_t>(Dyn::kShapeTriangle), 7, -1}) {
        desc.kind = kind;
        Dyn::BodyDesc placed;
        placed.transform = Dyn::Matrix34::Translation({5, 6, 7});
        const Dyn::ShapeDesc* shapes[] = {&desc};
        placed.shapes = shapes;
        placed.shapeCount = 1;
        const Dyn::Body* body = scene.CreateBody(placed);
        EXPECT_EQ(body->GetShape(), nullptr) << kind;
        ASSERT_TRUE(body->IsInBroadPhase()) << kind;
        // A box of no size at the body's origin.
        ExpectNear(body->GetProxy()->box.min, {5, 6, 7});
        ExpectNear(body->GetProxy()->box.max, {5, 6, 7});
    }
    Dyn::BodyDesc bare;
    EXPECT_FALSE(scene.CreateBody(bare)->IsInBroadPhase());
}

// The later shape heads the body's list, and the body's box is the union of both shapes' boxes.
// The mesh sits in a frame turned a quarter about z (x to y, y to -x) and moved 10 along x: its
// box's centre (0, 1, 0) lands at (-1, 0, 0) + (10, 0, 0), and its 2.04 x 2.04 x 2.04 box keeps
// its size.
TEST_F(ShapeTest, ASecondShapeHeadsTheListAndTheBodyBoxJoinsThemThroughTheirFrames) {
    cPyramidHull pyramid;
    Dyn::ConvexMeshHolder holder;
    holder.hull = &pyramid.hull;
    Dyn::ShapeDesc mesh;
    mesh.kind = Dyn::kShapeConvexMesh;
    mesh.hull = &holder;
    mesh.localPose.rotation.r0 = {0, 1, 0};
    mesh.localPose.rotation.r1 = {-1, 0, 0};
    mesh.localPose.rotation.r2 = {0, 0, 1};
    mesh.localPose.translation = {10, 0, 0};
    const Dyn::ShapeDesc sphere = Dyn::ShapeDesc::Sphere(0.5f, {0, 0, -3});
    Dyn::BodyDesc desc;
    const Dyn::ShapeDesc* shapes[] = {&sphere, &mesh};
    desc.shapes = shapes;
    desc.shapeCount = 2;
    desc.transform = Dyn::Matrix34::Translation({0, 100, 0});
    const Dyn::Body* body = scene.CreateBody(desc);
    const Dyn::Shape* head = body->GetShape();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetKind(), Dyn::kShapeConvexMesh);
    ASSERT_NE(head->Next(), nullptr);
    EXPECT_EQ(head->Next()->GetKind(), Dyn::kShapeSphere);
    ExpectNear(head->GetLocalBounds().min, {7.98f, -1.02f, -1.02f});
    ExpectNear(head->GetLocalBounds().max, {10.02f, 1.02f, 1.02f});
    ExpectNear(body->GetLocalBounds().min, {-0.52f, -1.02f, -3.52f});
    ExpectNear(body->GetLocalBounds().max, {10.02f, 1.02f, 1.02f});
    ExpectNear(body->GetProxy()->box.min, {-0.52f, 98.98f, -3.52f});
}

TEST_F(ShapeTest, TerrainSampleFormats) {
    const float heights[4] = {1.5f, -2.0f, 3.0f, 0.0f};
    Dyn::ShapeDesc desc;
    desc.kind = Dyn::kShapeTerrain;
    desc.columns = desc.rows = 2;
    desc.samples = heights;
    for (int32_t format : {0, 2}) {
        desc.sampleFormat = format;
        const auto* shape = static_cast<const Dyn::TerrainShape*>(BodyWith(desc, Dyn::kBodyStatic)->GetShape());
        EXPECT_EQ(shape->GetHeightAt(1), format == 0 ? -2.0f : 0.0f);
    }
}

TEST(ConvexHull, SupportSearchWalksUphillAndKeepsTiesAndOddDirectionsSafe) {
    cPyramidHull pyramid;
    const Dyn::ConvexHullData& hull = pyramid.hull;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct cCase {
        Dyn::Vec3 direction;
        Dyn::Vec3 expected;
    };
    const cCase cases[] = {
        {{0, 1, 0}, {0, 2, 0}},
        {{0.8f, 0, 0.6f}, {1, 0, 1}},
        // Longer than unit and NaN: clamped cells, no read outside the table.
        {{5, 0, 0.1f}, {1, 0, 1}},
        {{nan, 1, 0}, {-1, 0, -1}},
        // Corners 3 and 4 are equally high along -x: the walk stays on the start vertex 3.
        {{-1, 0, 0}, {-1, 0, -1}},
    };
    for (const cCase& c : cases)
        ExpectNear(hull.FindSupportVertex(c.direction), c.expected);

    Dyn::ConvexMeshHolder holder;
    holder.hull = new Dyn::ConvexHullData(hull);
    Dyn::ConvexMeshHolder copy(holder);
    ASSERT_NE(copy.hull, holder.hull);
    EXPECT_EQ(copy.hull->VertexCount(), 5u);
    Dyn::Array<uint16_t> neighbours;
    copy.hull->CopyNeighbours(neighbours);
    EXPECT_EQ(neighbours.Count(), hull.neighbours.Count());
    holder.DeleteHull();
    copy.DeleteHull();
}

TEST_F(ShapeTest, ConvexMeshShapeUsesItsHullInItsPose) {
    cPyramidHull pyramid;
    Dyn::ConvexMeshHolder holder;
    holder.hull = &pyramid.hull;
    Dyn::ShapeDesc desc;
    desc.kind = Dyn::kShapeConvexMesh;
    desc.hull = &holder;
    desc.localPose = Dyn::Matrix34::Translation({0, 1, 0});
    const Dyn::Body* body = BodyWith(desc);
    ExpectNear(body->GetLocalBounds().min, {-1.02f, 0.98f, -1.02f});
    ExpectNear(body->GetLocalBounds().max, {1.02f, 3.02f, 1.02f});
    Dyn::Vec3 out;
    static_cast<const Dyn::ConvexShape*>(body->GetShape())
        ->GetSupport(out, {0, 1, 0}, Dyn::Matrix34::Translation({0, 5, 0}));
    ExpectNear(out, {0, 7, 0});
}

TEST(TriangleShape, SupportKeepsTheFirstOfEqualVerticesAndNormalsOfDegenerateTriangles) {
    Dyn::ShapeDesc desc;
    Dyn::TriangleShape triangle(nullptr, desc);
    triangle.SetVertices({0, 1, 0}, {3, 1, 0}, {0, 0, 3});
    ExpectNear(triangle.GetLocalBounds().min, {1, 2.0f / 3.0f, 1});
    Dyn::Vec3 out;
    triangle.GetSupport(out, {0, 1, 0}, Dyn::Matrix34::Identity());
    ExpectNear(out, {0, 1, 0});
    ExpectNear(Dyn::TriangleNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), {1, 0, 0});
    ExpectNear(Dyn::TriangleNormal({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), {0, 1, 0});
    // (p1 - p2) x (p0 - p1) = (2, 0, -2) x (-2, 0, 0) = (0, 4, 0), made unit; the other winding
    // faces down.
    ExpectNear(Dyn::TriangleNormal({0, 0, 0}, {2, 0, 0}, {0, 0, 2}), {0, 1, 0});
    ExpectNear(Dyn::TriangleNormal({0, 0, 0}, {0, 0, 2}, {2, 0, 0}), {0, -1, 0});
    // (0, -4, 0) x (-3, 0, 0) = (0, 0, -12).
    ExpectNear(Dyn::TriangleNormal({0, 0, 5}, {3, 0, 5}, {3, 4, 5}), {0, 0, -1});
    ExpectNear(Dyn::NormalizeOrZero({}), {});
    ExpectNear(Dyn::NormalizeOrZero({3, 0, -4}), {0.6f, 0, -0.8f});
}

// A cell is cut along its diagonal from (x, z) to (x + 1, z + 1): first (A, B, C), then (A, C, D).
// The triangle's support scores its vertices along the direction carried into its frame.
TEST_F(ShapeTest, CellTrianglesAndTheTrianglesSupportInATurnedFrame) {
    const float heights[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    Dyn::ShapeDesc desc;
    desc.kind = Dyn::kShapeTerrain;
    desc.columns = desc.rows = 2;
    desc.cellX = 2.0f;
    desc.cellZ = 5.0f;
    desc.samples = heights;
    const auto* terrain = static_cast<const Dyn::TerrainShape*>(BodyWith(desc, Dyn::kBodyStatic)->GetShape());
    Dyn::Vec3 first[3], second[3];
    terrain->GetCellTriangle(0, 0, 0, first);
    terrain->GetCellTriangle(0, 0, 1, second);
    ExpectNear(first[0], {0, 1, 0});
    ExpectNear(first[1], {2, 2, 0});
    ExpectNear(first[2], {2, 4, 5});
    ExpectNear(second[0], {0, 1, 0});
    ExpectNear(second[1], {2, 4, 5});
    ExpectNear(second[2], {0, 3, 5});

    Dyn::ShapeDesc none;
    Dyn::TriangleShape triangle(nullptr, none);
    triangle.SetVertices({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // A quarter turn about z (x goes to y, y to -x), moved to (10, 0, 0).
    Dyn::Matrix34 frame;
    frame.rotation.r0 = {0, 1, 0};
    frame.rotation.r1 = {-1, 0, 0};
    frame.translation = {10, 0, 0};
    const struct {
        Dyn::Vec3 direction, expected;
    } cases[] = {{{0, 1, 0}, {10, 1, 0}}, {{-1, 0, 0}, {9, 0, 0}}, {{0, 0, 1}, {10, 0, 1}}};
    for (const auto& c : cases) {
        Dyn::Vec3 out;
        triangle.GetSupport(out, c.direction, frame);
        ExpectNear(out, c.expected);
        Dyn::Vec3d wide;
        triangle.GetSupportDouble(wide, Dyn::Vec3d(c.direction), frame);
        EXPECT_EQ(wide.x, c.expected.x);
        EXPECT_EQ(wide.y, c.expected.y);
    }
}

TEST(ShapePairValues, FrictionAndRestitutionOfAPair) {
    struct cCase {
        float a, b, friction;
    };
    const cCase cases[] = {{-0.3f, 0.5f, 0.3f}, {0.4f, 0.5f, 0.2f}, {0.4f, -0.5f, 0.5f}};
    for (const cCase& c : cases)
        EXPECT_FLOAT_EQ(Dyn::CombinedFriction(c.a, c.b), c.friction);
    EXPECT_FLOAT_EQ(Dyn::CombinedRestitution(0.2f, 0.6f), 0.4f);
    EXPECT_TRUE(Dyn::FiltersMatch(1, 0, 2, 1));
    EXPECT_FALSE(Dyn::FiltersMatch(1, 4, 2, 8));
}

TEST_F(ShapeTest, FilterSettersDropTheBodysManifoldsAndNewContactsFollowTheFilter) {
    physicsdemo::AddGround(scene, 10.0f);
    Dyn::Body* crate = physicsdemo::AddBox(scene, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    scene.Simulate(0.05f);
    ASSERT_EQ(crate->GetManifolds().Count(), 1u);
    crate->GetShape()->AssignMask(0);
    EXPECT_EQ(crate->GetManifolds().Count(), 0u);
    EXPECT_EQ(scene.GetCollisionSystem().GetManifoldCount(), 0u);
    // The ground's mask still names the crate's group.
    crate->GetShape()->AssignGroup(2);
    Dyn::Body* ground = scene.FirstStaticBody();
    ground->GetShape()->ClearMaskBits(2);
    scene.Simulate(0.05f);
    EXPECT_EQ(crate->GetManifolds().Count(), 0u);
    ground->GetShape()->SetMaskBits(2);
    scene.Simulate(0.05f);
    EXPECT_EQ(crate->GetManifolds().Count(), 1u);
}

// Each setter on a resting crate (group 0b0110, mask 0b1001): the bits it leaves, and the body's
// manifolds dropped at once.
TEST_F(ShapeTest, EachFilterSetterChangesItsBitsAndDropsTheManifolds) {
    physicsdemo::AddGround(scene, 10.0f);
    Dyn::Body* crate = physicsdemo::AddBox(scene, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Dyn::Shape* shape = crate->GetShape();
    const struct {
        const char* what;
        void (Dyn::Shape::*set)(uint32_t);
        uint32_t bits, group, mask;
    } cases[] = {
        {"ClearMaskBits", &Dyn::Shape::ClearMaskBits, 0b0011, 0b0110, 0b1000},
        {"SetMaskBits", &Dyn::Shape::SetMaskBits, 0b0011, 0b0110, 0b1011},
        {"ClearGroupBits", &Dyn::Shape::ClearGroupBits, 0b0011, 0b0100, 0b1001},
        {"SetGroupBits", &Dyn::Shape::SetGroupBits, 0b0011, 0b0111, 0b1001},
        {"AssignMask", &Dyn::Shape::AssignMask, 0b0011, 0b0110, 0b0011},
        {"AssignGroup", &Dyn::Shape::AssignGroup, 0b0011, 0b0011, 0b1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Ground and crate pair whatever the crate's bits: the ground's mask names every group.
        shape->AssignGroup(0b0110);
        shape->AssignMask(0b1001);
        scene.Simulate(0.02f);
        ASSERT_EQ(crate->GetManifolds().Count(), 1u);
        (shape->*c.set)(c.bits);
        EXPECT_EQ(shape->GetGroupBits(), c.group);
        EXPECT_EQ(shape->GetMaskBits(), c.mask);
        EXPECT_EQ(crate->GetManifolds().Count(), 0u);
    }
}

TEST(ShapeSimplexCache, KeepsTheNewestFourEntries) {
    Dyn::ShapeDesc desc;
    Dyn::TriangleShape shape(nullptr, desc);
    Dyn::TriangleShape others[5]{{nullptr, desc}, {nullptr, desc}, {nullptr, desc}, {nullptr, desc}, {nullptr, desc}};
    for (const Dyn::TriangleShape& other : others)
        shape.PushCacheEntry(&other)->vertexCount = 2;
    EXPECT_EQ(shape.CacheEntryCount(), 4);
    EXPECT_EQ(shape.CacheEntry(0).other, &others[1]);
    EXPECT_EQ(shape.CacheEntry(3).other, &others[4]);
}
