// Bush groups: the per-camera drawable with one draw per visible quadtree node, the choice between
// the full and the low-resolution material, the 50-unit margin, the far distance of the culling,
// shadow cameras and disabled groups.
#include "environment/vegetation/BushGroup.h"
#include "environment/vegetation/BushGroupNode.h"
#include "render/RenderContext.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "support/FoliageFiles.h"

#include <cmath>

namespace {

class BushGroupTest : public cFoliageFixture {
protected:
    // 36 bushes on a 6 x 6 lattice over the 600 x 600 terrain, four to a leaf.
    cBushGroup& LoadLattice() {
        terrain = FlatTerrain("isle");
        island::cFoliagePlacementWriter writer = Writer(*terrain, 6);
        for (int32_t j = 0; j < 6; ++j)
            for (int32_t i = 0; i < 6; ++i)
                writer.Add(50.0f + 100.0f * static_cast<float>(i), 50.0f + 100.0f * static_cast<float>(j), 10.0f, 18.0f,
                           BushBytes(static_cast<float>(i)));
        WriteBushes("isle", writer.BushesFile("leaf.tga", "leaf.tga"));
        terrain->AttachFoliage(terrain->GetMapName());
        return *manager->BushGroups().at(0);
    }

    // A camera at (x, y, z) looking along +z.
    static cRefPtr<cCamera> Camera(float x, float y, float z, int32_t pass = 0) {
        cRefPtr<cCamera> camera;
        camera.Attach(new cCamera(cString("Operator")));
        cMatrix4 world;
        world.SetTranslation({x, y, z});
        camera->SetWorldMatrix(world);
        camera->SetPassIndex(pass);
        return camera;
    }

    static uint32_t DrawnVertices(c3dObject* object) {
        uint32_t total = 0;
        for (int32_t i = 0; i < object->GetMesh()->GetSubsetCount(); ++i)
            total += static_cast<uint32_t>(object->GetMesh()->GetSubset(i)->GetVertexCount());
        return total;
    }

    cRefPtr<cTerrain> terrain;
};

} // namespace

TEST_F(BushGroupTest, WhollyVisibleTreeIsOneDrawOfItsWholeRange) {
    cBushGroup& group = LoadLattice();
    ASSERT_GT(group.GetRoot()->ChildCount(), 0);
    cRefPtr<cCamera> camera = Camera(300.0f, 100.0f, -1400.0f);
    c3dObject* object = group.BuildDrawObject(camera.Get());
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetName().CStr(), "BushOjjekt");
    ASSERT_EQ(object->GetMesh()->GetSubsetCount(), 1);
    const cMeshSubset* subset = object->GetMesh()->GetSubset(0);
    EXPECT_EQ(subset->GetFirstVertex(), 0);
    EXPECT_EQ(subset->GetVertexCount(), 216);
    EXPECT_EQ(subset->GetPrimitiveCount(), 72);
    EXPECT_EQ(subset->GetPrimitiveType(), cMeshSubset::kTriangleList);
    EXPECT_EQ(subset->GetVertexStream(0), group.GetVertexBuffer());
    // Farther than the low-resolution distance: the low-resolution material.
    EXPECT_EQ(subset->GetMaterial(), group.GetLowResMaterial());
    EXPECT_EQ(group.GetDrawObjectCount(), 1u);
    // The camera keeps its own far distance once the drawable is built.
    EXPECT_EQ(camera->GetFarPlane(), 50000.0f);
    manager->Render(camera.Get());
    EXPECT_EQ(group.GetDrawObjectCount(), 0u);
}

TEST_F(BushGroupTest, LowResolutionOnlyBeyondTheDistance) {
    cBushGroup& group = LoadLattice();
    cRefPtr<cCamera> camera = Camera(300.0f, 100.0f, -1400.0f);
    const cVector3 eye{300.0f, 100.0f, -1400.0f};
    const float atCentre = (group.GetRoot()->Centre() - eye).Length();
    for (const auto& [distance, lowRes] :
         {std::pair{atCentre, false}, std::pair{std::nextafter(atCentre, 0.0f), true}}) {
        manager->SetLowResDistance(distance);
        c3dObject* object = group.BuildDrawObject(camera.Get());
        ASSERT_EQ(object->GetMesh()->GetSubsetCount(), 1);
        EXPECT_EQ(object->GetMesh()->GetSubset(0)->GetMaterial(),
                  lowRes ? group.GetLowResMaterial() : group.GetFullMaterial());
        // The subset keeps the distance it was chosen by.
        EXPECT_EQ(object->GetMesh()->GetSubset(0)->GetSortDistance(), atCentre);
    }
}

TEST_F(BushGroupTest, PartlyVisibleTreeDrawsVisibleNodesWhole) {
    cBushGroup& group = LoadLattice();
    // Close to the terrain's -x edge, looking along +z: the +x half lies outside the view.
    cRefPtr<cCamera> camera = Camera(40.0f, 30.0f, -60.0f);
    c3dObject* object = group.BuildDrawObject(camera.Get());
    const int32_t subsets = object->GetMesh()->GetSubsetCount();
    EXPECT_GT(subsets, 1);
    const uint32_t drawn = DrawnVertices(object);
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, 216u);
    // Every draw is a whole node: a multiple of four bushes' vertices or a whole smaller leaf.
    for (int32_t i = 0; i < subsets; ++i)
        EXPECT_EQ(object->GetMesh()->GetSubset(i)->GetVertexCount() % 6, 0);
}

