// Drawing an item with a pass: instanced stream frequencies, which texture bindings reach which
// stage, material constants (matrices by the shader's column count), the upload above the
// per-camera block, the skinning matrices, the draw call and its statistics.
#include "support/TestPaths.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/ShaderCode.h"
#include "render/Material.h"
#include "render/RenderBatchManager.h"
#include "render/ShaderTextureSource.h"
#include "render/batches/RenderItem.h"
#include "render/pipes/RenderPipe.h"
#include "render/shaders/SystemConstants.h"
#include "scene/Scene.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/ShaderFX.h"
#include "render/shaders/ShaderPass.h"
#include "render/shadow/ShadowBufferPass.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/MatrixIndexed3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Skined3dObject.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "scene/resources/OptimizedMatrixAnimation.h"
#include "scene/lights/PointLight.h"
#include "support/FileHelpers.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace platform;

namespace {

cShaderConstantTable* Table(bool pixel, std::vector<sShaderConstant> constants, std::vector<sShaderSampler> samplers) {
    sShaderCode code;
    code.pixel = pixel;
    code.registerCount = 256;
    code.constants = std::move(constants);
    code.samplers = std::move(samplers);
    code.glsl = "void main() {}";
    const std::vector<uint8_t> bytes = WriteShaderCode(code);
    auto* table = new cShaderConstantTable;
    table->Fill(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return table;
}

// A source with one texture that writes its draw item's dissolve into the register its pixel table
// gives the constant "cWaveTint".
class cFlipBook : public cShaderTextureSource {
public:
    explicit cFlipBook(cTexture* texture) : texture(texture) {}
    void SetTime(float) override {}
    void Update(float) override {}
    bool Load(const cString&) override { return true; }
    void SetIntensity(float) override {}
    void SetTint(float, float, float, float) override {}
    cTexture* GetTexture() override { return texture; }
    void WriteConstants(const cRenderItem& item, const cShaderConstantTable*, const cShaderConstantTable* pixel,
                        cObjectConstants& staging) override {
        for (const cShaderConstantDesc& constant : pixel->UserConstants())
            if (constant.GetName().EqualsNoCase("cWaveTint"))
                staging.WriteVector(true, constant.GetRegister(), 1, item.dissolve, 0.0f, 0.0f, 1.0f);
        ++writes;
    }
    cTexture* texture;
    int writes = 0;
};

// A pass with the constant tables over a subset of one triangle list on the scripted device.
class ShaderPassDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        pass.Attach(new cShaderPass);
        material.Attach(new cMaterial(nullptr));
        subset.Attach(CreateDrawBatch());
        subset->SetPrimitiveCount(4);
        subset->SetFirstVertex(2);
        subset->SetMaterial(material.Get());
        cRefPtr<cVertexFormat> format;
        format.Attach(s.renderer->GetVertexFormat(cString("pf43.mvfm")));
        geometry.Attach(s.renderer->CreateVertexBuffer(12, 1, format.Get()));
        subset->AddVertexStream(geometry.Get());
        camera.Attach(new cCamera(cString("cam")));
        node.Attach(new c3dNode(cString("node")));
        item.Set(0.0f, subset.Get(), nullptr, node.Get(), camera.Get(), 1.0f, 1.0f, cRenderItem::kInsideClipCode);
        s.renderer->BeginFrame();
    }
    void Tables(std::vector<sShaderConstant> vertex, std::vector<sShaderConstant> pixel,
                std::vector<sShaderSampler> samplers = {}) {
        cRefPtr<cShaderConstantTable> v, p;
        v.Attach(Table(false, std::move(vertex), {}));
        p.Attach(Table(true, std::move(pixel), std::move(samplers)));
        pass->SetConstantTables(v.Get(), p.Get());
    }
    cTexture* Texture() {
        textures.emplace_back();
        textures.back().Attach(s.renderer->CreateTexture(4, 4, 1, D3DFMT_A8R8G8B8, 0));
        return textures.back().Get();
    }
    // The four floats of a vertex register as the last draw staged it for upload.
    static std::vector<float> Uploaded(uint32_t reg) {
        const float* r = GetObjectConstants().Registers(false)[reg];
        return {r[0], r[1], r[2], r[3]};
    }
    // Column k of a matrix, as one register holds it.
    static std::vector<float> Column(const cMatrix4& m, int k) { return {m.m[0][k], m.m[1][k], m.m[2][k], m.m[3][k]}; }
    std::vector<int64_t> Args(const char* call, size_t index = 0) const {
        const std::vector<sGraphicsCall> calls = s.script->Calls(call);
        return index < calls.size() ? calls[index].args : std::vector<int64_t>{};
    }

    cScriptedRenderer s;
    cRefPtr<cShaderPass> pass;
    cRefPtr<cMaterial> material;
    cRefPtr<cMeshSubset> subset;
    cRefPtr<cD3DVertexBuffer> geometry;
    cRefPtr<cCamera> camera;
    cRefPtr<c3dNode> node;
    std::vector<cRefPtr<cTexture>> textures;
    cRenderItem item;
};

} // namespace

