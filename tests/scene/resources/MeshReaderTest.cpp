// The mesh body of model files: streams, tables, subsets and their materials as the reader builds
// them.
#include "scene/resources/MeshReader.h"

#include "render/Material.h"
#include "render/ShaderDefinition.h"
#include "scene/3dObject.h"
#include "scene/ModelResource.h"
#include "scene/resources/MeshResource.h"
#include "support/ModelFiles.h"

#include <gtest/gtest.h>

namespace {

class MeshReaderTest : public ::testing::Test {
protected:
    // Loads a model of the one mesh and gives its mesh resource.
    cRenderMeshResource* Load(const sModelMesh& mesh, const std::function<void(cModelWriter&)>& extra = {}) {
        files.Write("models/m.mmod", [&](cModelWriter& w) {
            w.Begin("Resource");
            w.Mesh("Mesh", mesh);
            w.End();
            if (extra) extra(w);
        });
        model.Attach(GetResourceManager()->LoadResource("models/m.mmod"));
        if (!model || model->Resources().empty()) return nullptr;
        return ClassCast<cRenderMeshResource>(model->Resources()[0]);
    }

    cModelFolder files;
    cRefPtr<cModelResource> model;
};

} // namespace

TEST_F(MeshReaderTest, SubsetsGetMaterialsStreamsAndColours) {
    sModelMesh mesh = FanMesh(4);
    mesh.slotValue = 7;
    mesh.lodValue = 0.25f;
    mesh.lodRanges = {{0.0f, 0.5f, 0, 0}};
    mesh.subsets[0].shader = "SOLDIERS.mshd";
    mesh.subsets[0].lighting.push_back({0.1f, 0.2f, 0.3f, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5});
    mesh.subsets[0].lighting.push_back(
        {0.7f, 0.6f, 0.5f, 1, 0.11f, 0.12f, 0.13f, 1, 0.21f, 0.22f, 0.23f, 1, 0.31f, 0.32f, 0.33f, 1, 42});
    mesh.subsets[0].textures.push_back({"missing.tga", 2});
    sModelSubset points = mesh.subsets[0];
    points.kind = 7;
    points.textures.clear();
    points.lighting.clear();
    mesh.subsets.push_back(points);
    mesh.weightNames = {"a", "b"};
    cRenderMeshResource* resource = Load(mesh);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetSlotValue(), 7u);
    cMesh* m = resource->GetMesh();
    EXPECT_EQ(m->GetLodValue(), 0.25f);
    ASSERT_EQ(m->GetLodRangeCount(), 1);
    EXPECT_EQ(m->GetLodRange(0)->max, 0.5f);
    ASSERT_EQ(m->GetSubsetCount(), 2);
    cMeshSubset* subset = m->GetSubset(0);
    EXPECT_EQ(subset->GetPrimitiveType(), cMeshSubset::kTriangleList);
    EXPECT_EQ(m->GetSubset(1)->GetPrimitiveType(), cMeshSubset::kPointList) << "kind 7 draws points";
    ASSERT_NE(subset->GetMaterial()->GetShaderDefinition(), nullptr);
    EXPECT_NE(std::string(subset->GetMaterial()->GetShaderDefinition()->GetName().CStr()).find("soldier.shfx"),
              std::string::npos);
    EXPECT_EQ(subset->GetMaterial()->GetColorBlock()->power, 42.0f) << "the last entry wins";
    EXPECT_EQ(subset->GetMaterial()->GetColorBlock()->diffuse[0], 0.7f);
    // Diffuse, ambient, specular, emissive, then power.
    EXPECT_EQ(subset->GetMaterial()->GetColorBlock()->ambient[1], 0.12f);
    EXPECT_EQ(subset->GetMaterial()->GetColorBlock()->specular[2], 0.23f);
    EXPECT_EQ(subset->GetMaterial()->GetColorBlock()->emissive[0], 0.31f);
    EXPECT_NE(subset->GetMaterial()->GetTexture(2), nullptr) << "a missing file gives the error texture";
    ASSERT_EQ(subset->GetStreamCount(), 1);
    EXPECT_EQ(subset->GetVertexStream(0), m->GetVertexStream(0)) << "no stream index: stream 0";
    ASSERT_NE(m->GetIndexBuffer(), nullptr);
    EXPECT_EQ(m->GetIndexBuffer()->GetCount(), 6u);
    EXPECT_EQ(m->GetNames().size(), 2u);
}

