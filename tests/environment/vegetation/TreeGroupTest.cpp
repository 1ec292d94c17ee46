// Tree groups: one instanced draw per visible quadtree node, the instance stream's offset, the
// 700-unit reach of the culling, the box-against-plane test, and switching foliage off and on.
#include "environment/vegetation/TreeGroup.h"
#include "environment/vegetation/FoliageReader.h"
#include "environment/vegetation/TreeModel.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "support/FileHelpers.h"
#include "support/FoliageFiles.h"

namespace {

class TreeGroupTest : public cFoliageFixture {
protected:
    TreeGroupTest() { WriteTreeModel("models/foliage/palm.mmod"); }

    // count trees along x at z = 500 on a 2 x 2 node terrain (600 x 600), two to a leaf.
    cTreeGroup& LoadRow(int32_t count, float step) {
        terrain = FlatTerrain("isle");
        island::cFoliagePlacementWriter writer = Writer(*terrain, 1, 2);
        for (int32_t i = 0; i < count; ++i)
            writer.Add(5.0f + step * static_cast<float>(i), 500.0f, 10.0f, 20.0f, TreeBytes(static_cast<float>(i)));
        std::string bytes = writer.TreesBlock(0, "models/foliage/palm.mmod");
        island::cFoliagePlacementWriter::PutU32(bytes, 0);
        WriteTrees("isle", bytes);
        terrain->AttachFoliage(terrain->GetMapName());
        return *manager->TreeGroups().at(0);
    }

    static cRefPtr<cCamera> Camera(float x, float y, float z) {
        cRefPtr<cCamera> camera;
        camera.Attach(new cCamera(cString("Operator")));
        cMatrix4 world;
        world.SetTranslation({x, y, z});
        camera->SetWorldMatrix(world);
        return camera;
    }

    static int32_t Instances(const cTreeGroup& group) {
        int32_t total = 0;
        for (int32_t i = 0; i < group.GetMesh()->GetSubsetCount(); ++i)
            total += group.GetMesh()->GetSubset(i)->GetInstanceCount();
        return total;
    }

    cRefPtr<cTerrain> terrain;
};

} // namespace

TEST_F(TreeGroupTest, VisibleNodesAreInstancedDrawsOfTheModel) {
    cTreeGroup& group = LoadRow(8, 70.0f);
    const cTreeModel& model = *group.GetModel();
    manager->Render(Camera(300.0f, 60.0f, -200.0f).Get());
    EXPECT_EQ(Instances(group), 8);
    const cMesh& mesh = *group.GetMesh();
    ASSERT_GE(mesh.GetSubsetCount(), 1);
    const cMeshSubset& subset = *mesh.GetSubset(0);
    EXPECT_EQ(subset.GetVertexCount(), model.GetVertexTotal());
    EXPECT_EQ(subset.GetPrimitiveCount(), model.GetTriangleTotal());
    EXPECT_EQ(subset.GetMaterial(), group.GetMaterial());
    ASSERT_EQ(subset.GetStreamCount(), 2);
    EXPECT_EQ(subset.GetVertexStream(0)->GetStreamFrequency(), cD3DVertexBuffer::kIndexedData);
    EXPECT_EQ(subset.GetVertexStream(1)->GetStreamFrequency(), cD3DVertexBuffer::kInstanceData);
    EXPECT_EQ(mesh.GetIndexBuffer(), model.GetDrawable()->GetMesh()->GetIndexBuffer());

    // Shadow cameras and the map views' camera leave the draw list as the scene camera made it.
    for (int32_t pass : {2, 7}) {
        cRefPtr<cCamera> other = Camera(5000.0f, 0.0f, 5000.0f);
        other->SetPassIndex(pass);
        manager->Render(other.Get());
        EXPECT_EQ(Instances(group), 8) << pass;
    }
    // Switching foliage off empties the list at once; on again, the next Render fills it.
    manager->SetEnabled(false);
    EXPECT_EQ(group.GetMesh()->GetSubsetCount(), 0);
    manager->SetEnabled(true);
    EXPECT_EQ(group.GetMesh()->GetSubsetCount(), 0);
    cRefPtr<cCamera> camera = Camera(300.0f, 60.0f, -200.0f);
    manager->Render(camera.Get());
    EXPECT_EQ(Instances(group), 8);
    // The camera keeps its own distances.
    EXPECT_EQ(camera->GetFarPlane(), 50000.0f);
    EXPECT_EQ(camera->GetNearPlane(), 1.0f);
}

