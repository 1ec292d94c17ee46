// Meshes: which subsets a level of detail queues, the fade at the end of the last range, copies
// with their flags, stream and range limits, bounds from the vertices and the vertex element
// reader.
#include "scene/Mesh.h"

#include "render/RenderContext.h"
#include "render/batches/RenderItem.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "support/ScriptedRenderer.h"

#include "support/BatchItems.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstring>
#include <vector>

namespace {

cRefPtr<cMeshSubset> Subset(int32_t primitives) {
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    subset->SetPrimitiveCount(primitives);
    return subset;
}

// Draws meshes for one camera into a batch of its own and reads back what was queued.
class MeshRenderTest : public ::testing::Test {
protected:
    MeshRenderTest() {
        camera.Attach(new cCamera(cString("cam")));
        node.Attach(new c3dNode(cString("node")));
        batch = std::make_unique<cRenderBatch>(nullptr, camera.Get(), nullptr);
        context.Attach(new cRenderContext);
        context->camera.Assign(camera.Get());
        context->referenceCamera.Assign(camera.Get());
        context->batch = batch.get();
    }
    ~MeshRenderTest() override { cRenderItemArray::Get().Reset(); }

    // The queued subsets as their index in subsets.
    std::vector<int32_t> Queued(const std::vector<cRefPtr<cMeshSubset>>& subsets) const {
        std::vector<int32_t> found;
        for (cRenderItem* item : BatchItems(*batch))
            for (size_t s = 0; s < subsets.size(); ++s)
                if (item->subset == subsets[s].Get()) found.push_back(static_cast<int32_t>(s));
        return found;
    }

    cRefPtr<cCamera> camera;
    cRefPtr<c3dNode> node;
    std::unique_ptr<cRenderBatch> batch;
    cRefPtr<cRenderContext> context;
};

} // namespace

TEST_F(MeshRenderTest, LodRangesChooseTheSubsetsAndChainsFollowTheirHead) {
    std::vector<cRefPtr<cMeshSubset>> subsets;
    for (int i = 0; i < 4; ++i)
        subsets.push_back(Subset(1));
    subsets.push_back(Subset(1)); // 4: chained to subset 1
    subsets[1]->AppendSubset(subsets[4].Get());
    cRefPtr<cMesh> held;
    held.Attach(new cMesh);
    cMesh& mesh = *held;
    for (int i = 0; i < 4; ++i)
        mesh.AddSubset(subsets[static_cast<size_t>(i)].Get());

    // Without ranges every subset with primitives is queued, whatever the level of detail.
    mesh.Render(context.Get(), node.Get(), 7.0f, 1.0f, 0x555);
    EXPECT_EQ(Queued(subsets), (std::vector<int32_t>{0, 1, 4, 2, 3}));

    ASSERT_NE(mesh.AddLodRange({0.0f, 0.5f, 0, 1}), nullptr);
    ASSERT_NE(mesh.AddLodRange({0.5f, 1.0f, 2, 3}), nullptr);
    const struct {
        float lod;
        std::vector<int32_t> expected;
    } cases[] = {
        {0.5f, {0, 1, 4}}, // the first range holding the value wins
        {0.75f, {2, 3}},   {0.0f, {0, 1, 4}}, {1.2f, {}}, {-0.1f, {}},
    };
    for (const auto& c : cases) {
        batch = std::make_unique<cRenderBatch>(nullptr, camera.Get(), nullptr);
        context->batch = batch.get();
        mesh.Render(context.Get(), node.Get(), c.lod, 1.0f, 0x555);
        EXPECT_EQ(Queued(subsets), c.expected) << c.lod;
    }

    // A subset without primitives is skipped with its chain; ranges past the list are skipped.
    subsets[1]->SetPrimitiveCount(0);
    ASSERT_NE(mesh.AddLodRange({2.0f, 3.0f, 1, 9}), nullptr);
    batch = std::make_unique<cRenderBatch>(nullptr, camera.Get(), nullptr);
    context->batch = batch.get();
    mesh.Render(context.Get(), node.Get(), 2.5f, 1.0f, 0x555);
    EXPECT_EQ(Queued(subsets), (std::vector<int32_t>{2, 3}));

    // A fifth range has no place.
    ASSERT_NE(mesh.AddLodRange({}), nullptr);
    EXPECT_EQ(mesh.AddLodRange({}), nullptr);
    EXPECT_EQ(mesh.GetLodRangeCount(), cMesh::kMaxLodRanges);
}

