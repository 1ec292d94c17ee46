#include "render/shaders/SystemConstants.h"

#include "core/Clock.h"
#include "core/String.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/ShaderDataSourceLibrary.h"
#include "render/resources/Texture2D.h"
#include "render/shadow/ShadowBufferPass.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Scene.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct sRow {
    const char* name;
    uint32_t id;
    uint32_t rows;
    uint32_t columns;
    uint32_t count;
};

// Declaration order; the first 38 rows fill c0 to c76.
constexpr sRow kRows[] = {
    {"cScreenToTextureMat", 7, 4, 4, 1},
    {"cCloudShadowMat", 8, 1, 4, 2},
    {"cWorldSpaceEyePos", 9, 1, 3, 1},
    {"cViewMat", 2, 4, 4, 1},
    {"cInvViewMat", 3, 4, 4, 1},
    {"cViewProjMat", 5, 4, 4, 1},
    {"cInvViewProjMat", 4, 4, 4, 1},
    {"cProjMat", 6, 4, 4, 1},
    {"cSysParam0", 48, 1, 4, 1},
    {"cSysParam1", 49, 1, 4, 1},
    {"cSysParam2", 50, 1, 4, 1},
    {"cSysParam3", 51, 1, 4, 1},
    {"cWorldSpaceCamXaxis", 52, 1, 3, 1},
    {"cWorldSpaceCamYaxis", 53, 1, 3, 1},
    {"cTime", 38, 1, 4, 1},
    {"cElapsedTime", 39, 1, 4, 1},
    {"cFogParams", 20, 1, 3, 1},
    {"cFogHeightParams", 21, 1, 3, 1},
    {"cFogColor", 18, 1, 4, 1},
    {"cFogDirColor4", 19, 1, 4, 4},
    {"cSpecularPower", 14, 1, 1, 1},
    {"cAmbientColor", 15, 1, 4, 1},
    {"cDirLightDiffuseColor", 12, 1, 4, 1},
    {"cDirLightSpecularColor", 13, 1, 4, 1},
    {"cAmbientCube", 16, 1, 4, 6},
    {"cDirLightWorldSpaceDir", 10, 1, 3, 1},
    {"cShadowMapMat0", 26, 4, 4, 1},
    {"cShadowMapMat1", 27, 4, 4, 1},
    {"cShadowMapMat2", 28, 4, 4, 1},
    {"cShadowMapMat3", 29, 4, 4, 1},
    {"cShadowLightDir", 30, 1, 3, 1},
    {"cShadowLimits", 31, 1, 4, 1},
    {"cShadowDepthScale", 32, 1, 4, 1},
    {"cFogUWParams", 33, 1, 2, 1},
    {"cFogUWHeightParams", 34, 1, 3, 1},
    {"cFogUWColor", 35, 1, 4, 1},
    {"cIsOverWave", 36, 1, 2, 1},
    {"cShadowMapSizeData", 37, 1, 4, 1},
    {"cCausticsScale", 22, 1, 2, 1},
    {"cCausticsColor", 23, 1, 4, 1},
    {"cWorldMat", 0, 4, 4, 1},
    {"cInvWorldMat", 1, 4, 4, 1},
    {"cVtxElemScale", 24, 1, 4, 8},
    {"cVtxElemOffset", 25, 1, 4, 8},
    {"cBoneMatrices", 40, 3, 4, 24},
    {"cPrevBoneMatrices", 41, 3, 4, 24},
    {"cSkinMatrices", 42, 3, 4, 24},
    {"cVisibility", 43, 1, 1, 1},
    {"cLODValue", 44, 1, 1, 1},
    {"cPointLightCount", 45, 1, 1, 1},
    {"cPointLightsData", 46, 2, 4, 4},
    {"cMatDiffColor", 47, 1, 4, 1},
};