TEST_F(TreeGroupTest, InstanceRangeTenToNineteenStartsAtByte320) {
    terrain = FlatTerrain("isle");
    std::string bytes;
    using W = island::cFoliagePlacementWriter;
    W::PutU32(bytes, 20);
    W::PutU32(bytes, 2);
    W::PutString(bytes, "models/foliage/palm.mmod");
    for (int32_t i = 0; i < 20; ++i)
        bytes += TreeBytes(static_cast<float>(i));
    // A root with one child in its (+x, +z) quadrant over instances 10 to 19.
    for (uint32_t value : {0u, 0u, 0u, 0u, 1u, 1u, 10u, 19u})
        W::PutU32(bytes, value);
    W::PutF32(bytes, 0.0f);
    W::PutF32(bytes, 5.0f);
    for (uint32_t value : {0u, 19u})
        W::PutU32(bytes, value);
    W::PutF32(bytes, 0.0f);
    W::PutF32(bytes, 5.0f);
    W::PutU32(bytes, 0);
    WriteTrees("isle", bytes);
    terrain->AttachFoliage(terrain->GetMapName());
    cTreeGroup& group = *manager->TreeGroups().at(0);
    const cTreeNode* child = group.GetRoot()->Child(2);
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->X0(), 300.0f);
    EXPECT_FLOAT_EQ(child->Z1(), 600.0f);
    // Looking at the (+x, +z) quadrant from its corner: the root crosses the view, the child lies
    // inside it.
    cRefPtr<cCamera> camera = Camera(450.0f, 60.0f, 100.0f);
    manager->Render(camera.Get());
    ASSERT_EQ(group.GetMesh()->GetSubsetCount(), 1);
    const cMeshSubset& subset = *group.GetMesh()->GetSubset(0);
    EXPECT_EQ(subset.GetInstanceCount(), 10);
    EXPECT_EQ(subset.GetVertexStream(1)->GetOffset(), 320);
    EXPECT_EQ(subset.GetVertexStream(1)->GetStore(), group.GetInstanceBuffer()->GetStore());
}

TEST_F(TreeGroupTest, NothingBeyondSevenHundredUnitsOfTheSceneCamera) {
    cTreeGroup& group = LoadRow(8, 70.0f);
    // The leaves of the row begin 750 units ahead of the camera, whose far distance is 50,000.
    manager->Render(Camera(300.0f, 60.0f, -300.0f).Get());
    EXPECT_EQ(group.GetMesh()->GetSubsetCount(), 0);
    manager->Render(Camera(300.0f, 60.0f, -200.0f).Get());
    EXPECT_EQ(Instances(group), 8);
}

TEST_F(TreeGroupTest, BoxAgainstPlane) {
    // A node box of x 0..10, heights 0..5, z 0..10.
    std::string bytes;
    using W = island::cFoliagePlacementWriter;
    for (uint32_t value : {1u, 0u, 0u})
        W::PutU32(bytes, value);
    W::PutF32(bytes, 0.0f);
    W::PutF32(bytes, 5.0f);
    cRefPtr<cFile> file = MemoryOf(bytes);
    cFoliageReader reader(file.Get());
    cTreeNode node;
    ASSERT_TRUE(node.Read(reader, 0.0f, 0.0f, 10.0f, 10.0f, 1));
    const struct {
        cVector3 normal;
        float distance;
        cVector3 offset;
        int32_t expected;
    } cases[] = {
        {{1, 0, 0}, -5.0f, {}, cTreeNode::kInside},
        {{1, 0, 0}, 5.0f, {}, cTreeNode::kCrossing},
        {{1, 0, 0}, 10.0f, {}, cTreeNode::kCrossing}, // the farthest corner lies on the plane
        {{1, 0, 0}, 10.5f, {}, cTreeNode::kOutside},
        {{-1, 0, 0}, 0.0f, {}, cTreeNode::kCrossing},
        {{0, 1, 0}, 6.0f, {}, cTreeNode::kOutside},
        {{0, 1, 0}, 6.0f, {0, 2, 0}, cTreeNode::kCrossing}, // shifted by the group's position
        {{0, 1, 0}, 1.0f, {0, 2, 0}, cTreeNode::kInside},   // the shifted bottom (2) lies above it
        {{0, 0, -1}, -20.0f, {}, cTreeNode::kInside},
    };
    for (const auto& c : cases) {
        cPlane plane;
        plane.normal = c.normal;
        plane.distance = c.distance;
        EXPECT_EQ(node.TestPlane(plane, c.offset), c.expected) << c.normal.x << " " << c.distance;
    }
}

// Children halve their parent at its centre, in the order (-x, -z), (+x, -z), (+x, +z), (-x, +z):
// a root of x 100..700 and z 0..300 gives quadrant 2 x 400..700, z 150..300.
TEST_F(TreeGroupTest, ChildrenCoverTheQuadrantsOfTheirParent) {
    std::string bytes;
    using W = island::cFoliagePlacementWriter;
    auto leaf = [&](uint32_t index) {
        for (uint32_t value : {1u, index, index})
            W::PutU32(bytes, value);
        W::PutF32(bytes, 0.0f);
        W::PutF32(bytes, 5.0f);
    };
    W::PutU32(bytes, 0);
    W::PutU32(bytes, 0);
    for (uint32_t q = 0; q < 4; ++q) {
        W::PutU32(bytes, 1);
        leaf(q);
    }
    W::PutU32(bytes, 3);
    W::PutF32(bytes, 0.0f);
    W::PutF32(bytes, 5.0f);
    cRefPtr<cFile> file = MemoryOf(bytes);
    cFoliageReader reader(file.Get());
    cTreeNode root;
    ASSERT_TRUE(root.Read(reader, 100.0f, 0.0f, 700.0f, 300.0f, 4));
    ASSERT_EQ(root.ChildCount(), 4);
    const float expected[4][4] = {
        {100, 0, 400, 150}, {400, 0, 700, 150}, {400, 150, 700, 300}, {100, 150, 400, 300}};
    for (int32_t q = 0; q < 4; ++q) {
        const cTreeNode* child = root.Child(q);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->X0(), expected[q][0]) << q;
        EXPECT_EQ(child->Z0(), expected[q][1]) << q;
        EXPECT_EQ(child->X1(), expected[q][2]) << q;
        EXPECT_EQ(child->Z1(), expected[q][3]) << q;
        EXPECT_EQ(child->First(), static_cast<uint32_t>(q));
    }
}