TEST_F(BushGroupTest, FarDistanceAndMarginOfTheCulling) {
    cBushGroup& group = LoadLattice();
    manager->SetRenderClip(500.0f);
    // The terrain's near edge lies 30 units beyond the render clip distance: within the margin.
    EXPECT_GT(group.BuildDrawObject(Camera(300.0f, 14.0f, -530.0f).Get())->GetMesh()->GetSubsetCount(), 0);
    // 100 units beyond: outside, whatever the camera's own far distance.
    EXPECT_EQ(group.BuildDrawObject(Camera(300.0f, 14.0f, -600.0f).Get())->GetMesh()->GetSubsetCount(), 0);
    // Shadow cameras and the map views' camera cull with their own far distance.
    for (int32_t pass : {2, 7}) {
        cRefPtr<cCamera> camera = Camera(300.0f, 14.0f, -600.0f, pass);
        EXPECT_GT(group.BuildDrawObject(camera.Get())->GetMesh()->GetSubsetCount(), 0) << pass;
    }
}

// The stored heights of a node are the terrain group's: a group raised by 5 lifts a leaf of
// heights 0 to 5 to a box from 5 to 10 (centre 7.5, half height 2.5).
TEST_F(BushGroupTest, NodeHeightsRideTheTerrainGroup) {
    terrain.Attach(new cTerrain(nullptr, cString("isle")));
    cMatrix4 raised;
    raised.SetTranslation({0.0f, 5.0f, 0.0f});
    terrain->SetUpFromModel(cString("isle"), nullptr, nullptr, 0.0f, 0.0f, raised);
    terrain->SetGridSize(2, 2);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column)
            TerrainFiles::SetNode(*terrain, column, row, [](int32_t, int32_t) { return 0.0f; });
    std::string bytes;
    island::cFoliagePlacementWriter::PutU32(bytes, 1);
    island::cFoliagePlacementWriter::PutString(bytes, "a.tga");
    island::cFoliagePlacementWriter::PutString(bytes, "b.tga");
    bytes += BushBytes(0);
    for (uint32_t value : {1u, 0u, 5u})
        island::cFoliagePlacementWriter::PutU32(bytes, value);
    island::cFoliagePlacementWriter::PutF32(bytes, 0.0f);
    island::cFoliagePlacementWriter::PutF32(bytes, 5.0f);
    WriteBushes("isle", bytes);
    terrain->AttachFoliage(terrain->GetMapName());
    const cBushNode* root = manager->BushGroups().at(0)->GetRoot();
    EXPECT_FLOAT_EQ(root->Centre().y, 7.5f);
    EXPECT_FLOAT_EQ(root->Half().y, 2.5f);
    // x and z from the terrain's bounds (two nodes of 300 each way).
    EXPECT_FLOAT_EQ(root->Centre().x, 300.0f);
    EXPECT_FLOAT_EQ(root->Half().z, 300.0f);
}

TEST_F(BushGroupTest, SevenVertexRangeDrawsTwoTriangles) {
    terrain = FlatTerrain("isle");
    std::string bytes;
    island::cFoliagePlacementWriter::PutU32(bytes, 2);
    island::cFoliagePlacementWriter::PutString(bytes, "a.tga");
    island::cFoliagePlacementWriter::PutString(bytes, "b.tga");
    bytes += BushBytes(0) + BushBytes(1);
    for (uint32_t value : {1u, 0u, 6u})
        island::cFoliagePlacementWriter::PutU32(bytes, value);
    island::cFoliagePlacementWriter::PutF32(bytes, 0.0f);
    island::cFoliagePlacementWriter::PutF32(bytes, 5.0f);
    WriteBushes("isle", bytes);
    terrain->AttachFoliage(terrain->GetMapName());
    c3dObject* object = manager->BushGroups().at(0)->BuildDrawObject(Camera(300.0f, 100.0f, -1400.0f).Get());
    ASSERT_EQ(object->GetMesh()->GetSubsetCount(), 1);
    EXPECT_EQ(object->GetMesh()->GetSubset(0)->GetVertexCount(), 7);
    EXPECT_EQ(object->GetMesh()->GetSubset(0)->GetPrimitiveCount(), 2);
}

TEST_F(BushGroupTest, ShadowCamerasAndDisabledGroups) {
    cBushGroup& group = LoadLattice();
    ASSERT_NE(group.GetNode(), nullptr);
    EXPECT_STREQ(group.GetNode()->GetName().CStr(), "BushGroup");
    cRefPtr<cRenderContext> context;
    context.Attach(new cRenderContext);
    context->camera = Camera(300.0f, 100.0f, -1400.0f, 2);
    manager->SetBushShadowAllowed(false);
    group.GetNode()->Render(context.Get(), 1.0f, 1.0f, 0);
    EXPECT_EQ(group.GetDrawObjectCount(), 0u);
    manager->SetBushShadowAllowed(true);
    group.GetNode()->Render(context.Get(), 1.0f, 1.0f, 0);
    EXPECT_EQ(group.GetDrawObjectCount(), 1u);
    context->camera = Camera(300.0f, 100.0f, -1400.0f, 0);
    group.GetNode()->Render(context.Get(), 1.0f, 1.0f, 0);
    EXPECT_EQ(group.GetDrawObjectCount(), 2u);

    // A disabled group still makes a drawable per camera, one that draws nothing.
    manager->SetEnabled(false);
    c3dObject* object = group.BuildDrawObject(context->camera.Get());
    EXPECT_EQ(object->GetMesh()->GetSubsetCount(), 0);
    EXPECT_EQ(group.GetDrawObjectCount(), 3u);
}