TEST(ShaderPassDraw, InstancedStreamFrequenciesAndVertexCounts) {
    const uint32_t indexed = cD3DVertexBuffer::kIndexedData, instance = cD3DVertexBuffer::kInstanceData;
    const struct {
        uint32_t word;
        int32_t n;
        uint32_t expected;
    } frequencies[] = {
        {indexed, 10, indexed | 10},  // the geometry stream repeats n times
        {instance, 10, instance | 1}, // one record per instance
        {1, 10, 11},                  // any other word takes the count or-ed in
        {indexed, 0, 1},              // no instancing
    };
    for (const auto& c : frequencies)
        EXPECT_EQ(InstancedStreamFrequency(c.word, c.n), c.expected) << c.word << " " << c.n;

    const struct {
        int32_t type;
        uint32_t expected;
    } vertices[] = {{1, 10}, {2, 20}, {3, 11}, {4, 30}, {5, 12}, {6, 12}, {7, 0}, {0, 0}};
    for (const auto& c : vertices)
        EXPECT_EQ(PrimitiveVertexCount(c.type, 10), c.expected) << c.type;
}

TEST_F(ShaderPassDrawTest, InstancedDrawSetsEveryStreamWithItsFrequency) {
    Tables({}, {});
    cRefPtr<cVertexFormat> format;
    format.Attach(s.renderer->GetVertexFormat(cString("uf44.mvfm")));
    cRefPtr<cD3DVertexBuffer> records;
    records.Attach(s.renderer->CreateVertexBuffer(10, 1, format.Get()));
    records->SetStreamFrequency(cD3DVertexBuffer::kInstanceData);
    geometry->SetStreamFrequency(cD3DVertexBuffer::kIndexedData);
    subset->AddVertexStream(records.Get());
    subset->SetInstanceCount(10);
    s.script->Clear();
    pass->Draw(item);
    EXPECT_EQ(Args("SetStreamSourceFreq", 0), (std::vector<int64_t>{0, cD3DVertexBuffer::kIndexedData | 10}));
    EXPECT_EQ(Args("SetStreamSourceFreq", 1), (std::vector<int64_t>{1, cD3DVertexBuffer::kInstanceData | 1}));
    EXPECT_EQ(s.Count("SetStreamSource"), 2u);
    // Not indexed: the draw starts at the first vertex.
    EXPECT_EQ(Args("DrawPrimitive"), (std::vector<int64_t>{4, 2, 4}));

    // Without instancing streams 0 and 1 go back to one.
    subset->SetInstanceCount(0);
    s.script->Clear();
    pass->Draw(item);
    EXPECT_EQ(s.Count("SetStreamSourceFreq"), 2u);
    EXPECT_EQ(Args("SetStreamSourceFreq", 0), (std::vector<int64_t>{0, 1}));
}

TEST_F(ShaderPassDrawTest, NothingIsDrawnWithoutAFirstStream) {
    Tables({}, {});
    // A first stream whose range went (a dynamic buffer at the frame end): nothing is set either.
    geometry->Invalidate();
    s.script->Clear();
    pass->Draw(item);
    EXPECT_EQ(s.script->calls.size(), 0u);
    subset->ClearVertexStreams();
    pass->Draw(item);
    EXPECT_EQ(s.script->calls.size(), 0u);
}

TEST_F(ShaderPassDrawTest, TextureBindingsFollowTheSamplerMask) {
    // The pixel shader samples registers 0 and 3 only.
    Tables({}, {}, {{"Diffuse", 0}, {"Unused", 3}});
    for (int slot = 0; slot < 3; ++slot)
        material->SetTexture(slot, Texture());
    pass->AddTextureBinding(0, 0); // j 0, stage 0: in the mask
    pass->AddTextureBinding(1, 0); // j 1, stage 1: not sampled
    pass->AddTextureBinding(2, 1); // j 2, vertex stage 16: always
    pass->AddTextureBinding(7, 0); // j 3, stage 2: past the material's three textures
    s.renderer->SetTexture(2, Texture());
    s.renderer->SetTexture(1, nullptr);
    pass->Draw(item);
    const cDeviceStateCache& cache = s.renderer->GetStateCache();
    EXPECT_EQ(cache.units[0].texture.Get(), material->GetTexture(0));
    EXPECT_EQ(cache.units[1].texture.Get(), nullptr);
    EXPECT_EQ(cache.units[16].texture.Get(), material->GetTexture(2));
    EXPECT_EQ(cache.units[2].texture.Get(), nullptr);
}

