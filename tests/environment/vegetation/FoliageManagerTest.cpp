// The foliage manager and its placement files: groups made per terrain and model, hostile files
// refused without a group, map unloading, the bush texture names, the per-frame Render.
#include "environment/vegetation/BushGroup.h"
#include "environment/vegetation/FoliageReader.h"
#include "environment/vegetation/TreeGroup.h"
#include "environment/vegetation/TreeModel.h"
#include "render/shaders/ShaderFX.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "support/FoliageFiles.h"

using island::cFoliagePlacementWriter;

namespace {

class FoliageManagerTest : public cFoliageFixture {};

std::string U32(uint32_t value) {
    std::string out;
    cFoliagePlacementWriter::PutU32(out, value);
    return out;
}
std::string F32(float value) {
    std::string out;
    cFoliagePlacementWriter::PutF32(out, value);
    return out;
}
std::string Str(const std::string& text) {
    std::string out;
    cFoliagePlacementWriter::PutString(out, text);
    return out;
}
// A leaf record over [first, last].
std::string Leaf(uint32_t first, uint32_t last) {
    return U32(1) + U32(first) + U32(last) + F32(0.0f) + F32(5.0f);
}
// A chain of nodes depth deep, each with one child in its first quadrant, ending in a leaf.
std::string Chain(int32_t depth, uint32_t last) {
    if (depth == 0) return Leaf(0, last);
    return U32(0) + U32(0) + U32(1) + Chain(depth - 1, last) + U32(0) + U32(0) + U32(0) + U32(last) + F32(0.0f) +
           F32(5.0f);
}
std::string BushesHead(uint32_t count) {
    return U32(count) + Str("leaf.tga") + Str("leaf2.tga");
}
std::string Vertices(uint32_t bushes) {
    return std::string(static_cast<size_t>(bushes) * 288, '\0');
}

} // namespace

TEST_F(FoliageManagerTest, BushesFileMakesOneGroupWithItsQuadtree) {
    cRefPtr<cTerrain> terrain = FlatTerrain("isle");
    cFoliagePlacementWriter writer = Writer(*terrain, 6);
    for (int32_t i = 0; i < 20; ++i)
        writer.Add(15.0f + 29.0f * static_cast<float>(i), 20.0f + 27.0f * static_cast<float>(i % 7), 10.0f, 18.0f,
                   BushBytes(static_cast<float>(i)));
    WriteBushes("isle", writer.BushesFile("leaf.tga", "leafnormal.tga"));
    terrain->AttachFoliage(terrain->GetMapName());

    ASSERT_EQ(manager->BushGroups().size(), 1u);
    const cBushGroup& group = *manager->BushGroups()[0];
    EXPECT_EQ(group.GetBushCount(), 20u);
    EXPECT_STREQ(group.GetTextureName1().CStr(), "leaf.tga");
    EXPECT_STREQ(group.GetTextureName2().CStr(), "leafnormal.tga");
    ASSERT_NE(group.GetVertexBuffer(), nullptr);
    EXPECT_EQ(group.GetVertexBuffer()->GetCount(), 120u);
    EXPECT_EQ(group.GetVertexBuffer()->GetStride(), 48u);
    const cBushNode* root = group.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->First(), 0u);
    EXPECT_EQ(root->Last(), 119u);
    // The root spans the terrain's bounds (0 to 600); y comes from the stored heights.
    EXPECT_FLOAT_EQ(root->Centre().x, 300.0f);
    EXPECT_FLOAT_EQ(root->Half().z, 300.0f);
    EXPECT_FLOAT_EQ(root->Centre().y, 14.0f);
    EXPECT_FLOAT_EQ(root->Half().y, 4.0f);
    ASSERT_GT(root->ChildCount(), 1);
    // Each child covers one quadrant and a part of its parent's range.
    const float signX[4] = {-1, 1, 1, -1}, signZ[4] = {-1, -1, 1, 1};
    uint32_t next = 0;
    for (int32_t q = 0; q < 4; ++q)
        if (const cBushNode* child = root->Child(q)) {
            EXPECT_FLOAT_EQ(child->Centre().x, 300.0f + signX[q] * 150.0f);
            EXPECT_FLOAT_EQ(child->Centre().z, 300.0f + signZ[q] * 150.0f);
            EXPECT_EQ(child->First(), next);
            next = child->Last() + 1;
        }
    EXPECT_EQ(next, 120u);

    // A second load of the same map onto the same terrain keeps one group.
    manager->LoadMap(terrain.Get());
    EXPECT_EQ(manager->BushGroups().size(), 1u);
    // The terrain's release drops the map's groups and the manager's scene.
    terrain->Clear();
    EXPECT_TRUE(manager->BushGroups().empty());
    EXPECT_EQ(manager->GetScene(), nullptr);
}

