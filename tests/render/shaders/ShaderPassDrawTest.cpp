// Drawing an item with a pass: instanced stream frequencies, which texture bindings reach which
// stage, material constants (matrices by the shader's column count), the upload above the
// per-camera block, the draw call and its statistics.
#include "platform/graphics/ShaderCode.h"
#include "render/Material.h"
#include "render/RenderBatchManager.h"
#include "render/batches/RenderItem.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/ShaderPass.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/MeshSubset.h"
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
    subset->ClearVertexStreams();
    s.script->Clear();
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
            if (k < 3) EXPECT_EQ(v[90 + k][r], expected);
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