TEST_F(ShaderPassDrawTest, BindingsPastTheMasksThirtyTwoBitsAreNotApplied) {
    std::vector<sShaderSampler> samplers;
    // Every pixel sampler register is sampled; a shift past 31 would wrap back onto bits 0 and 1.
    for (uint32_t r = 0; r < 16; ++r)
        samplers.push_back({"s" + std::to_string(r), r});
    Tables({}, {}, samplers);
    for (int j = 0; j < 34; ++j)
        pass->AddTextureBinding(0, 0);
    pass->AddTextureBinding(0, 1);
    const struct {
        size_t j;
        bool applied;
    } cases[] = {{0, true}, {15, true}, {16, false}, {32, false}, {33, false}, {34, true}, {35, false}};
    for (const auto& c : cases)
        EXPECT_EQ(pass->IsBindingApplied(c.j), c.applied) << c.j;
    material->SetTexture(0, Texture());
    pass->Draw(item); // stages 32 and up are never reached
}

TEST_F(ShaderPassDrawTest, MaterialMatricesTakeTheShadersColumnsAndUploadAboveTheCameraBlock) {
    Tables({{"cRot3", 90, 3}, {"cRot4", 94, 4}, {"cTint", 100, 1}, {"cWorldMat", 80, 4}},
           {{"cPixRot", 110, 4}, {"cVisibility", 120, 1}});
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i + 1);
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    auto bind = [&](const char* name, const float* data, int32_t count, bool isMatrix, int32_t vertex, int32_t pixel) {
        cMaterialConstantBinding* binding = material->AddConstantBinding();
        binding->name = cString(name);
        binding->data = data;
        binding->count = count;
        binding->isMatrix = isMatrix;
        binding->vertexRegisters[0] = vertex;
        binding->pixelRegisters[0] = pixel;
    };
    bind("cRot3", matrix, 16, true, 90, -1);
    bind("cRot4", matrix, 16, true, 94, 110);
    bind("cTint", tint, 4, false, 100, -1);
    cObjectConstants& constants = GetObjectConstants();
    constants.Registers(false)[93][0] = -7.0f;
    item.dissolve = 0.5f;
    s.script->Clear();
    pass->Draw(item);

    // Register k holds column k of the matrix (row-major source: column k is m[0][k], m[1][k]...).
    const float(*v)[4] = constants.Registers(false);
    const float(*p)[4] = constants.Registers(true);
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 4; ++r) {
            const float expected = matrix[r * 4 + k];
            if (k < 3) {
                EXPECT_EQ(v[90 + k][r], expected);
            }
            EXPECT_EQ(v[94 + k][r], expected);
            EXPECT_EQ(p[110 + k][r], expected);
        }
    EXPECT_EQ(v[93][0], -7.0f); // three columns for a float4x3
    EXPECT_EQ(v[100][2], 0.75f);
    EXPECT_EQ(p[120][0], 0.5f);
    // Registers 77 up to each table's end.
    EXPECT_EQ(Args("SetVertexShaderConstantF"), (std::vector<int64_t>{77, 101 - 77}));
    EXPECT_EQ(Args("SetPixelShaderConstantF"), (std::vector<int64_t>{77, 121 - 77}));
}

TEST_F(ShaderPassDrawTest, ShadersWithoutObjectConstantsUploadNothingAndStatisticsCount) {
    Tables({{"cViewProjMat", 15, 4}}, {});
    cRenderBatchManager* manager = GetRenderBatchManager();
    manager->ResetDrawStatistics();
    s.script->Clear();
    pass->Draw(item);
    EXPECT_EQ(s.Count("SetVertexShaderConstantF"), 0u);
    EXPECT_EQ(s.Count("SetPixelShaderConstantF"), 0u);
    EXPECT_EQ(manager->GetDrawCount(), 1u);
    EXPECT_EQ(manager->GetPrimitiveCount(), 4u);
}

TEST_F(ShaderPassDrawTest, MatrixIndexedObjectsUploadTheirBoneNodesWorldMatrices) {
    // Room for two matrices; a constant after them shows the third is not written.
    Tables({{"cBoneMatrices", 80, 6}, {"cTint", 86, 1}}, {});
    auto* object = new cMatrixIndexed3dObject(cString("object"));
    cMatrix4 world;
    MatrixRotationY(world, 0.5f);
    world.SetTranslation({10, 0, 0});
    object->SetLocalMatrix(world);
    auto* bone = new c3dNode(cString("bone"));
    bone->SetParent(object);
    cMatrix4 local;
    MatrixRotationX(local, 0.25f);
    local.SetTranslation({1, 2, 3});
    bone->SetLocalMatrix(local);
    object->SetBoneNodeCount(3);
    object->SetBoneNode(0, bone); // entry 1 stays unbound, entry 2 is past the shader's array
    object->SetBoneNode(2, bone);
    GetObjectConstants().Registers(false)[86][0] = -7.0f;
    item.node = object;
    s.script->Clear();
    pass->Draw(item);
    EXPECT_EQ(Args("SetVertexShaderConstantF"), (std::vector<int64_t>{77, 87 - 77}));

    const cMatrix4 boneWorld = bone->WorldMatrix();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Uploaded(80 + k), Column(boneWorld, k)) << k;
        EXPECT_EQ(Uploaded(83 + k), Column(cMatrix4{}, k)) << "an unbound entry keeps its place: " << k;
    }
    EXPECT_EQ(Uploaded(86)[0], -7.0f);
    object->ReleaseTree();
}