TEST_F(MeshRenderTest, ItemsCarryTheDrawAndTheirViewDepth) {
    cRefPtr<cMeshSubset> subset = Subset(2);
    subset->SetDepthBias(0.5f);
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    mesh->AddSubset(subset.Get());
    // The default camera stands at (0, 100, 0) looking along +z.
    node->SetPosition({0.0f, 100.0f, 40.0f});
    node->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1.0f});
    mesh->Render(context.Get(), node.Get(), 0.25f, 0.5f, 0x555);
    ASSERT_EQ(static_cast<int32_t>(BatchItems(*batch).size()), 1);
    const cRenderItem& item = *BatchItems(*batch)[0];
    EXPECT_EQ(item.subset, subset.Get());
    EXPECT_EQ(item.mesh, mesh.Get());
    EXPECT_EQ(item.node, node.Get());
    EXPECT_EQ(item.camera, camera.Get());
    EXPECT_EQ(item.lodValue, 0.25f);
    EXPECT_EQ(item.dissolve, 0.5f);
    EXPECT_EQ(item.clipCode, 0x555);
    EXPECT_NEAR(item.depth, 40.5f, 1e-3f);

    // A mesh sphere behind the camera culls the mesh unless the code says it is inside.
    mesh->SetBoundingSphere({0.0f, 0.0f, -100.0f, 1.0f});
    mesh->Render(context.Get(), node.Get(), 0.25f, 1.0f, 0);
    EXPECT_EQ(static_cast<int32_t>(BatchItems(*batch).size()), 1);
    mesh->Render(context.Get(), node.Get(), 0.25f, 1.0f, 0x555);
    EXPECT_EQ(static_cast<int32_t>(BatchItems(*batch).size()), 2);
}

// The mesh's own sphere goes through the node's world matrix, radius scaled by the longest axis.
// A node scaled ten times at (0, 100, -5), 5 behind the camera: radius 10 reaches past the near
// plane (d = -6), so the mesh is queued with only the far plane's bit (plane 5: 0x400); unscaled
// (radius 1) or untransformed (100 below the view) it would be culled.
TEST_F(MeshRenderTest, TheMeshSphereIsTestedWhereTheNodeScalesAndPlacesIt) {
    cRefPtr<cMeshSubset> subset = Subset(1);
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    mesh->AddSubset(subset.Get());
    mesh->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1.0f});
    cMatrix4 scaled;
    for (int axis = 0; axis < 3; ++axis)
        scaled.m[axis][axis] = 10.0f;
    scaled.SetTranslation({0.0f, 100.0f, -5.0f});
    node->SetLocalMatrix(scaled);
    mesh->Render(context.Get(), node.Get(), 0.5f, 1.0f, 0);
    ASSERT_EQ(static_cast<int32_t>(BatchItems(*batch).size()), 1);
    EXPECT_EQ(BatchItems(*batch)[0]->clipCode, 0x400);
    // Twelve behind: d = -13 is beyond the radius.
    scaled.SetTranslation({0.0f, 100.0f, -12.0f});
    node->SetLocalMatrix(scaled);
    mesh->Render(context.Get(), node.Get(), 0.5f, 1.0f, 0);
    EXPECT_EQ(static_cast<int32_t>(BatchItems(*batch).size()), 1);
}

