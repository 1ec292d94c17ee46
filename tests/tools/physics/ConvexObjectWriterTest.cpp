// The demo hulls written as "ConvexObject" model files and read back by the model loader's convex
// object, and their edges drawn as debug lines.
#include "tools/physics/ConvexObjectWriter.h"
#include "core/DebugDraw.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/ConvexHull.h"
#include "physics/shapes/HullBuilder.h"
#include "scene/resources/ConvexObject.h"
#include "support/ModelChunks.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string ModelBytes(const std::vector<Dyn::Vec3>& cloud, uint32_t value, bool& written) {
    cTempFolder folder;
    cRefPtr<cFileArchive> device;
    device.Attach(CreatePhysicalDirectory(folder.Path().c_str(), "."));
    {
        cRefPtr<cFile> file = Adopt(device->OpenFile("hull.mdl", cFileArchive::kModeWrite));
        written = convexwriter::WriteConvexModel(file.Get(), cloud, value);
    }
    return folder.Read("hull.mdl");
}

} // namespace

TEST(ConvexObjectWriter, TheDemoHullsReadBackWithTheirPointsBoxAndHull) {
    for (const bool ship : {false, true}) {
        std::vector<Dyn::Vec3> cloud = ship ? physicsdemo::ShipHullPoints() : physicsdemo::CratePoints();
        // Off the origin, so that the reader's centring shows.
        for (Dyn::Vec3& p : cloud)
            p += Dyn::Vec3{3.0f, -1.0f, 2.0f};
        bool written = false;
        cOpenedModelChunk opened(ModelBytes(cloud, 0x2A, written));
        ASSERT_TRUE(written);
        ASSERT_NE(opened.Object(), nullptr);
        EXPECT_STREQ(opened.Object()->Name().CStr(), "ConvexObject");
        cRefPtr<MConvexObject> object;
        object.Attach(MConvexObject::Create(*opened.Object()));
        ASSERT_TRUE(object) << ship;
        // Every count and list the writer put down is the size the reader takes.
        EXPECT_FALSE(opened.Object()->HasRemaining(1));
        EXPECT_EQ(object->flags, 0x2Au);
        ASSERT_NE(object->hull.hull, nullptr);
        Dyn::HullRequest request;
        request.pointCount = static_cast<int32_t>(cloud.size());
        request.points = &cloud[0].x;
        Dyn::HullResult direct;
        ASSERT_EQ(Dyn::HullBuilder::CreateHull(request, direct), 0);
        // The file holds the hull's vertices: its hull is the same one.
        EXPECT_EQ(object->points.size(), direct.vertices.Count());
        EXPECT_EQ(object->hull.hull->VertexCount(), direct.vertices.Count());
        if (!ship) {
            EXPECT_EQ(object->centre, (cVector3{3.0f, -1.0f, 2.0f}));
            EXPECT_EQ(object->halfExtents, (cVector3{0.5f, 0.5f, 0.5f}));
        } else {
            EXPECT_NEAR(object->halfExtents.x, 5.0f, 1e-5f);
        }
    }
}

TEST(ConvexObjectWriter, AFlatCloudWritesNoObject) {
    bool written = true;
    // In a slanted plane: a cloud flat along an axis would become a thin box.
    ModelBytes({{0, 0, 0}, {1, -1, 0}, {0, 1, -1}, {1, 0, -1}, {2, -1, -1}}, 0, written);
    EXPECT_FALSE(written);
    ModelBytes({}, 0, written);
    EXPECT_FALSE(written);
}

TEST(ConvexObjectWriter, HullEdgesAreDrawnOnceEachWhereTheBodyIs) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(1);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    const std::vector<Dyn::Vec3> corners = physicsdemo::CratePoints();
    Dyn::ConvexMeshHolder crate(static_cast<int32_t>(corners.size()), corners.data());
    Dyn::ShapeDesc shape;
    shape.kind = Dyn::kShapeConvexMesh;
    shape.hull = &crate;
    const Dyn::ShapeDesc* shapes[] = {&shape};
    Dyn::BodyDesc desc;
    desc.transform.translation = {10.0f, 0.0f, 0.0f};
    desc.shapes = shapes;
    desc.shapeCount = 1;
    Dyn::Body* body = scene.CreateBody(desc);
    TakeDebugLines();
    MConvexObject::DebugDrawHulls(*body);
    const std::vector<cDebugLine> lines = TakeDebugLines();
    // A box's hull of triangles: 12 sides and a diagonal on each of the 6 faces.
    EXPECT_EQ(lines.size(), 18u);
    int sides = 0;
    for (const cDebugLine& line : lines) {
        EXPECT_EQ(line.colour, (cVector4{1, 1, 1, 1}));
        EXPECT_NEAR(line.from.x, 10.0f, 0.5001f);
        const cVector3 d = line.to - line.from;
        if (std::fabs(d.x * d.x + d.y * d.y + d.z * d.z - 1.0f) < 1e-5f) ++sides;
    }
    EXPECT_EQ(sides, 12);
    // The second form places the hull by the given matrix instead.
    cMatrix4 raised;
    raised.SetAxis(3, {0.0f, 5.0f, 0.0f});
    MConvexObject::DebugDrawHulls(*body, raised);
    for (const cDebugLine& line : TakeDebugLines())
        EXPECT_NEAR(line.from.y, 5.0f, 0.5001f);
    scene.RemoveAllBodies();
    crate.DeleteHull();
}