TEST_F(ShaderPassDrawTest, SkinnedObjectsUploadBindTimesBoneWorldRelativeToTheObject) {
    Tables({{"cSkinMatrices", 80, 72}}, {});
    auto* skin = new cSkined3dObject(cString("skin"));
    cMatrix4 world;
    MatrixRotationY(world, 0.5f);
    world.SetTranslation({10, 0, 5});
    skin->SetLocalMatrix(world);
    auto* bone = new c3dNode(cString("bone"));
    bone->SetParent(skin);
    skin->SetBoneCount(2); // record 1 has no node
    skin->SetBone(0, bone, {1, 2, 3}, {0.3f, 0.2f, 0.0f}, 0.0f);
    skin->ComputeBindMatrices();
    // The bone at its rest pose, then moved two units along the object's z.
    cMatrix4 rest;
    MatrixInverse(rest, skin->GetBone(0)->bind);
    bone->SetLocalMatrix(rest);
    cMatrix4 moved;
    moved.SetTranslation({0, 0, 2});
    cMatrix4 posed;
    rest.Multiply(moved, posed); // the rest pose, then the move
    item.node = skin;

    const struct {
        const char* pose;
        const cMatrix4& local;
        cMatrix4 expected;
    } cases[] = {{"rest", rest, cMatrix4{}}, {"moved", posed, moved}};
    for (const auto& c : cases) {
        bone->SetLocalMatrix(c.local);
        s.script->Clear();
        pass->Draw(item);
        for (int k = 0; k < 3; ++k) {
            const std::vector<float> got = Uploaded(80 + k), want = Column(c.expected, k);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(got[i], want[i], 1e-4f) << c.pose << " column " << k;
            EXPECT_EQ(Uploaded(83 + k), Column(cMatrix4{}, k)) << "a record without a node: " << k;
        }
        EXPECT_EQ(Args("SetVertexShaderConstantF"), (std::vector<int64_t>{77, 152 - 77}));
    }
    skin->ReleaseTree();
}

TEST_F(ShaderPassDrawTest, SkinnedObjectsUploadTheBakedFrameUnchangedWithinTheShadersArray) {
    Tables({{"cSkinMatrices", 80, 6}, {"cTint", 86, 1}}, {});
    cRefPtr<cOptimizedMatrixAnimation> animation;
    animation.Attach(new cOptimizedMatrixAnimation());
    animation->SetBoneCount(3);
    std::vector<float> frame(3 * 12);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<float>(i + 1);
    animation->AddTrack({1.0f, "idle", frame});
    auto* skin = new cSkined3dObject(cString("skin"));
    auto* bone = new c3dNode(cString("bone"));
    bone->SetParent(skin);
    skin->SetBoneCount(3); // the bone nodes are not read while a frame stands
    skin->SetBone(0, bone, {1, 2, 3}, {}, 0.0f);
    cRefPtr<cOptimized3dNodeAnimator> animator;
    animator.Attach(new cOptimized3dNodeAnimator());
    animator->enabled = false;
    animator->animation = animation.Get();
    skin->SetAnimator(animator.Get());
    skin->Animate(0, 0.0f, false);
    ASSERT_NE(skin->GetCurrentFrame(), nullptr);
    GetObjectConstants().Registers(false)[86][0] = -7.0f;
    item.node = skin;
    s.script->Clear();
    pass->Draw(item);
    EXPECT_EQ(Args("SetVertexShaderConstantF"), (std::vector<int64_t>{77, 87 - 77}));

    // Two of the three matrices, register by register as the frame stores them.
    for (uint32_t r = 0; r < 6; ++r)
        EXPECT_EQ(Uploaded(80 + r), std::vector<float>(frame.begin() + 4 * r, frame.begin() + 4 * r + 4)) << r;
    EXPECT_EQ(Uploaded(86)[0], -7.0f);
    skin->ReleaseTree();
}

TEST_F(ShaderPassDrawTest, TextureSourcesSetTheirTextureOnTheBindingsStageAndWriteTheirConstants) {
    Tables({}, {{"cWaveTint", 90, 1}});
    cRefPtr<cFlipBook> waves;
    waves.Attach(new cFlipBook(Texture()));
    pass->AddTextureSource(2, waves.Get(), cString("waves"));
    item.dissolve = 0.75f;
    s.script->Clear();
    pass->Draw(item);
    EXPECT_EQ(s.renderer->GetStateCache().units[2].texture.Get(), waves->texture);
    EXPECT_EQ(waves->writes, 1);
    EXPECT_EQ(GetObjectConstants().Registers(true)[90][0], 0.75f);
    EXPECT_EQ(Args("SetPixelShaderConstantF"), (std::vector<int64_t>{77, 91 - 77}));
}