TEST(Mesh, LodFadeFallsToZeroAtTheEndOfTheLastRange) {
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    EXPECT_FLOAT_EQ(mesh->GetLodFade(0.995f, 0.1f), 0.0f);
    EXPECT_FLOAT_EQ(mesh->GetLodFade(0.8955f, 0.1f), 1.0f);
    EXPECT_FLOAT_EQ(mesh->GetLodFade(0.2f, 0.1f), 1.0f);
    mesh->AddLodRange({0.0f, 0.5f, 0, 0});
    mesh->AddLodRange({0.5f, 0.8f, 0, 0});
    EXPECT_NEAR(mesh->GetLodFade(0.76f, 0.1f), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(mesh->GetLodFade(0.9f, 0.1f), 0.0f);
    // No fade width: the cut is sharp, never a division by zero.
    EXPECT_EQ(mesh->GetLodFade(0.5f, 0.0f), 1.0f);
    EXPECT_EQ(mesh->GetLodFade(0.9f, 0.0f), 0.0f);
}

TEST(Mesh, VertexStreamsGrowToTheIndexAndStopAtSix) {
    cScriptedRenderer s;
    cRefPtr<cVertexFormat> format;
    format.Attach(s.renderer->GetVertexFormat(cString("pf43.mvfm")));
    cRefPtr<cD3DVertexBuffer> stream;
    stream.Attach(s.renderer->CreateVertexBuffer(3, 1, format.Get()));
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    EXPECT_TRUE(mesh->SetVertexStream(2, stream.Get()));
    EXPECT_EQ(mesh->GetStreamCount(), 3);
    EXPECT_EQ(mesh->GetVertexStream(0), nullptr);
    EXPECT_EQ(mesh->GetVertexStream(2), stream.Get());
    EXPECT_TRUE(mesh->SetVertexStream(5, stream.Get()));
    for (int32_t index : {6, 7, -1})
        EXPECT_FALSE(mesh->SetVertexStream(index, stream.Get())) << index;
    EXPECT_EQ(mesh->GetStreamCount(), 6);
    EXPECT_EQ(stream->RefCount(), 3);
}

TEST(Mesh, ClonesShareOrDuplicateByTheirFlags) {
    cScriptedRenderer s;
    cRefPtr<cVertexFormat> format;
    format.Attach(s.renderer->GetVertexFormat(cString("pf43.mvfm")));
    cRefPtr<cD3DVertexBuffer> stream;
    stream.Attach(s.renderer->CreateVertexBuffer(2, 1, format.Get()));
    const float positions[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(stream->Lock(2), positions, sizeof positions);
    stream->Unlock();
    cRefPtr<cD3DIndexBuffer> indices;
    indices.Attach(s.renderer->CreateIndexBuffer(3, 1, D3DFMT_INDEX16));
    const uint16_t list[3] = {0, 1, 1};
    std::memcpy(indices->Lock(0), list, sizeof list);
    indices->Unlock();
    cRefPtr<cMaterial> material;
    material.Attach(new cMaterial(nullptr));

    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    mesh->SetVertexStream(0, stream.Get());
    mesh->SetIndexBuffer(indices.Get());
    cRefPtr<cMeshSubset> subset = Subset(1);
    subset->SetMaterial(material.Get());
    subset->AddVertexStream(stream.Get());
    mesh->AddSubset(subset.Get());
    mesh->SetLodValue(0.3f);
    mesh->AddLodRange({0.0f, 1.0f, 0, 0});
    mesh->SetBoundingSphere({1, 2, 3, 4});
    mesh->AddName(cString("bone"));

    // Flags 0: the same mesh, one reference more.
    cMesh* same = mesh->Clone(0);
    EXPECT_EQ(same, mesh.Get());
    EXPECT_EQ(mesh->RefCount(), 2);
    same->Release();

    const struct {
        uint32_t flags;
        bool newBuffers;
        bool newMaterials;
    } cases[] = {{2, false, true}, {4 | 2, false, true}, {0x1e, true, true}, {2 | 0x10, true, true}};
    for (const auto& c : cases) {
        cRefPtr<cMesh> copy;
        copy.Attach(mesh->Clone(c.flags));
        ASSERT_NE(copy.Get(), mesh.Get());
        EXPECT_EQ(copy->GetLodValue(), 0.3f);
        EXPECT_EQ(copy->GetLodRangeCount(), 1);
        EXPECT_TRUE(copy->HasBoundingSphere());
        EXPECT_EQ(copy->GetNames().size(), 1u);
        ASSERT_EQ(copy->GetSubsetCount(), 1);
        EXPECT_NE(copy->GetSubset(0), subset.Get());
        EXPECT_EQ(copy->GetSubset(0)->GetPrimitiveCount(), 1);
        EXPECT_EQ(copy->GetSubset(0)->GetMaterial() != material.Get(), c.newMaterials) << c.flags;
        EXPECT_EQ(copy->GetVertexStream(0) != stream.Get(), c.newBuffers) << c.flags;
        // The copy's subset draws from the copy's stream, not from the source's.
        EXPECT_EQ(copy->GetSubset(0)->GetVertexStream(0), copy->GetVertexStream(0)) << c.flags;
        if (c.flags & cMesh::kCopyIndices) {
            ASSERT_NE(copy->GetIndexBuffer(), indices.Get());
            uint16_t copied[3];
            std::memcpy(copied, copy->GetIndexBuffer()->Lock(0, 0, true), sizeof copied);
            copy->GetIndexBuffer()->Unlock();
            EXPECT_EQ(std::memcmp(copied, list, sizeof list), 0);
        } else {
            EXPECT_EQ(copy->GetIndexBuffer(), indices.Get());
        }
        if (c.newBuffers) {
            float copied[6];
            std::memcpy(copied, copy->GetVertexStream(0)->Lock(0, 0, true), sizeof copied);
            copy->GetVertexStream(0)->Unlock();
            EXPECT_EQ(std::memcmp(copied, positions, sizeof positions), 0);
        }
    }

    // Copied into a mesh of the caller's without a material bit (6): the subsets share the material.
    for (const auto& [flags, newMaterial] : {std::pair{0x8u, false}, std::pair{0x4u, true}}) {
        cRefPtr<cMesh> target;
        target.Attach(new cMesh);
        mesh->CopyTo(target.Get(), flags);
        ASSERT_EQ(target->GetSubsetCount(), 1);
        EXPECT_EQ(target->GetSubset(0)->GetMaterial() != material.Get(), newMaterial) << flags;
    }
}

TEST(Mesh, BoundingBoxFromThreeFloatPositionsOnly) {
    cScriptedRenderer s;
    cRefPtr<cVertexFormat> positions, colours;
    positions.Attach(s.renderer->GetVertexFormat(cString("pf43.mvfm")));
    colours.Attach(s.renderer->GetVertexFormat(cString("uf42.mvfm")));
    ASSERT_TRUE(positions && colours);
    cRefPtr<cD3DVertexBuffer> first, second;
    first.Attach(s.renderer->CreateVertexBuffer(2, 1, positions.Get()));
    second.Attach(s.renderer->CreateVertexBuffer(1, 1, colours.Get()));
    const float points[6] = {-1, 5, 2, 3, -4, 0.5f};
    std::memcpy(first->Lock(2), points, sizeof points);
    first->Unlock();

    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    mesh->SetVertexStream(0, second.Get());
    mesh->ComputeBoundingBox();
    EXPECT_TRUE(mesh->HasBoundingBox());
    EXPECT_GT(mesh->GetBoundingBox().min.x, mesh->GetBoundingBox().max.x); // no position stream

    cRefPtr<cMesh> withPositions;
    withPositions.Attach(new cMesh);
    withPositions->SetVertexStream(0, second.Get());
    withPositions->SetVertexStream(1, first.Get());
    withPositions->ComputeBoundingBox();
    const cBoundingBox& box = withPositions->GetBoundingBox();
    EXPECT_EQ(box.min, (cVector3{-1, -4, 0.5f}));
    EXPECT_EQ(box.max, (cVector3{3, 5, 2}));
    // A mesh that has its box keeps it.
    withPositions->SetVertexStream(1, nullptr);
    withPositions->ComputeBoundingBox();
    EXPECT_EQ(withPositions->GetBoundingBox().max, (cVector3{3, 5, 2}));
}

TEST(Mesh, VertexVectorDecodesEachStoredType) {
    const cVertexRecord entries[2] = {{{1, 1, 1, 1}, {0, 0, 0, 0}}, {{2, 2, 2, 1}, {1, 1, 1, 0}}};
    struct Case {
        int32_t type;
        std::vector<uint8_t> bytes;
        cVector3 expected;
    };
    auto bytesOf = [](const auto& values) {
        const auto* at = reinterpret_cast<const uint8_t*>(&values);
        return std::vector<uint8_t>(at, at + sizeof values);
    };
    const float floats[4] = {0.5f, -1.0f, 2.0f, 9.0f};
    const int16_t shorts[4] = {32767, -32767, 0, 5};
    const int16_t rawShorts[4] = {3, -2, 100, 0};
    const uint16_t unsignedShorts[4] = {65535, 0, 65535, 0};
    const uint8_t ubytes[4] = {255, 0, 51, 7};
    const uint32_t udec3 = 1023u | (512u << 10) | (1u << 20) | (3u << 30);
    const uint16_t halves[4] = {0x3c00, 0xc000, 0x3800, 0}; // 1, -2, 0.5
    const Case cases[] = {
        {kDeclTypeFloat3, bytesOf(floats), {2.0f, -1.0f, 5.0f}},
        {kDeclTypeFloat4, bytesOf(floats), {2.0f, -1.0f, 5.0f}},
        {kDeclTypeShort4N, bytesOf(shorts), {3.0f, -1.0f, 1.0f}}, // 32767 maps to 3.0
        {kDeclTypeShort4, bytesOf(rawShorts), {7.0f, -3.0f, 201.0f}},
        {kDeclTypeUShort4N, bytesOf(unsignedShorts), {3.0f, 1.0f, 3.0f}},
        {kDeclTypeUByte4, bytesOf(ubytes), {511.0f, 1.0f, 103.0f}},
        {kDeclTypeUByte4N, bytesOf(ubytes), {3.0f, 1.0f, 1.4f}},
        {kDeclTypeUDec3, bytesOf(udec3), {2047.0f, 1025.0f, 3.0f}},
        {kDeclTypeFloat16x4, bytesOf(halves), {3.0f, -3.0f, 2.0f}},
        {kDeclTypeFloat2, bytesOf(floats), {1.0f, 1.0f, 1.0f}}, // not decoded: the offset
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> vertex(4, 0xee); // the element sits 4 bytes into a 24-byte vertex
        vertex.insert(vertex.end(), c.bytes.begin(), c.bytes.end());
        vertex.resize(24, 0xee);
        std::vector<uint8_t> data(24, 0);
        data.insert(data.end(), vertex.begin(), vertex.end());
        const cVertexElementView view{data.data(), 24, 4, c.type, 1, entries};
        const cVector3 v = cMesh::GetVertexVector(view, 1);
        // Tight enough that a divisor one off (32768 for 32767) shows at full scale.
        EXPECT_NEAR(v.x, c.expected.x, 2e-5f) << c.type;
        EXPECT_NEAR(v.y, c.expected.y, 2e-5f) << c.type;
        EXPECT_NEAR(v.z, c.expected.z, 2e-5f) << c.type;
    }
    // Without a table the three floats are read as they are.
    std::vector<uint8_t> plain = bytesOf(floats);
    const cVertexElementView view{plain.data(), 16, 0, kDeclTypeShort4N, 0, nullptr};
    EXPECT_EQ(cMesh::GetVertexVector(view, 0), (cVector3{0.5f, -1.0f, 2.0f}));
}