bool EqualNoCase(std::string_view a, const cString& b) {
    if (a.size() != static_cast<size_t>(b.Length())) return false;
    const char* text = b.CStr();
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = text[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

void Put(float (&reg)[4], float x, float y, float z, float w) {
    reg[0] = x;
    reg[1] = y;
    reg[2] = z;
    reg[3] = w;
}

void Put(float (&reg)[4], const float (&rgba)[4]) {
    std::memcpy(reg, rgba, sizeof reg);
}

void Put(float (&reg)[4], const cVector3& v) {
    Put(reg, v.x, v.y, v.z, 0.0f);
}

} // namespace

cSystemConstants::cSystemConstants() {
    list.reserve(std::size(kRows));
    std::fill(std::begin(fixedRegister), std::end(fixedRegister), cShaderConstantDesc::kNoRegister);
    uint32_t reg = 0;
    for (const sRow& row : kRows) {
        list.emplace_back(cShaderConstantDesc::kNoRegister, row.rows * row.columns, row.rows, row.columns, row.count,
                          cString(row.name), row.id);
        if (reg < kFixedRegisters) fixedRegister[row.id] = reg;
        reg += row.rows * row.count;
    }
}

cSystemConstants::~cSystemConstants() = default;

const cShaderConstantDesc* cSystemConstants::Find(std::string_view name) const {
    for (const cShaderConstantDesc& constant : list)
        if (EqualNoCase(name, constant.GetName())) return &constant;
    return nullptr;
}

uint32_t cSystemConstants::FixedRegister(uint32_t id) const {
    return id < kIdCount ? fixedRegister[id] : cShaderConstantDesc::kNoRegister;
}

std::string cSystemConstants::Declaration(const cShaderConstantDesc& constant, uint32_t reg) {
    const std::string suffixText =
        reg < kFixedRegisters ? std::string(" : register(c") + cString::FromUnsigned(reg).CStr() + ")" : std::string();
    const char* suffix = suffixText.c_str();
    const char* name = constant.GetName().CStr();
    const int rows = static_cast<int>(constant.GetRows());
    const int columns = static_cast<int>(constant.GetColumns());
    const int count = static_cast<int>(constant.GetCount());
    char line[256];
    if (rows <= 1) {
        if (count <= 1) {
            if (columns <= 1)
                std::snprintf(line, sizeof line, "float %s%s;", name, suffix);
            else
                std::snprintf(line, sizeof line, "float%i %s%s;", columns, name, suffix);
        } else if (columns <= 1) {
            std::snprintf(line, sizeof line, "float %s[%i]%s;", name, count, suffix);
        } else {
            std::snprintf(line, sizeof line, "float%i %s[%i]%s;", columns, name, count, suffix);
        }
    } else if (count <= 1) {
        std::snprintf(line, sizeof line, "float%ix%i %s%s;", columns, rows, name, suffix);
    } else {
        std::snprintf(line, sizeof line, "float%ix%i %s[%i]%s;", columns, rows, name, count, suffix);
    }
    return line;
}

void cSystemConstants::AppendDeclarations(std::string& text) const {
    uint32_t reg = 0;
    for (const cShaderConstantDesc& constant : list) {
        text += Declaration(constant, reg);
        text += '\n';
        reg += constant.GetRows() * constant.GetCount();
    }
}

void cSystemConstants::SetSystemParam(int32_t index, float x, float y, float z, float w) {
    if (index < 0 || index > 3) return;
    Put(systemParams[index], x, y, z, w);
}

void cSystemConstants::WriteTransposed(const cMatrix4& matrix, float (*registers)[4], uint32_t columns) {
    for (uint32_t k = 0; k < columns && k < 4; ++k)
        for (uint32_t r = 0; r < 4; ++r)
            registers[k][r] = matrix.m[r][k];
}

void cSystemConstants::BuildFrameConstants(const cScene* scene, cCamera& camera, tBlock& block) const {
    std::memset(block, 0, sizeof block);
    auto at = [&](uint32_t id) -> float(*)[4] { return &block[fixedRegister[id]]; };
    auto matrix = [&](uint32_t id, const cMatrix4& value) { WriteTransposed(value, at(id), 4); };

    const cMatrix4 world = camera.GetWorldMatrix();
    matrix(kViewMat, camera.GetViewMatrix());
    matrix(kInvViewMat, world);
    matrix(kViewProjMat, camera.GetViewProjMatrix());
    matrix(kInvViewProjMat, camera.GetInvViewProjMatrix());
    matrix(kProjMat, camera.GetProjectionMatrix());
    Put(*at(kWorldSpaceEyePos), world.Translation());
    Put(*at(kWorldSpaceCamXaxis), world.Axis(0));
    Put(*at(kWorldSpaceCamYaxis), world.Axis(1));
    for (int32_t i = 0; i < 4; ++i)
        Put(at(kSysParam0)[i], systemParams[i]);

    float time = 0.0f, elapsed = 0.0f;
    if (const cClock* clock = cClock::Instance()) {
        time = clock->GetCurrent().ToSeconds();
        elapsed = clock->GetElapsed().ToSeconds();
    }
    const cShaderDataSourceLibrary* library = cShaderDataSourceLibrary::Instance();
    Put(*at(kTime), time, library ? library->Time() : 0.0f, 0.0f, 0.0f);
    const float fov = camera.GetFov();
    // y switches the anti-banding curve of the generated shaders' normal modes; z scales the
    // particles' light.
    float antiBanding = 0.0f, particleLuminance = 0.0f;
    if (const cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) {
        antiBanding = pipeline->GetShaderAntiBanding() ? 1.0f : 0.0f;
        particleLuminance = pipeline->GetHDRSettings().particleLuminanceMul;
    }
    Put(*at(kElapsedTime), elapsed, antiBanding, particleLuminance, fov != 0.0f ? 1.0f / fov : 0.0f);

    if (const cFogSettings* fog = camera.GetFogSettings()) {
        Put(*at(kFogParams), fog->GetDistStart(), fog->GetDistEnd(), fog->GetDistDensity(), 0.0f);
        Put(*at(kFogHeightParams), fog->GetHeightEnd(), fog->GetHeightDensity(), fog->GetUnderwaterHeightEnd(), 0.0f);
        Put(*at(kFogColor), fog->GetFogColor());
        for (int32_t i = 0; i < 4; ++i)
            Put(at(kFogDirColor4)[i], fog->GetDirFogColor(i));
        Put(*at(kFogUWParams), fog->GetUnderwaterDistMax(), fog->GetUnderwaterDistMinValue(), 0.0f, 0.0f);
        Put(*at(kFogUWHeightParams), fog->GetUnderwaterCutDepth(), fog->GetUnderwaterMaxDepth(),
            fog->GetUnderwaterMaxValue(), 0.0f);
        Put(*at(kFogUWColor), fog->GetUnderwaterFogColor());
    }

    const cLightSet* lights = scene ? scene->GetLightSet() : nullptr;
    if (lights) {
        const bool underwater = camera.GetPassIndex() == 3;
        Put(*at(kSpecularPower), 128.0f, 0.0f, 0.0f, 0.0f);
        if (const cAmbientLight* ambient = lights->GetAmbientLight()) {
            Put(*at(kAmbientColor), underwater ? ambient->GetUnderwaterAmbientColor() : ambient->GetAmbientColor());
            for (int32_t face = 0; face < 6; ++face)
                Put(at(kAmbientCube)[face], ambient->GetAmbientCubeColor(face));
        }
        if (const auto* sun = dynamic_cast<const cDirectionalLight*>(lights->FirstLight())) {
            FillLightRegisters(sun, underwater, *at(kDirLightDiffuseColor), *at(kDirLightSpecularColor),
                               *at(kDirLightWorldSpaceDir));
            if (const cShadowBufferPass* shadow = sun->GetShadowPass()) {
                for (int32_t split = 0; split < cShadowBufferPass::kSplits; ++split)
                    matrix(kShadowMapMat0 + static_cast<uint32_t>(split), shadow->GetTexMatrix(split));
                Put(*at(kShadowLightDir), shadow->GetLightDir());
                const float* limits = shadow->GetSplitFars();
                Put(*at(kShadowLimits), limits[0], limits[1], limits[2], limits[3]);
                // The size of the texture receivers sample: the depth target's, or the white stand-in's.
                const auto* texture = dynamic_cast<const cTexture2D*>(shadow->GetShadowTexture());
                const float width = texture ? static_cast<float>(texture->GetWidth()) : 0.0f;
                const float height = texture ? static_cast<float>(texture->GetHeight()) : 0.0f;
                Put(*at(kShadowMapSizeData), width, height, width > 0.0f ? 1.0f / width : 0.0f,
                    height > 0.0f ? 1.0f / height : 0.0f);
            }
        }
    }
    if (const float* depthScale = camera.GetShaderVector())
        Put(*at(kShadowDepthScale), depthScale[0], depthScale[1], depthScale[2], depthScale[3]);
    Put(*at(kIsOverWave), camera.IsAboveWater() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
}

void cSystemConstants::FillLightRegisters(const cDirectionalLight* light, bool underwater, float (&diffuse)[4],
                                          float (&specular)[4], float (&direction)[4]) {
    if (!light) {
        Put(diffuse, 0.0f, 0.0f, 0.0f, 0.0f);
        Put(specular, 0.0f, 0.0f, 0.0f, 0.0f);
        Put(direction, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    Put(diffuse, underwater ? light->GetUnderwaterDiffuseColor() : light->GetDiffuseColor());
    Put(specular, light->GetSpecularColor());
    Put(direction, light->GetDirection());
}

void cSystemConstants::LoadDirectionalLight(const cDirectionalLight* light, bool underwater) {
    if (light == loadedLight && underwater == loadedUnderwater) return;
    loadedLight = light;
    loadedUnderwater = underwater;
    float registers[3][4];
    FillLightRegisters(light, underwater, registers[0], registers[1], registers[2]);
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    const uint32_t ids[3] = {kDirLightDiffuseColor, kDirLightSpecularColor, kDirLightWorldSpaceDir};
    for (int32_t i = 0; i < 3; ++i) {
        renderer->SetVertexShaderConstants(fixedRegister[ids[i]], registers[i], 1);
        renderer->SetPixelShaderConstants(fixedRegister[ids[i]], registers[i], 1);
    }
}

void cSystemConstants::SetFrameConstants(const cScene* scene, cCamera& camera) {
    float block[kFixedRegisters][4];
    BuildFrameConstants(scene, camera, block);
    // The light the block was filled from (the same choice as the fill's).
    const cLightSet* lights = scene ? scene->GetLightSet() : nullptr;
    frameLight = lights ? dynamic_cast<const cDirectionalLight*>(lights->FirstLight()) : nullptr;
    frameUnderwater = camera.GetPassIndex() == 3;
    loadedLight = frameLight;
    loadedUnderwater = frameUnderwater;
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    renderer->SetVertexShaderConstants(0, &block[0][0], kFixedRegisters);
    renderer->SetPixelShaderConstants(0, &block[0][0], kFixedRegisters);
}

uint32_t cObjectConstants::Room(uint32_t reg, uint32_t count) {
    if (reg >= cSystemConstants::kRegisterFileSize) return 0;
    return std::min(count, cSystemConstants::kRegisterFileSize - reg);
}

void cObjectConstants::WriteMatrix(bool pixel, uint32_t reg, uint32_t count, const cMatrix4& matrix) {
    cSystemConstants::WriteTransposed(matrix, Registers(pixel) + std::min(reg, cSystemConstants::kRegisterFileSize),
                                      std::min(Room(reg, count), 4u));
}

void cObjectConstants::WriteVector(bool pixel, uint32_t reg, uint32_t count, float x, float y, float z, float w) {
    if (Room(reg, count) > 0) Put(Registers(pixel)[reg], x, y, z, w);
}

void cObjectConstants::WriteBones(bool pixel, uint32_t reg, uint32_t count, const cMatrix4* matrices,
                                  uint32_t matrixCount) {
    const uint32_t room = Room(reg, count);
    float(*out)[4] = Registers(pixel);
    // Rather a model drawn with too few bones than registers written past the shader's array.
    for (uint32_t bone = 0; bone < matrixCount && 3 * bone + 3 <= room; ++bone) {
        float columns[4][4];
        cSystemConstants::WriteTransposed(matrices[bone], columns, 3);
        std::memcpy(out[reg + 3 * bone], columns, 3 * sizeof columns[0]);
    }
}

void cObjectConstants::WritePointLights(bool pixel, uint32_t countReg, uint32_t dataReg, uint32_t dataCount,
                                        const sPointLight* lights, uint32_t lightCount) {
    const uint32_t used = std::min(lightCount, kMaxPointLights);
    WriteVector(pixel, countReg, 1, static_cast<float>(used), 0.0f, 0.0f, 0.0f);
    const uint32_t room = Room(dataReg, dataCount);
    float(*out)[4] = Registers(pixel);
    for (uint32_t i = 0; i < used && 2 * i + 2 <= room; ++i) {
        Put(out[dataReg + 2 * i], lights[i].point);
        Put(out[dataReg + 2 * i + 1], lights[i].color);
    }
}

void cObjectConstants::Upload(uint32_t vertexEnd, uint32_t pixelEnd) const {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    constexpr uint32_t first = cSystemConstants::kFixedRegisters;
    vertexEnd = std::min(vertexEnd, cSystemConstants::kRegisterFileSize);
    pixelEnd = std::min(pixelEnd, cSystemConstants::kRegisterFileSize);
    if (vertexEnd > first) renderer->SetVertexShaderConstants(first, &vertexRegisters[first][0], vertexEnd - first);
    if (pixelEnd > first) renderer->SetPixelShaderConstants(first, &pixelRegisters[first][0], pixelEnd - first);
}

cObjectConstants& GetObjectConstants() {
    static cObjectConstants constants;
    return constants;
}