// The file's kind codes 0 to 5 name point list, line strip, line list, triangle strip, fan and
// list (Direct3D 1, 3, 2, 5, 6, 4); any other draws points. The four ranges are read in the order
// first vertex, vertex count, first index, primitive count.
TEST_F(MeshReaderTest, KindCodesMapToTheirPrimitiveTypesAndRangesKeepTheirOrder) {
    sModelMesh mesh = FanMesh(4);
    mesh.streams.push_back(mesh.streams[0]);
    const sModelSubset base = mesh.subsets[0];
    mesh.subsets.clear();
    for (uint32_t kind = 0; kind < 7; ++kind) {
        sModelSubset subset = base;
        subset.kind = kind;
        subset.firstVertex = 1;
        subset.vertexCount = 2;
        subset.firstIndex = 3;
        subset.primitiveCount = 1;
        mesh.subsets.push_back(subset);
    }
    mesh.subsets[0].streams = {1};
    cRenderMeshResource* resource = Load(mesh);
    ASSERT_NE(resource, nullptr) << GetModelRefusal().CStr();
    cMesh* m = resource->GetMesh();
    ASSERT_EQ(m->GetSubsetCount(), 7);
    const int32_t types[7] = {1, 3, 2, 5, 6, 4, 1};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(m->GetSubset(i)->GetPrimitiveType(), types[i]) << "kind " << i;
    const cMeshSubset* subset = m->GetSubset(0);
    EXPECT_EQ(subset->GetFirstVertex(), 1);
    EXPECT_EQ(subset->GetVertexCount(), 2);
    EXPECT_EQ(subset->GetFirstIndex(), 3);
    EXPECT_EQ(subset->GetPrimitiveCount(), 1);
    // A subset naming its stream draws from that one alone.
    ASSERT_EQ(subset->GetStreamCount(), 1);
    EXPECT_EQ(subset->GetVertexStream(0), m->GetVertexStream(1));
}

TEST_F(MeshReaderTest, RopeBytesTablesAndUnknownChunksAreSkippedInPlace) {
    sModelMesh mesh;
    sModelStream rope;
    rope.format = "rope.mvfm";
    rope.count = 2;
    rope.bytes.assign(2 * 36 + 10, 0x11); // ten bytes after the vertices
    mesh.streams.push_back(rope);
    sModelStream second = FanMesh(3).streams[0];
    second.decompression.assign(3 * 8, 2.0f);
    mesh.streams.push_back(second);
    cRenderMeshResource* resource = Load(mesh);
    ASSERT_NE(resource, nullptr) << GetModelRefusal().CStr();
    cMesh* m = resource->GetMesh();
    ASSERT_EQ(m->GetStreamCount(), 2);
    EXPECT_EQ(m->GetVertexStream(0)->RecordCount(), 0);
    EXPECT_EQ(m->GetVertexStream(1)->RecordCount(), 3) << "the table belongs to the second stream";
    EXPECT_EQ(m->GetVertexStream(1)->GetRecord(2)->first[0], 2.0f);

    // A chunk of another name inside a mesh and a subset changes nothing after it.
    files.Write("models/n.mmod", [](cModelWriter& w) {
        w.Begin("Resource");
        w.Begin("Mesh");
        w.U32(0);
        w.Begin("Whatever");
        w.U32(1);
        w.End();
        w.Begin("LODValue");
        w.F32(3);
        w.End();
        w.End();
        w.End();
    });
    cRefPtr<cModelResource> other;
    other.Attach(GetResourceManager()->LoadResource("models/n.mmod"));
    ASSERT_TRUE(other);
    EXPECT_EQ(static_cast<cRenderMeshResource*>(other->Resources()[0])->GetMesh()->GetLodValue(), 3.0f);
}