TEST_F(ShaderPassDrawTest, ShadowStagesTakeTheLightsShadowTextureOrTheWhiteTexture) {
    auto* files = new cFileSystemX86; // owned by the singleton registry
    files->Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1);
    pass.Attach(new cShaderPass); // with "white.tga" from the data
    Tables({}, {});
    pass->shadowMapStage = 3;
    pass->shadowTextureStage = 4;
    const cDeviceStateCache& cache = s.renderer->GetStateCache();
    // No light list: the pass's white texture on both stages, over whatever they held.
    s.renderer->SetTexture(3, Texture());
    s.renderer->SetTexture(4, Texture());
    pass->Draw(item);
    ASSERT_NE(pass->GetFallbackTexture(), nullptr);
    EXPECT_EQ(cache.units[3].texture.Get(), pass->GetFallbackTexture());
    EXPECT_EQ(cache.units[4].texture.Get(), pass->GetFallbackTexture());

    // A first light with a shadow pass: the pass's shadow texture.
    cRefPtr<cLightSet> lights;
    lights.Attach(new cLightSet(cString("lights")));
    cRefPtr<cDirectionalLight> sun;
    sun.Attach(new cDirectionalLight(cString("sun")));
    cRefPtr<cShadowBufferPass> shadow;
    shadow.Attach(cShadowBufferPass::Create(sun.Get()));
    sun->SetShadowPass(shadow.Get());
    lights->AddNode(sun.Get());
    node->SetLightSet(lights.Get(), false);
    s.renderer->SetTexture(3, Texture());
    pass->Draw(item);
    ASSERT_NE(shadow->GetShadowTexture(), nullptr);
    EXPECT_EQ(cache.units[3].texture.Get(), shadow->GetShadowTexture());
    EXPECT_EQ(cache.units[4].texture.Get(), shadow->GetShadowTexture());
    node->SetLightSet(nullptr, false);
}