TEST_F(FoliageManagerTest, HostileBushesFilesLeaveNoGroup) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"count 0", U32(0) + Str("a") + Str("b")},
        {"a count no file holds", BushesHead(0xFFFFFFFFu) + Vertices(1) + Leaf(0, 5)},
        {"a name longer than the file", U32(1) + U32(0x7FFFFFF0u) + "abc"},
        {"vertices cut short", BushesHead(2) + Vertices(1)},
        {"a range past the vertices", BushesHead(1) + Vertices(1) + Leaf(0, 6)},
        {"a range that starts past its end", BushesHead(1) + Vertices(1) + Leaf(3, 1)},
        {"a last index of 2^32 - 1", BushesHead(1) + Vertices(1) + Leaf(0, 0xFFFFFFFFu)},
        {"a quadtree 40 levels deep", BushesHead(1) + Vertices(1) + Chain(40, 5)},
    };
    for (const auto& c : cases) {
        cRefPtr<cTerrain> terrain = FlatTerrain("hostile");
        WriteBushes("hostile", c.bytes);
        terrain->AttachFoliage(terrain->GetMapName());
        EXPECT_TRUE(manager->BushGroups().empty()) << c.what;
        terrain->Clear();
    }
    // The deepest quadtree the reader takes, and a truncated record (read as zeros from the end).
    for (const std::string& bytes :
         {BushesHead(1) + Vertices(1) + Chain(cFoliageReader::kMaxDepth, 5), BushesHead(1) + Vertices(1) + U32(1)}) {
        cRefPtr<cTerrain> terrain = FlatTerrain("hostile");
        WriteBushes("hostile", bytes);
        terrain->AttachFoliage(terrain->GetMapName());
        EXPECT_EQ(manager->BushGroups().size(), 1u);
        terrain->Clear();
    }
}

TEST_F(FoliageManagerTest, FoliageOffReadsNothingUntilTheNextLoad) {
    cRefPtr<cTerrain> terrain = FlatTerrain("isle");
    WriteBushes("isle", BushesHead(1) + Vertices(1) + Leaf(0, 5));
    manager->SetEnabled(false);
    terrain->AttachFoliage(terrain->GetMapName());
    EXPECT_TRUE(manager->BushGroups().empty());
    manager->SetEnabled(true);
    EXPECT_TRUE(manager->BushGroups().empty());
    manager->LoadMap(terrain.Get());
    ASSERT_EQ(manager->BushGroups().size(), 1u);
    // Switching off reaches the groups at once.
    manager->SetEnabled(false);
    EXPECT_FALSE(manager->BushGroups()[0]->IsEnabled());
}

TEST_F(FoliageManagerTest, TreesFileMakesAGroupPerModelAndSharesModelsAcrossTerrains) {
    WriteTreeModel("models/foliage/palm.mmod");
    WriteTreeModel("models/foliage/coral.mmod");
    cRefPtr<cTerrain> first = FlatTerrain("first");
    cRefPtr<cTerrain> second = FlatTerrain("second");
    cFoliagePlacementWriter palms = Writer(*first, 1), corals = Writer(*first, 1);
    for (int32_t i = 0; i < 12; ++i) {
        palms.Add(40.0f * static_cast<float>(i), 100.0f, 10.0f, 20.0f, TreeBytes(static_cast<float>(i)));
        corals.Add(30.0f, 45.0f * static_cast<float>(i), 0.0f, 4.0f, TreeBytes(static_cast<float>(i)));
    }
    // A block of an unknown model type and one of a model that does not exist are read past.
    const std::string unknownType =
        U32(2) + U32(7) + Str("models/foliage/palm.mmod") + Vertices(0) + std::string(64, '\0') + Leaf(0, 1);
    const std::string noModel = U32(1) + U32(0) + Str("models/foliage/none.mmod") + std::string(32, '\0') + Leaf(0, 0);
    WriteTrees("first", unknownType + palms.TreesBlock(0, "models/foliage/palm.mmod") + noModel +
                            corals.TreesBlock(1, "models/foliage/CORAL.mmod") + U32(0));
    WriteTrees("second", palms.TreesBlock(0, "models/foliage/Palm.mmod") + U32(0));
    first->AttachFoliage(first->GetMapName());
    second->AttachFoliage(second->GetMapName());

    ASSERT_EQ(manager->TreeGroups().size(), 3u);
    ASSERT_EQ(manager->TreeModels().size(), 2u);
    const cTreeGroup& palmGroup = *manager->TreeGroups()[0];
    const cTreeGroup& coralGroup = *manager->TreeGroups()[1];
    EXPECT_EQ(palmGroup.GetInstanceCount(), 12u);
    EXPECT_EQ(palmGroup.GetModelType(), 0u);
    EXPECT_EQ(coralGroup.GetModelType(), 1u);
    ASSERT_NE(palmGroup.GetNode(), nullptr);
    EXPECT_STREQ(palmGroup.GetNode()->GetName().CStr(), "TreeGroup");
    // Model names are compared without case: the second terrain's palms share the first's model.
    EXPECT_EQ(manager->TreeGroups()[2]->GetModel(), palmGroup.GetModel());
    EXPECT_EQ(palmGroup.GetModel()->GetGroupCount(), 2u);
    EXPECT_GT(palmGroup.GetModel()->GetTriangleTotal(), 0);
    ASSERT_NE(palmGroup.GetInstanceBuffer(), nullptr);
    EXPECT_EQ(palmGroup.GetInstanceBuffer()->GetStride(), 32u);

    first->Clear();
    ASSERT_EQ(manager->TreeGroups().size(), 1u);
    ASSERT_EQ(manager->TreeModels().size(), 1u);
    EXPECT_EQ(manager->TreeModels()[0]->GetGroupCount(), 1u);
    second->Clear();
    EXPECT_TRUE(manager->TreeGroups().empty());
    EXPECT_TRUE(manager->TreeModels().empty());
}

