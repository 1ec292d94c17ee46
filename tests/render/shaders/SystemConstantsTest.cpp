// The system constants: declarations and fixed registers, lookup by name, the per-camera block and
// the per-object staging writes with their bounds.
#include "render/shaders/SystemConstants.h"

#include "render/shadow/ShadowBufferPass.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Scene.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

class SystemConstantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        constants = cSystemConstants::Instance();
        ASSERT_NE(constants, nullptr);
        camera = new cCamera("cam");
    }
    void TearDown() override { camera->Release(); }

    const float* Reg(const cSystemConstants::tBlock& block, uint32_t id, uint32_t element = 0) {
        return block[constants->FixedRegister(id) + element];
    }

    cScriptedRenderer scripted;
    cSystemConstants* constants = nullptr;
    cCamera* camera = nullptr;
};

} // namespace

TEST_F(SystemConstantsTest, DeclarationsFixC0ToC76ForTheFirst38Rows) {
    const auto& list = constants->GetList();
    ASSERT_EQ(list.size(), 52u);
    std::set<uint32_t> ids;
    for (const cShaderConstantDesc& c : list) {
        ids.insert(c.GetId());
        EXPECT_EQ(c.GetRegister(), cShaderConstantDesc::kNoRegister);
        EXPECT_EQ(c.GetSize(), c.GetRows() * c.GetColumns());
    }
    EXPECT_EQ(ids.size(), 52u);
    EXPECT_FALSE(ids.count(11) || ids.count(17));

    std::string text;
    constants->AppendDeclarations(text);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_EQ(all.size(), 52u);
    // Registers run without gap from c0 to c76 over rows 1 to 38; the rest have no clause.
    uint32_t expected = 0;
    for (size_t row = 0; row < all.size(); ++row) {
        const size_t at = all[row].find(" : register(c");
        if (row < 38) {
            ASSERT_NE(at, std::string::npos) << all[row];
            EXPECT_EQ(std::stoul(all[row].substr(at + 13)), expected) << all[row];
            expected += list[row].GetRows() * list[row].GetCount();
        } else {
            EXPECT_EQ(at, std::string::npos) << all[row];
        }
    }
    EXPECT_EQ(expected, 77u);

    struct {
        size_t row;
        const char* text;
    } const cases[] = {
        {0, "float4x4 cScreenToTextureMat : register(c0);"},
        {1, "float4 cCloudShadowMat[2] : register(c4);"},
        {2, "float3 cWorldSpaceEyePos : register(c6);"},
        {20, "float cSpecularPower : register(c42);"},
        {24, "float4 cAmbientCube[6] : register(c46);"},
        {37, "float4 cShadowMapSizeData : register(c76);"},
        {44, "float4x3 cBoneMatrices[24];"},
        {47, "float cVisibility;"},
        {50, "float4x2 cPointLightsData[4];"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(all[c.row], c.text);
    // A one-column array has its own shape.
    EXPECT_EQ(cSystemConstants::Declaration(cShaderConstantDesc(0, 1, 1, 1, 3, "cWeights", 55), 80),
              "float cWeights[3];");
}

TEST_F(SystemConstantsTest, FindComparesWholeNamesWithoutCase) {
    const cShaderConstantDesc* view = constants->Find(cString("CVIEWMAT"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, &constants->GetList()[3]);
    EXPECT_EQ(view->GetId(), uint32_t{cSystemConstants::kViewMat});
    EXPECT_EQ(constants->Find(cString("cView")), nullptr);
    EXPECT_EQ(constants->Find(cString("cViewMatX")), nullptr);
    EXPECT_EQ(constants->Find(cString("")), nullptr);
    EXPECT_EQ(constants->FixedRegister(cSystemConstants::kViewMat), 7u);
    EXPECT_EQ(constants->FixedRegister(cSystemConstants::kWorldMat), cShaderConstantDesc::kNoRegister);
    EXPECT_EQ(constants->FixedRegister(11), cShaderConstantDesc::kNoRegister);
}

TEST_F(SystemConstantsTest, CameraBlockFillsWhatItsSourcesHave) {
    camera->LookAt(cVector3{1, 2, 3}, cVector3{1, 2, 10});
    constants->SetSystemParam(2, 1, 2, 3, 4);
    constants->SetSystemParam(4, 9, 9, 9, 9); // ignored
    cSystemConstants::tBlock block;
    constants->BuildFrameConstants(nullptr, *camera, block);
    // Matrices transposed: register k is column k.
    const cMatrix4& view = camera->GetViewMatrix();
    for (uint32_t k = 0; k < 4; ++k)
        for (uint32_t r = 0; r < 4; ++r)
            EXPECT_EQ(Reg(block, cSystemConstants::kViewMat, k)[r], view.m[r][k]);
    EXPECT_EQ(Reg(block, cSystemConstants::kWorldSpaceEyePos)[2], 3.0f);
    // The inverse view is the camera's world matrix: its translation (1, 2, 3) ends the first
    // three columns (the view's would be (-1, -2, -3)). The camera looks along +z, so its Y axis
    // is up.
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(Reg(block, cSystemConstants::kInvViewMat, k)[3], static_cast<float>(k + 1)) << k;
    EXPECT_EQ(Reg(block, cSystemConstants::kWorldSpaceCamYaxis)[1], 1.0f);
    EXPECT_EQ(Reg(block, cSystemConstants::kWorldSpaceCamYaxis)[2], 0.0f);
    EXPECT_EQ(Reg(block, cSystemConstants::kWorldSpaceCamXaxis)[0], 1.0f);
    EXPECT_EQ(Reg(block, cSystemConstants::kSysParam2)[3], 4.0f);
    EXPECT_NEAR(Reg(block, cSystemConstants::kElapsedTime)[3], 1.0f / camera->GetFov(), 1e-6f);
    // A new camera is above the water until the ocean says otherwise.
    EXPECT_EQ(Reg(block, cSystemConstants::kIsOverWave)[0], 1.0f);
    camera->SetAboveWater(false);
    constants->BuildFrameConstants(nullptr, *camera, block);
    EXPECT_EQ(Reg(block, cSystemConstants::kIsOverWave)[0], 0.0f);
    // No fog settings and no scene: fog and light registers stay zero.
    for (uint32_t id : {cSystemConstants::kFogParams, cSystemConstants::kFogUWColor, cSystemConstants::kAmbientColor,
                        cSystemConstants::kSpecularPower})
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Reg(block, id)[i], 0.0f) << id;

    auto* fog = new cFogSettings;
    camera->SetFogSettings(fog);
    fog->Release();
    const float dir2[4] = {0.5f, 0.25f, 0.125f, 1};
    fog->SetDirFogColor(2, dir2);
    // Every fog value its own number, so a swapped or dropped one shows.
    fog->SetDistStart(11);
    fog->SetDistEnd(12);
    fog->SetDistDensity(13);
    fog->SetHeightEnd(21);
    fog->SetHeightDensity(22);
    fog->SetUnderwaterHeightEnd(23);
    fog->SetUnderwaterDistMax(31);
    fog->SetUnderwaterDistMinValue(32);
    fog->SetUnderwaterCutDepth(41);
    fog->SetUnderwaterMaxDepth(42);
    fog->SetUnderwaterMaxValue(43);
    fog->SetFogColor({1, 2, 3, 4});
    fog->SetUnderwaterFogColor({5, 6, 7, 8});
    cScene scene("s");
    auto* set = new cLightSet("l");
    scene.SetLightSet(set);
    set->Release();
    auto* sun = new cDirectionalLight("sun");
    sun->SetDirection(cVector3{0, -1, 0});
    auto* shadow = cShadowBufferPass::Create(sun);
    shadow->SetLightDir({0.0f, 0.6f, 0.8f});
    sun->SetShadowPass(shadow);
    shadow->Release();
    set->AddNode(sun);
    camera->SetPassIndex(3); // under water
    const float under[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    set->GetAmbientLight()->SetUnderwaterAmbientColor(under);
    constants->BuildFrameConstants(&scene, *camera, block);
    const struct {
        uint32_t id;
        float expected[4];
    } fogRows[] = {
        {cSystemConstants::kFogParams, {11, 12, 13, 0}},        {cSystemConstants::kFogHeightParams, {21, 22, 23, 0}},
        {cSystemConstants::kFogUWParams, {31, 32, 0, 0}},       {cSystemConstants::kFogUWHeightParams, {41, 42, 43, 0}},
        {cSystemConstants::kFogColor, {1, 2, 3, 4}},            {cSystemConstants::kFogUWColor, {5, 6, 7, 8}},
    };
    for (const auto& row : fogRows)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Reg(block, row.id)[i], row.expected[i]) << row.id << "[" << i << "]";
    EXPECT_EQ(Reg(block, cSystemConstants::kFogDirColor4, 2)[1], 0.25f);
    EXPECT_EQ(Reg(block, cSystemConstants::kSpecularPower)[0], 128.0f);
    EXPECT_EQ(Reg(block, cSystemConstants::kAmbientColor)[3], 0.4f);
    EXPECT_EQ(Reg(block, cSystemConstants::kDirLightWorldSpaceDir)[1], -1.0f);
    // The pass's own light direction; no renderer, so no texture and no size.
    EXPECT_EQ(Reg(block, cSystemConstants::kShadowLightDir)[2], 0.8f);
    EXPECT_EQ(Reg(block, cSystemConstants::kShadowMapSizeData)[0], 0.0f);
    set->RemoveNode(sun);
    sun->Release();

    // One upload of c0 to c76 per shader type.
    scripted.script->Clear();
    constants->SetFrameConstants(nullptr, *camera);
    ASSERT_EQ(scripted.Count("SetVertexShaderConstantF"), 1u);
    ASSERT_EQ(scripted.Count("SetPixelShaderConstantF"), 1u);
    EXPECT_EQ(scripted.script->Calls("SetPixelShaderConstantF")[0].args, (std::vector<int64_t>{0, 77}));
}

TEST_F(SystemConstantsTest, ObjectWritesStayInsideTheirRegisters) {
    cObjectConstants& staging = GetObjectConstants();
    float(*vs)[4] = staging.Registers(false);
    std::vector<cMatrix4> bones(30);
    for (size_t i = 0; i < bones.size(); ++i)
        bones[i].m[0][0] = static_cast<float>(i + 1);
    // 72 registers hold 24 bones; bones 25 to 30 are not written over the next constant.
    vs[180][0] = -7.0f;
    staging.WriteBones(false, 108, 72, bones.data(), 30);
    EXPECT_EQ(vs[108][0], 1.0f);
    EXPECT_EQ(vs[108 + 69][0], 24.0f);
    EXPECT_EQ(vs[180][0], -7.0f);
    // Whole bones only: an array of four registers takes one bone, not a part of the next.
    vs[123][0] = -8.0f;
    staging.WriteBones(false, 120, 4, bones.data(), 30);
    EXPECT_EQ(vs[120][0], 1.0f);
    EXPECT_EQ(vs[123][0], -8.0f);
    // Near the end of the file: nothing past register 255.
    staging.WriteBones(false, 250, 72, bones.data(), 30);
    EXPECT_EQ(vs[253][0], 2.0f);

    // A matrix the shader uses three columns of gets three registers.
    cMatrix4 world;
    world.m[3][0] = 5.0f;
    vs[100][0] = -1.0f;
    staging.WriteMatrix(false, 97, 3, world);
    EXPECT_EQ(vs[97][3], 5.0f);
    EXPECT_EQ(vs[100][0], -1.0f);

    // Six point lights give a count of 4 and four pairs.
    std::vector<cObjectConstants::sPointLight> lights(6);
    for (size_t i = 0; i < lights.size(); ++i)
        lights[i].point[0] = static_cast<float>(i + 1);
    float(*ps)[4] = staging.Registers(true);
    ps[98][0] = -3.0f;
    staging.WritePointLights(true, 89, 90, 8, lights.data(), 6);
    EXPECT_EQ(ps[89][0], 4.0f);
    EXPECT_EQ(ps[96][0], 4.0f);
    EXPECT_EQ(ps[98][0], -3.0f);
    // Whole pairs only: three data registers hold one light.
    ps[63][0] = -4.0f;
    staging.WritePointLights(true, 60, 61, 3, lights.data(), 6);
    EXPECT_EQ(ps[61][0], 1.0f);
    EXPECT_EQ(ps[63][0], -4.0f);

    scripted.script->Clear();
    staging.Upload(77, 100);
    EXPECT_EQ(scripted.Count("SetVertexShaderConstantF"), 0u);
    ASSERT_EQ(scripted.Count("SetPixelShaderConstantF"), 1u);
    EXPECT_EQ(scripted.script->Calls("SetPixelShaderConstantF")[0].args, (std::vector<int64_t>{77, 23}));
    staging.Upload(256, 0);
    EXPECT_EQ(scripted.script->Calls("SetVertexShaderConstantF")[0].args, (std::vector<int64_t>{77, 179}));
}
