// Drawables made in code: the plain mesh object on a vertex format and shader, and the instanced
// twin of a subset.
#include "render/MeshObject.h"

#include "files/FileSystemX86.h"
#include "render/pipes/InstanceWriter.h"
#include "render/pipes/PipeData.h"
#include "scene/3dObject.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class MeshObjectTest : public ::testing::Test {
protected:
    MeshObjectTest() {
        auto* fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
        folder.Write("shaderfx/quad.shfx", "-- shader\n");
        folder.Write("shaderfx/many.shfx", "Shader = { InstanceGenerator = \"generic\" }\n");
    }

    cTempFolder folder;
    cScriptedRenderer s;
};

} // namespace

TEST_F(MeshObjectTest, OneMeshOfOneSubsetOnTheFormatAndShader) {
    const struct {
        int32_t type;
        uint32_t vertices;
        int32_t primitives;
        uint32_t indices;
        bool dynamic;
        uint32_t indexFormat; // 0: none
    } cases[] = {
        {4, 0, 0, 0, true, 0},
        {5, 4, 2, 0, false, 0},
        {4, 3, 1, 6, false, D3DFMT_INDEX16},
        {4, 70000, 1, 3, false, D3DFMT_INDEX32},
        // The last vertex count 16-bit indices can reach, and the first beyond it.
        {4, 65535, 1, 3, false, D3DFMT_INDEX16},
        {4, 65536, 1, 3, false, D3DFMT_INDEX32},
    };
    for (const auto& c : cases) {
        c3dObject* object = CreateMeshObject(cString("quad"), cString("pf43uf42.mvfm"), cString("shaderfx/quad.mshd"),
                                             c.type, c.vertices, c.primitives, c.indices);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->RefCount(), 1);
        cMesh* mesh = object->GetMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->RefCount(), 1);
        ASSERT_EQ(mesh->GetStreamCount(), 1);
        cD3DVertexBuffer* stream = mesh->GetVertexStream(0);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->IsDynamic(), c.dynamic) << c.vertices;
        EXPECT_EQ(stream->GetStride(), 20u);
        if (c.indexFormat) {
            ASSERT_NE(mesh->GetIndexBuffer(), nullptr);
            EXPECT_EQ(mesh->GetIndexBuffer()->GetFormat(), c.indexFormat);
            EXPECT_EQ(mesh->GetIndexBuffer()->GetCount(), c.indices);
        } else {
            EXPECT_EQ(mesh->GetIndexBuffer(), nullptr);
        }
        ASSERT_EQ(mesh->GetSubsetCount(), 1);
        cMeshSubset* subset = mesh->GetSubset(0);
        EXPECT_EQ(subset->GetPrimitiveType(), c.type);
        EXPECT_EQ(subset->GetVertexCount(), static_cast<int32_t>(c.vertices));
        EXPECT_EQ(subset->GetPrimitiveCount(), c.primitives);
        EXPECT_EQ(subset->GetVertexStream(0), stream);
        ASSERT_NE(subset->GetVertexDeclaration(), nullptr);
        ASSERT_NE(subset->GetMaterial(), nullptr);
        EXPECT_STREQ(subset->GetMaterial()->GetShaderDefinition()->GetName().CStr(), "shaderfx/quad.shfx");
        EXPECT_EQ(subset->GetPipeData(), nullptr) << "no instancing on the shader";
        object->Detach();
    }
}

TEST_F(MeshObjectTest, AnInstancingShaderGivesTheSubsetItsGroupData) {
    c3dObject* object =
        CreateMeshObject(cString("box"), cString("pf43.mvfm"), cString("shaderfx/many.mshd"), 4, 8, 12, 36);
    ASSERT_TRUE(object && object->GetMesh());
    cPipeData* data = object->GetMesh()->GetSubset(0)->GetPipeData();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->GetWriter(), nullptr);
    EXPECT_STREQ(data->GetWriter()->GetKind().CStr(), "generic");
    object->Detach();
}

TEST_F(MeshObjectTest, TheInstancedTwinSharesGeometryAndCopiesTheMaterial) {
    c3dObject* source =
        CreateMeshObject(cString("box"), cString("pf43.mvfm"), cString("shaderfx/quad.mshd"), 4, 8, 12, 36);
    cMesh* sourceMesh = source->GetMesh();
    cMeshSubset* sourceSubset = sourceMesh->GetSubset(0);
    sourceSubset->SetFirstIndex(3);
    cRefPtr<cVertexFormat> instanceFormat;
    instanceFormat.Attach(s.renderer->GetVertexFormat(cString("uf44uf44uf44.mvfm")));

    c3dObject* twin = CreateInstancedMeshObject(cString("boxes"), instanceFormat.Get(), sourceMesh, sourceSubset);
    ASSERT_NE(twin, nullptr);
    cMesh* mesh = twin->GetMesh();
    ASSERT_EQ(mesh->GetStreamCount(), 2);
    EXPECT_EQ(mesh->GetVertexStream(0), sourceMesh->GetVertexStream(0));
    cD3DVertexBuffer* instances = mesh->GetVertexStream(1);
    ASSERT_NE(instances, nullptr);
    EXPECT_TRUE(instances->IsDynamic());
    EXPECT_EQ(instances->GetStreamFrequency(), cD3DVertexBuffer::kInstanceData);
    EXPECT_EQ(instances->GetStride(), 48u);
    EXPECT_EQ(mesh->GetIndexBuffer(), sourceMesh->GetIndexBuffer());

    cMeshSubset* subset = mesh->GetSubset(0);
    EXPECT_EQ(subset->GetFirstIndex(), 3);
    EXPECT_EQ(subset->GetPrimitiveCount(), 12);
    EXPECT_EQ(subset->GetVertexCount(), 8);
    EXPECT_EQ(subset->GetStreamCount(), 2);
    ASSERT_NE(subset->GetVertexDeclaration(), nullptr);
    EXPECT_EQ(subset->GetVertexDeclaration()->GetStreamFormat(1), instanceFormat.Get());
    ASSERT_NE(subset->GetMaterial(), nullptr);
    EXPECT_NE(subset->GetMaterial(), sourceSubset->GetMaterial());
    EXPECT_EQ(subset->GetMaterial()->GetShaderDefinition(), sourceSubset->GetMaterial()->GetShaderDefinition());

    EXPECT_EQ(CreateInstancedMeshObject(cString("none"), nullptr, sourceMesh, sourceSubset), nullptr);
    twin->Detach();
    source->Detach();
}