TEST_F(FoliageManagerTest, RefusedTreeBlockEndsTheFileAndASecondBlockReplacesTheFirst) {
    WriteTreeModel("models/foliage/palm.mmod");
    WriteTreeModel("models/foliage/weed.mmod");
    cRefPtr<cTerrain> terrain = FlatTerrain("isle");
    const std::string two = std::string(64, '\0');
    WriteTrees("isle", U32(2) + U32(0) + Str("models/foliage/palm.mmod") + two + Leaf(0, 1) + U32(3) + U32(0) +
                           Str("models/foliage/palm.mmod") + std::string(96, '\0') + Leaf(0, 2) + U32(2) + U32(2) +
                           Str("models/foliage/weed.mmod") + two + Leaf(0, 2) + U32(2) + U32(2) +
                           Str("models/foliage/never.mmod") + two + Leaf(0, 1) + U32(0));
    terrain->AttachFoliage(terrain->GetMapName());
    // The palm group holds the second block; the weed block's range runs past its instances and
    // ends the file.
    ASSERT_EQ(manager->TreeGroups().size(), 1u);
    EXPECT_EQ(manager->TreeGroups()[0]->GetInstanceCount(), 3u);
    EXPECT_EQ(manager->TreeGroups()[0]->GetInstanceBuffer()->GetCount(), 3u);
}

TEST_F(FoliageManagerTest, BushTextureNames) {
    manager->SetBushTexture(cString("Bushes/jungle.dds"));
    EXPECT_STREQ(manager->GetBushTextureName().CStr(), "Bushes/jungle.dds");
    EXPECT_STREQ(manager->GetBushNormalTextureName().CStr(), "Bushes/junglenormal.dds");
    EXPECT_STREQ(manager->GetBushAtlasName().CStr(), "Effects\\Foliage\\Bushes/jungle.ats");
    EXPECT_STREQ(manager->GetBushNormalAtlasName().CStr(), "Effects\\Foliage\\Bushes/junglenormal.ats");
    // Empty and unchanged names (in any case) change nothing.
    manager->SetBushTexture(cString(""));
    manager->SetBushTexture(cString("BUSHES/JUNGLE.DDS"));
    EXPECT_STREQ(manager->GetBushTextureName().CStr(), "Bushes/jungle.dds");
}

TEST_F(FoliageManagerTest, RenderFetchesTheBushShaderThenSetsItsClipDistances) {
    folder.Write("bush.shfx", "Shader = {}\n");
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("Operator")));
    manager->Render(nullptr);
    EXPECT_EQ(manager->GetBushShaderDefinition(), nullptr);
    manager->Render(camera.Get());
    auto* fx = dynamic_cast<cShaderFX*>(manager->GetBushShaderDefinition());
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->clipPlaneEnabled);
    EXPECT_EQ(fx->clipDistance[0], 0.0f);
    manager->Render(camera.Get());
    EXPECT_TRUE(fx->clipPlaneEnabled);
    EXPECT_EQ(fx->clipDistance[0], 2000.0f);
    EXPECT_EQ(fx->clipDistance[6], 2000.0f);
    EXPECT_EQ(fx->clipDistance[2], 1000.0f);
    EXPECT_TRUE(manager->TakeRenderedFlag());
    EXPECT_FALSE(manager->TakeRenderedFlag());
}
