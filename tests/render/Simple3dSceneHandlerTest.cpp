#include "render/Simple3dSceneHandler.h"

#include "support/TestPaths.h"
#include "files/FileSystem.h"
#include "files/FileSystemX86.h"
#include "render/Material.h"
#include "render/RenderBatchManager.h"
#include "render/ShaderDefinition.h"
#include "render/batches/RenderBatch.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// A definition that takes every constant and records where each name was bound.
class cRecordingDefinition : public cShaderDefinition {
public:
    explicit cRecordingDefinition(const char* name) : cShaderDefinition(cString(name)) {}
    cMaterialConstantBinding* SetConstantHandler(cMaterial* material, cMaterialConstantBinding* binding,
                                                 const cString& name, const float* data, int32_t count,
                                                 bool isMatrix) override {
        if (!binding) binding = material->AddConstantBinding();
        if (!binding) return nullptr;
        binding->name = name;
        binding->data = data;
        binding->count = count;
        binding->isMatrix = isMatrix;
        bound[name.CStr()] = {data, count};
        return binding;
    }
    cShaderPass* PickPass(int32_t, float) const override { return nullptr; }
    std::map<std::string, std::pair<const float*, int32_t>> bound;
};

struct Simple3dSceneFixture : ::testing::Test {
    cScriptedRenderer s;
    Simple3dSceneHandler handler;

    Simple3dSceneFixture() {
        auto* files = new cFileSystemX86; // owned by the singleton registry
        files->Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1);
    }
    ~Simple3dSceneFixture() override {
        GetRenderBatchManager()->DeleteAll();
        handler.Release();
    }

    // A drawable of one subset whose material is on the definition; the handler's scene holds it.
    c3dObject* AddObject(cShaderDefinition* definition, c3dNode* parent = nullptr) {
        auto* object = new c3dObject(cString("terrain"));
        cRefPtr<cMesh> mesh;
        mesh.Attach(new cMesh);
        cRefPtr<cMeshSubset> subset;
        subset.Attach(CreateDrawBatch());
        cRefPtr<cMaterial> material;
        material.Attach(new cMaterial(definition));
        subset->SetMaterial(material.Get());
        mesh->AddSubset(subset.Get());
        object->SetMesh(0, mesh.Get());
        if (parent)
            parent->AddChild(object);
        else
            object->SetScene(handler.GetScene());
        return object;
    }
};

} // namespace

TEST_F(Simple3dSceneFixture, InitBuildsTheLitSceneAndItsCamera) {
    handler.Init();
    ASSERT_NE(handler.GetScene(), nullptr);
    EXPECT_STREQ(handler.GetScene()->GetName().CStr(), "Simple3dSceneHandler");
    cCamera* camera = handler.GetCamera();
    EXPECT_STREQ(camera->GetName().CStr(), "SceneHandlerCamera");
    EXPECT_EQ(camera->GetPassIndex(), 7);
    EXPECT_EQ(camera->GetClearFlags(), 7u);
    EXPECT_EQ(camera->GetClearColor(), 0xFF081818u);
    ASSERT_NE(camera->GetFogSettings(), nullptr);
    EXPECT_EQ(camera->GetFogSettings()->GetDistDensity(), 0.0f);
    EXPECT_EQ(camera->GetFogSettings()->GetHeightDensity(), 0.0f);
    EXPECT_EQ(camera->GetScene(), handler.GetScene());
    EXPECT_STREQ(handler.GetLight()->GetName().CStr(), "TestDirectionalLight");
    EXPECT_EQ(handler.GetLight()->GetScene(), handler.GetScene());
    EXPECT_EQ(handler.GetScene()->GetLightSet(), handler.GetLightSet());
    EXPECT_EQ(handler.GetLightSet()->FirstLight(), handler.GetLight());
    // Zoom level 0.
    EXPECT_EQ(handler.smoothZoom, 1.0f);
    EXPECT_EQ(handler.shadowFade, 1.0f);
    EXPECT_EQ(handler.screenValueB, 1.0f);
    EXPECT_EQ(handler.GetViewSize(), 48000.0f);
    EXPECT_EQ(handler.GetViewHeight(), 36000.0f);

    handler.AddRenderBatch();
    ASSERT_EQ(GetRenderBatchManager()->GetBatchCount(), 1);
    cRenderBatch* batch = GetRenderBatchManager()->GetBatch(0);
    EXPECT_STREQ(batch->GetTag().CStr(), "X");
    EXPECT_EQ(batch->GetScene(), handler.GetScene());
    EXPECT_EQ(batch->GetContext()->camera.Get(), camera);
}