// The point lights of a draw are those whose range reaches its node: a light of the scene's set
// that has not reached the node is not the node's. At most four, each as its point and range,
// then its colour times its intensity.
TEST_F(ShaderPassDrawTest, PointLightsAreTheNodesAffectingLightsAtMostFour) {
    Tables({{"cPointLightCount", 80, 1}, {"cPointLightsData", 81, 8}, {"cTint", 89, 1}}, {});
    cRefPtr<cLightSet> set = Adopt(new cLightSet(cString("set")));
    node->SetLightSet(set.Get(), false);
    std::vector<cRefPtr<cPointLight>> lights;
    for (int i = 0; i < 6; ++i) {
        lights.push_back(Adopt(new cPointLight(cString("flash"))));
        cPointLight* light = lights.back().Get();
        light->SetLightPosition({static_cast<float>(i), 2.0f, 3.0f});
        light->SetRange(10.0f + static_cast<float>(i));
        const float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
        light->SetColor(colour);
        light->SetDiffuseIntensity(2.0f);
        light->AddToLightSet(set.Get(), false);
    }
    GetObjectConstants().Registers(false)[89][0] = -7.0f;
    pass->Draw(item);
    EXPECT_EQ(Uploaded(80)[0], 0.0f) << "the set's lights have reached nothing";

    node->AddAffectingLight(lights[1].Get());
    pass->Draw(item);
    EXPECT_EQ(Uploaded(80), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(Uploaded(81), (std::vector<float>{1, 2, 3, 11}));
    EXPECT_EQ(Uploaded(82), (std::vector<float>{2, 1, 0.5f, 2}));

    for (int i : {0, 2, 3, 4, 5})
        node->AddAffectingLight(lights[static_cast<size_t>(i)].Get());
    pass->Draw(item);
    EXPECT_EQ(Uploaded(80)[0], 4.0f);
    // In the order they reached the node: lights 1, 0, 2, 3.
    EXPECT_EQ(Uploaded(83)[0], 0.0f);
    EXPECT_EQ(Uploaded(87), (std::vector<float>{3, 2, 3, 13}));
    EXPECT_EQ(Uploaded(89)[0], -7.0f);
    for (auto& light : lights) {
        light->ForgetAffectedNodes();
        light->RemoveFromLightSet(set.Get(), false);
    }
    EXPECT_TRUE(node->GetAffectingLights().empty());
}

// cVtxElemScale and cVtxElemOffset: one register each per vertex element, stream by stream; an
// element of a stream with a decompression record takes its scale and offset, the others pass
// unchanged (1 and 0). The owner's element count is cut to the registers between the two
// constants (three here, of the four elements), and the shadow mode takes the shadow shader's
// count (none).
TEST_F(ShaderPassDrawTest, VertexElementScalesFollowTheStreamsRecordsUpToTheRegistersBetween) {
    cRefPtr<cShaderFX> owner;
    owner.Attach(new cShaderFX);
    owner->Load(cString("no-such-definition.shfx")); // the defaults: 999 compressed elements
    ASSERT_NE(owner->GetDescription(), nullptr);
    pass->SetOwner(owner.Get());
    Tables({{"cVtxElemScale", 80, 8}, {"cVtxElemOffset", 83, 8}}, {});
    auto records = std::make_unique<cVertexRecord[]>(1);
    records[0] = {{2.0f, 3.0f, 4.0f, 5.0f}, {6.0f, 7.0f, 8.0f, 9.0f}};
    geometry->SetRecordTable(std::move(records), 1);
    cRefPtr<cVertexFormat> plain;
    plain.Attach(s.renderer->GetVertexFormat(cString("pf43ccuf42.mvfm")));
    cRefPtr<cD3DVertexBuffer> colours;
    colours.Attach(s.renderer->CreateVertexBuffer(12, 1, plain.Get()));
    subset->AddVertexStream(colours.Get());

    float(*v)[4] = GetObjectConstants().Registers(false);
    for (uint32_t reg = 80; reg < 88; ++reg)
        std::fill(v[reg], v[reg] + 4, -1.0f);
    pass->Draw(item);
    const std::vector<float> scale{2, 3, 4, 5}, offset{6, 7, 8, 9}, one{1, 1, 1, 1}, zero{0, 0, 0, 0};
    EXPECT_EQ(Uploaded(80), scale);
    EXPECT_EQ(Uploaded(81), one);
    EXPECT_EQ(Uploaded(82), one);
    EXPECT_EQ(Uploaded(83), offset); // not the fourth element's scale
    EXPECT_EQ(Uploaded(84), zero);
    EXPECT_EQ(Uploaded(85), zero);
    EXPECT_EQ(Uploaded(86), (std::vector<float>{-1, -1, -1, -1}));

    for (uint32_t reg = 80; reg < 88; ++reg)
        std::fill(v[reg], v[reg] + 4, -1.0f);
    camera->SetPassIndex(2);
    pass->Draw(item);
    EXPECT_EQ(Uploaded(80), (std::vector<float>{-1, -1, -1, -1}));
    EXPECT_EQ(Uploaded(83), (std::vector<float>{-1, -1, -1, -1}));
    pass->SetOwner(nullptr);
}

// An owner that clips at a distance along the main camera's view: the plane through the point that
// far ahead, facing back, in the drawing camera's clip space. Against a point's clip position the
// device plane gives how far short of the distance the point lies: the main camera at (0, 0, 10)
// looks along (0.6, 0, 0.8), so the plane passes (36, 0, 58); its own place is 60 short, a point
// 20 further along 20 past. In a mode without a distance no plane is set.
TEST_F(ShaderPassDrawTest, AnOwnersClipDistanceCutsAlongTheMainCamerasView) {
    cRefPtr<cShaderFX> owner;
    owner.Attach(new cShaderFX);
    owner->clipPlaneEnabled = true;
    owner->clipDistance[0] = 60.0f;
    pass->SetOwner(owner.Get());
    Tables({}, {});
    cRefPtr<cCamera> main;
    main.Attach(new cCamera(cString("main")));
    main->LookAt(cVector3{0.0f, 0.0f, 10.0f}, cVector3{3.0f, 0.0f, 14.0f});
    cRenderBatchManager* manager = GetRenderBatchManager();
    manager->SetMainCamera(main.Get());
    camera->SetFov(1.1f);
    camera->SetWorldPosition({4.0f, 20.0f, -30.0f});
    s.renderer->RestoreClipPlanes();
    pass->Draw(item);
    ASSERT_EQ(s.renderer->GetNextClipPlane(), 1);
    const float* plane = s.Device()->ClipPlane(0);
    struct {
        cVector4 point;
        float distance;
    } const cases[] = {{{0.0f, 0.0f, 10.0f, 1.0f}, 60.0f}, {{48.0f, 5.0f, 74.0f, 1.0f}, -20.0f},
                       {{36.0f, -7.0f, 58.0f, 1.0f}, 0.0f}, {{-4.0f, 3.0f, 88.0f, 1.0f}, 0.0f}};
    for (const auto& c : cases) {
        cVector4 clip;
        c.point.Transform(camera->GetViewProjMatrix(), clip);
        const float seen = plane[0] * clip.x + plane[1] * clip.y + plane[2] * clip.z + plane[3] * clip.w;
        EXPECT_NEAR(seen, c.distance, 1e-2f) << c.point.z;
    }

    cRefPtr<cCamera> reflection; // a camera of another mode: nothing clipped
    reflection.Attach(new cCamera(cString("reflection")));
    reflection->SetPassIndex(1);
    item.camera = reflection.Get();
    pass->Draw(item);
    EXPECT_EQ(s.renderer->GetNextClipPlane(), 0);
    item.camera = camera.Get();
    manager->SetMainCamera(nullptr);
    pass->SetOwner(nullptr);
}

// A binding of slot -1 - k takes the owner's texture k; a stencil reference of 0 is a reference
// (only a negative one leaves the device's alone).
TEST_F(ShaderPassDrawTest, OwnerTextureSlotsAndAStencilReferenceOfZero) {
    cRefPtr<cShaderFX> owner;
    owner.Attach(new cShaderFX);
    owner->SetTexture(0, Texture());
    owner->SetTexture(1, Texture());
    pass->SetOwner(owner.Get());
    Tables({}, {}, {{"Detail", 0}});
    pass->AddTextureBinding(-2, 0); // the owner's texture 1
    s.renderer->SetRenderState(D3DRS_STENCILREF, 5);
    material->SetStencilRef(0);
    pass->Draw(item);
    EXPECT_EQ(s.renderer->GetStateCache().units[0].texture.Get(), owner->GetTexture(1));
    EXPECT_EQ(s.Device()->RenderState(D3DRS_STENCILREF), 0u);
    material->SetStencilRef(-1);
    s.renderer->SetRenderState(D3DRS_STENCILREF, 5);
    pass->Draw(item);
    EXPECT_EQ(s.Device()->RenderState(D3DRS_STENCILREF), 5u);
    pass->SetOwner(nullptr);
}

// An indexed draw from a range of the shared dynamic index store starts at that range: the second
// buffer of the frame lies 20 bytes (ten 16-bit indices) in, so its first index 3 is index 13.
TEST_F(ShaderPassDrawTest, ADynamicIndexRangeMovesTheStartIndex) {
    Tables({}, {});
    cD3DIndexStore* dynamic = s.renderer->GetDynamicIndexStore();
    cRefPtr<cD3DIndexBuffer> before, indices;
    before.Attach(new cD3DIndexBuffer(10, D3DFMT_INDEX16, 0, dynamic));
    indices.Attach(new cD3DIndexBuffer(6, D3DFMT_INDEX16, 0, dynamic));
    ASSERT_NE(before->Lock(10), nullptr);
    before->Unlock();
    ASSERT_NE(indices->Lock(6), nullptr);
    indices->Unlock();
    EXPECT_EQ(before->GetOffset(), 0);
    EXPECT_EQ(indices->GetOffset(), 20);
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    mesh->SetIndexBuffer(indices.Get());
    subset->SetIndexed(true);
    subset->SetFirstIndex(3);
    subset->SetVertexCount(12);
    item.mesh = mesh.Get();
    s.script->Clear();
    pass->Draw(item);
    const std::vector<int64_t> draw = Args("DrawIndexedPrimitive");
    ASSERT_EQ(draw.size(), 6u);
    EXPECT_EQ(draw[4], 13); // start index
    EXPECT_EQ(draw[5], 4);  // primitives
    item.mesh = nullptr;
}

// cLODValue fades over the last hundredth of the mesh's last level: a mesh without ranges ends at
// 0.995, so the fade runs from 0.98505 and a level value of 0.99 is 1 - 0.00495 / 0.00995 = 0.5025.
TEST_F(ShaderPassDrawTest, TheLevelOfDetailValueFadesOverTheLastHundredth) {
    Tables({}, {{"cLODValue", 80, 1}});
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    item.mesh = mesh.Get();
    item.lodValue = 0.99f;
    pass->Draw(item);
    EXPECT_NEAR(GetObjectConstants().Registers(true)[80][0], 0.5025f, 1e-4f);
    item.lodValue = 0.5f;
    pass->Draw(item);
    EXPECT_EQ(GetObjectConstants().Registers(true)[80][0], 1.0f);
    item.mesh = nullptr;
}

namespace {

// A source that notes, at each draw, the light the light registers hold.
class cLightProbe : public cShaderTextureSource {
public:
    void SetTime(float) override {}
    void Update(float) override {}
    bool Load(const cString&) override { return true; }
    void SetIntensity(float) override {}
    void SetTint(float, float, float, float) override {}
    cTexture* GetTexture() override { return nullptr; }
    void WriteConstants(const cRenderItem&, const cShaderConstantTable*, const cShaderConstantTable*,
                        cObjectConstants&) override {
        seen.push_back(cSystemConstants::Instance()->GetLoadedLight());
    }
    std::vector<const cDirectionalLight*> seen;
};

// A definition that draws every mode with one pass.
class cOnePassDefinition : public cShaderDefinition {
public:
    explicit cOnePassDefinition(cShaderPass* pass) : pass(pass) {}
    cShaderPass* PickPass(int32_t, float) const override { return pass; }
    cShaderPass* pass;
};

} // namespace

// A node is drawn once for each directional light of its list, with that light in the registers
// (c44, c45, c52 of both stages), the camera's light back after it; point lights draw nothing.
TEST_F(ShaderPassDrawTest, ANodeIsDrawnOnceForEachDirectionalLightOfItsList) {
    Tables({}, {});
    cRefPtr<cLightProbe> probe = Adopt(new cLightProbe);
    pass->AddTextureSource(0, probe.Get(), cString("probe"));
    cRefPtr<cOnePassDefinition> definition = Adopt(new cOnePassDefinition(pass.Get()));
    material->SetShaderDefinition(definition.Get());

    std::vector<cRefPtr<cDirectionalLight>> suns;
    for (const char* name : {"a", "b", "c"})
        suns.push_back(Adopt(new cDirectionalLight(cString(name))));
    cRefPtr<cPointLight> flash = Adopt(new cPointLight(cString("flash")));
    const cDirectionalLight* a = suns[0].Get();
    const cDirectionalLight* b = suns[1].Get();
    const cDirectionalLight* c = suns[2].Get();

    // The camera's fill takes the scene's first light, a.
    cRefPtr<cScene> scene = Adopt(new cScene(cString("scene")));
    cRefPtr<cLightSet> sceneLights = Adopt(new cLightSet(cString("scene")));
    sceneLights->AddNode(suns[0].Get());
    scene->SetLightSet(sceneLights.Get());
    cSystemConstants::Instance()->SetFrameConstants(scene.Get(), *camera);

    struct sCase {
        const char* what;
        std::vector<cLight*> list; // empty with noList: no light list at all
        bool noList;
        std::vector<const cDirectionalLight*> drawnWith;
        int lightUploads; // registers sent to each stage
    };
    const sCase cases[] = {
        {"no light list", {}, true, {a}, 0},
        {"the camera's light", {suns[0].Get()}, false, {a}, 0},
        {"three suns", {suns[0].Get(), suns[1].Get(), suns[2].Get()}, false, {a, b, c}, 9},
        {"a point light and a sun", {flash.Get(), suns[1].Get()}, false, {b}, 6},
        {"a point light alone", {flash.Get()}, false, {}, 0},
    };
    for (const sCase& k : cases) {
        cRefPtr<cLightSet> list = Adopt(new cLightSet(cString("list")));
        for (cLight* light : k.list)
            list->AddNode(light);
        node->SetLightSet(k.noList ? nullptr : list.Get(), false);
        probe->seen.clear();
        s.script->Clear();
        DrawRenderItem(item);
        EXPECT_EQ(probe->seen, k.drawnWith) << k.what;
        EXPECT_EQ(s.Count("DrawPrimitive") + s.Count("DrawIndexedPrimitive"), k.drawnWith.size()) << k.what;
        EXPECT_EQ(cSystemConstants::Instance()->GetLoadedLight(), a) << k.what << ": the camera's light goes back";
        std::vector<int64_t> lightRegisters;
        for (const sGraphicsCall& call : s.script->Calls("SetPixelShaderConstantF"))
            if (call.args[0] < 77) lightRegisters.push_back(call.args[0]);
        EXPECT_EQ(s.Count("SetVertexShaderConstantF") - s.Count("SetPixelShaderConstantF"), 0u) << k.what;
        ASSERT_EQ(lightRegisters.size(), static_cast<size_t>(k.lightUploads)) << k.what;
        for (size_t i = 0; i < lightRegisters.size(); ++i)
            EXPECT_EQ(lightRegisters[i], (std::vector<int64_t>{44, 45, 52})[i % 3]) << k.what << " " << i;
        for (cLight* light : k.list)
            list->RemoveNode(light);
    }
    node->SetLightSet(nullptr, false);
    sceneLights->RemoveNode(suns[0].Get());
}

// The light registers of a sun: its diffuse colour (its underwater one in render mode 3), its
// specular colour and its direction; zero without a light.
TEST(SystemLightRegisters, DiffuseSpecularAndDirectionOfTheLight) {
    cRefPtr<cDirectionalLight> sun = Adopt(new cDirectionalLight(cString("sun")));
    const float colour[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    const float under[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float shine[4] = {1.0f, 0.75f, 0.5f, 1.0f};
    sun->SetColor(colour);
    sun->SetDiffuseIntensity(2.0f);
    sun->SetUnderwaterDiffuseColor(under);
    sun->SetSpecularBaseColor(shine);
    sun->SetSpecularIntensity(3.0f);
    sun->SetDirection({0.6f, -0.8f, 0.0f});
    float diffuse[4], specular[4], direction[4];
    cSystemConstants::FillLightRegisters(sun.Get(), false, diffuse, specular, direction);
    EXPECT_EQ(std::vector<float>(diffuse, diffuse + 4), (std::vector<float>{1.0f, 0.5f, 2.0f, 2.0f}));
    EXPECT_EQ(std::vector<float>(specular, specular + 4), (std::vector<float>{3.0f, 2.25f, 1.5f, 3.0f}));
    EXPECT_EQ(std::vector<float>(direction, direction + 4), (std::vector<float>{0.6f, -0.8f, 0.0f, 0.0f}));
    cSystemConstants::FillLightRegisters(sun.Get(), true, diffuse, specular, direction);
    EXPECT_EQ(std::vector<float>(diffuse, diffuse + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    cSystemConstants::FillLightRegisters(nullptr, false, diffuse, specular, direction);
    EXPECT_EQ(std::vector<float>(direction, direction + 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(diffuse[0], 0.0f);
    EXPECT_EQ(specular[1], 0.0f);
}