TEST(Simple3dSceneHandler, TheLightIsSteepenedTo75Degrees) {
    struct {
        cVector3 direction;
        cVector3 beforeNormalising;
    } const cases[] = {
        {{0.0f, -1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},              // straight down: kept
        {{1.0f, 0.0f, 0.0f}, {1.0f, 3.7320502f, 0.0f}},          // on the horizon: 75 degrees up
        {{2.0f, -1.0f, 0.0f}, {0.89442719f, -3.7320502f, 0.0f}}, // below: 75 degrees down
        {{0.0f, 0.0f, 0.0f}, {0.0f, 3.7320502f, 0.0f}},          // none: straight up
    };
    for (const auto& c : cases) {
        cVector3 expected;
        Vec3NormalizeTo(expected, c.beforeNormalising);
        const cVector3 got = Simple3dSceneHandler::SteepenedDirection(c.direction);
        EXPECT_NEAR(got.x, expected.x, 1e-6f);
        EXPECT_NEAR(got.y, expected.y, 1e-6f);
        EXPECT_NEAR(got.z, expected.z, 1e-6f);
    }
}

TEST_F(Simple3dSceneFixture, ZoomLevelsIndexTheSizeTableClamped) {
    struct {
        int32_t level;
        float size;
    } const cases[] = {{0, 48000.0f}, {1, 18000.0f}, {2, 8000.0f}, {3, 3000.0f}, {7, 3000.0f}, {-2, 48000.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(Simple3dSceneHandler::ZoomSize(c.level), c.size) << c.level;
        handler.SetZoomLevel(c.level);
        handler.Init();
        EXPECT_EQ(handler.GetViewSize(), c.size);
        EXPECT_EQ(handler.GetViewHeight(), c.size * 0.75f);
        EXPECT_EQ(handler.smoothZoom, static_cast<float>(c.level + 1));
    }
}

TEST_F(Simple3dSceneFixture, TerrainMaterialsBindTheMapConstantsOceanMaterialsKeepTheirs) {
    handler.Init();
    handler.SetMapArea({-5000.0f, 0.0f, 4000.0f}, {5000.0f, 0.0f, -4000.0f});
    cRefPtr<cRecordingDefinition> terrain, shore;
    terrain.Attach(new cRecordingDefinition("shaderfx/terrain/bterrain.shfx"));
    shore.Attach(new cRecordingDefinition("SHADERFX/OCEAN/SHORE.SHFX"));
    c3dObject* root = AddObject(terrain.Get());
    AddObject(shore.Get(), root);
    // A node without a mesh is passed over, its children still visited.
    auto* group = new c3dNode(cString("group"));
    root->AddChild(group);
    cRefPtr<cRecordingDefinition> deep;
    deep.Attach(new cRecordingDefinition("shaderfx/terrain/deep.shfx"));
    AddObject(deep.Get(), group);

    handler.SetupMaterials(root, false);
    EXPECT_TRUE(shore->bound.empty());
    for (const cRecordingDefinition* definition : {terrain.Get(), deep.Get()}) {
        const auto& bound = definition->bound;
        EXPECT_EQ(bound.size(), 10u);
        for (const char* name : {"cStaticShot_Size_OffsetX_OffsetY", "cBasic___ShoreH_DirtH_SimpleDist_SimpleFog",
                                 "cSnoise___Div_Max_UV", "cHnoise___Div_Max", "cGround___slope_UV_maskUV",
                                 "cUW___slope_UV", "cUWColor0", "cUWColor1", "cShadowFade", "cOceanSize"})
            EXPECT_EQ(bound.count(name), 1u) << name;
        EXPECT_EQ(bound.at("cShadowFade").first, &handler.shadowFade);
        EXPECT_EQ(bound.at("cOceanSize").second, 4);
        const float* ocean = bound.at("cOceanSize").first;
        EXPECT_EQ(ocean[0], 16000.0f);
        EXPECT_EQ(ocean[1], 14000.0f);
        EXPECT_EQ(ocean[2], 0.0f);
        EXPECT_EQ(ocean[3], 0.0f);
        EXPECT_EQ(bound.at("cGround___slope_UV_maskUV").first[1], 1.0f);
    }
}

TEST_F(Simple3dSceneFixture, UnderwaterTerrainTakesItsOwnShader) {
    // The map screens' underwater terrain shader.
    cTempFolder folder;
    folder.Write("bterrain_underwater_test.shfx", "-- shader\n");
    GetFileSystem()->Mount(cString(folder.Path().c_str()), cString("."), 1, true, -1);
    handler.Init();
    handler.SetMapArea({-1000.0f, 0.0f, 3000.0f}, {3000.0f, 0.0f, 1000.0f});
    cRefPtr<cRecordingDefinition> terrain;
    terrain.Attach(new cRecordingDefinition("shaderfx/terrain/bterrain_uw.shfx"));
    c3dObject* object = AddObject(terrain.Get());
    handler.SetupMaterials(object, true);
    cMaterial* material = object->GetMesh()->GetSubset(0)->GetMaterial();
    ASSERT_NE(material->GetShaderDefinition(), nullptr);
    EXPECT_STREQ(material->GetShaderDefinition()->GetName().CStr(), "bterrain_underwater_test.shfx");
    const float* ocean = handler.GetOceanSize(true);
    EXPECT_EQ(ocean[0], 10000.0f);
    EXPECT_EQ(ocean[1], 8000.0f);
    EXPECT_EQ(ocean[2], 1000.0f);
    EXPECT_EQ(ocean[3], 2000.0f);
}

TEST_F(Simple3dSceneFixture, QuadsSpanTheMapAreaWithTheirKindsConstants) {
    handler.Init();
    handler.SetMapArea({-100.0f, 4.0f, 50.0f}, {300.0f, 6.0f, -50.0f});
    Simple3dSceneHandler::sQuad quad;
    quad.kind = 12;
    quad.materialName = cString("shaderfx/common/solid.shfx");
    quad.colour[0] = 0.25f;
    quad.yOffset = 2.0f;
    quad.width = 400.0f;
    quad.depth = 100.0f;
    quad.priority = 40;
    c3dObject* object = handler.AddQuad(quad);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetName().CStr(), "MeshQuad12");
    EXPECT_EQ(object->GetScene(), handler.GetScene());
    EXPECT_EQ(object->GetPosition(), (cVector3{100.0f, 7.0f, 0.0f}));
    cMeshSubset* subset = object->GetMesh()->GetSubset(0);
    EXPECT_EQ(subset->GetPrimitiveType(), 5);
    EXPECT_EQ(subset->GetPrimitiveCount(), 2);
    EXPECT_EQ(subset->GetVertexCount(), 4);
    cMaterial* material = subset->GetMaterial();
    EXPECT_EQ(material->GetColorBlock()->diffuse[0], 0.25f);
    EXPECT_EQ(material->GetPriority(), 40);
    // Vertex 3 at (w, 0, -d) with texture coordinates (1, 1).
    cD3DVertexBuffer* stream = object->GetMesh()->GetVertexStream(0);
    ASSERT_NE(stream, nullptr);
    const uint8_t* data = stream->Lock(4, 0, true);
    ASSERT_NE(data, nullptr);
    float v3[5];
    std::memcpy(v3, data + 3 * stream->GetStride(), sizeof v3);
    stream->Unlock();
    EXPECT_EQ(v3[0], 200.0f);
    EXPECT_EQ(v3[2], -50.0f);
    EXPECT_EQ(v3[3], 1.0f);
    EXPECT_EQ(v3[4], 1.0f);

    // Priority 300 keeps the material's own; kind 15 records the base size.
    quad.kind = 15;
    quad.priority = 300;
    c3dObject* base = handler.AddQuad(quad);
    EXPECT_EQ(base->GetMesh()->GetSubset(0)->GetMaterial()->GetPriority(), -1);
    EXPECT_EQ(handler.GetBaseWidth(), 400.0f);
    EXPECT_EQ(handler.GetBaseHeight(), 100.0f);
}
