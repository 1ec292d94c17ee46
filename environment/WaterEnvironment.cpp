#include "environment/WaterEnvironment.h"

#include "environment/ocean/OceanSurface.h"
#include "environment/ocean/UnderwaterBeams.h"
#include "environment/ocean/WaterParticles.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "render/EnvironmentSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

void CopyColour(float (&to)[4], const cColour4& from) {
    std::copy(from.begin(), from.end(), std::begin(to));
}

} // namespace

uint32_t PackColour(const float (&rgba)[4]) {
    const auto channel = [](float value) {
        const float scaled = value * 255.0f;
        // Not-a-number reads 0 like a negative value.
        return static_cast<uint32_t>(scaled > 0.0f ? std::min(scaled, 255.0f) : 0.0f);
    };
    return channel(rgba[3]) << 24 | channel(rgba[0]) << 16 | channel(rgba[1]) << 8 | channel(rgba[2]);
}

cWaterEnvironment::cWaterEnvironment(cScene* mainScene, bool simpleOcean, bool forceReadBack) {
    ocean = cOceanSurface::Create(mainScene, simpleOcean, forceReadBack);
    ocean->SetPipelineLink(&pipelineLink);
    // The ocean keeps the wave field alive on its own.
    cWaveField* field = new cWaveField();
    ocean->SetWaveField(field);
    field->Release();
    fog = new cFogSettings();
}

cWaterEnvironment::~cWaterEnvironment() {
    ReleaseRef(fog);
    ReleaseRef(ocean);
    beams.reset();
    particles.reset();
}

void cWaterEnvironment::ApplyEnvironment(const EnvironmentSettings& env) {
    cWaveField* field = ocean->GetWaveField();
    if (field) field->SetAmplitude(env.waveHeight, env.choppyWavesFactor);
    // The key is in half turns.
    ocean->SetWind(env.windDirection * kPi, env.windSpeed);
    ocean->SetHeightScale(env.heightScale);
    ocean->SetFoam(env.useFoam, env.foamFadeRange, env.foamScrollSpeed, env.foamNoiseScrollSpeed, env.foamHeight,
                   env.foamScale, env.foamNoiseScale, env.foamTexture, env.foamNoiseTexture);
    ocean->SetLayer(env.falloff, env.layerScale, env.timeScale);
    const float scales[4] = {env.layerScales[0], env.layerScales[1], env.layerScales[2], 0.0f};
    const float scrolls[4] = {env.layerScrollSpeeds[0], env.layerScrollSpeeds[1], env.layerScrollSpeeds[2], 0.0f};
    ocean->SetNormalMapLayers(scales, scrolls);
    ocean->SetNormalMapTexture(env.normalMapTexture);

    CopyColour(fogColor, env.fogColor);
    for (size_t i = 0; i < 4; ++i)
        CopyColour(dirFogColor[i], env.dirFogColors[i]);
    fogDistDensity = env.linFogDistDensity;
    fogDistStart = env.linFogDistStart;
    fogDistEnd = env.linFogDistEnd;
    fogHeightDensity = env.linFogHeightDensity;
    fogHeightEnd = env.linFogHeightEnd;
    fogUnderwaterHeightEnd = env.linFogUwHeightEnd;
    uwDistMaxDist = env.uwExpDistMaxdist;
    uwDistMinValue = env.uwExpDistMinvalue;
    uwHeightCutDepth = env.uwExpHeightCutdepth;
    uwHeightMaxDepth = env.uwExpHeightMaxdepth;
    uwHeightMaxValue = env.uwExpHeightMaxvalue;
    CopyColour(uwFogColor, env.uwFogColor);

    fog->SetFogColor(fogColor);
    for (int32_t i = 0; i < 4; ++i)
        fog->SetDirFogColor(i, dirFogColor[i]);
    fog->SetDistDensity(fogDistDensity);
    fog->SetDistStart(fogDistStart);
    fog->SetDistEnd(fogDistEnd);
    fog->SetHeightDensity(fogHeightDensity);
    fog->SetHeightEnd(fogHeightEnd);
    fog->SetUnderwaterHeightEnd(fogUnderwaterHeightEnd);
    fog->SetUnderwaterDistMax(uwDistMaxDist);
    fog->SetUnderwaterDistMinValue(uwDistMinValue);
    fog->SetUnderwaterCutDepth(uwHeightCutDepth);
    fog->SetUnderwaterMaxDepth(uwHeightMaxDepth);
    fog->SetUnderwaterMaxValue(uwHeightMaxValue);

    ocean->SetWaveDampening(env.waveDampeningDepth, env.waveDampeningPower, env.waveDampeningScale);
    const float sky[4] = {env.skyReflBaseFact, env.skyReflPowExp, env.skyReflPowDiv, env.skyReflDesatFact};
    ocean->SetSkyReflection(sky);
    ocean->localReflectionTint = env.localReflectionTint;
    ocean->sprayTint = env.sprayTintColor;
    ocean->reflectionTint = env.reflectionTint;
    ocean->refractionTint = env.refractionTint;
    ocean->uwRefractionTint = env.uwRefractionTint;
    ocean->SetUnderwaterGlow(env.uwBaseGlowStrength, env.uwSkyGlowStrength, env.uwSunSpotStrength);
    ocean->SetRefractionTint(env.refractionTintExponent, env.refractionTintPower, env.refractionMaxDepth,
                             env.refractionDepthFadeRange);
    ocean->SetDeepWater(env.deepWaterRefractionExponent, env.deepWaterRefractionTintPower);
    ocean->SetFresnel(env.fresnelExponent, env.fresnelScale, env.fresnelOffset);
    ocean->SetShoreFade(env.shoreFadeDepth, env.shoreFadeRange, env.shoreFadePower);
    ocean->SetUnderwaterFog(fog, uwFogColor);
    ocean->refrSpecularColor = env.refrSpecularColor;
    ocean->SetUnderwaterRefrIndex(env.underWaterRefrIndex);
    ocean->SetReflectionCubeMap(env.oceanReflectionCubeMap);
    const TerrainShaderConstants& terrain = GetTerrainShaderConstants();
    ocean->SetStaticShadowShot(terrain.shadowShotSize, terrain.shadowShotOffsetX, terrain.shadowShotOffsetZ);
    ocean->SetMultipliers(env.reflectionMultiplier, env.finalMultiplier, env.shadowStrength);
    ocean->SetRenderClips(env.reflectRenderClip, env.refractRenderClip);
}

void cWaterEnvironment::CreateWaterParticles(cScene* mainScene, const WaterParticleSettings* settings) {
    particles.reset();
    particles = std::make_unique<cWaterParticles>(mainScene);
    if (settings) particles->settings = *settings;
    particles->Init();
}

void cWaterEnvironment::CreateBeams(cScene* mainScene, const WaterParticleSettings* settings) {
    beams.reset();
    beams = std::make_unique<cUnderwaterBeams>(mainScene, ocean);
    if (settings) beams->settings = *settings;
    beams->Init();
}

void cWaterEnvironment::Update(cCamera* camera, float time, float gameTime) {
    if (!camera) return;
    if (particles) particles->Update(camera, time);
    if (beams) beams->Update(camera, gameTime);
    camera->SetFogOverride(PackColour(uwFogColor));
    if (cFogSettings* cameraFog = camera->GetFogSettings()) {
        cameraFog->SetFogColor(fogColor);
        for (int32_t i = 0; i < 4; ++i)
            cameraFog->SetDirFogColor(i, dirFogColor[i]);
        cameraFog->SetDistDensity(fogDistDensity);
        cameraFog->SetDistStart(fogDistStart);
        cameraFog->SetDistEnd(fogDistEnd);
        cameraFog->SetHeightDensity(fogHeightDensity);
        cameraFog->SetHeightEnd(fogHeightEnd);
        cameraFog->SetUnderwaterHeightEnd(fogUnderwaterHeightEnd);
        cameraFog->SetUnderwaterFogColor(uwFogColor);
        cameraFog->SetUnderwaterDistMax(uwDistMaxDist);
        cameraFog->SetUnderwaterDistMinValue(uwDistMinValue);
        cameraFog->SetUnderwaterCutDepth(uwHeightCutDepth);
        cameraFog->SetUnderwaterMaxDepth(uwHeightMaxDepth);
        cameraFog->SetUnderwaterMaxValue(uwHeightMaxValue);
    }
    ocean->PrepareFrame(camera, time * 0.1f);
}

void cWaterEnvironment::AdvanceWaves(float time) {
    ocean->AdvanceWaves(time * 0.1f);
}

// --- Queries ---

float cWaterEnvironment::GetWaterHeight(float x, float z) const {
    const float wave = ocean->GetWaveHeight(x, z);
    // Without damping regions the factor is 1 and the double product gives the wave back.
    if (!ocean->HasDampRegions()) return wave;
    return static_cast<float>(static_cast<double>(wave) * ocean->GetWaveDamping(x, z));
}

cVector3* cWaterEnvironment::GetWaterNormal(cVector3* out, float x, float z) const {
    const float dx = GetWaterHeight(x + 1.0f, z) - GetWaterHeight(x - 1.0f, z);
    const float dz = GetWaterHeight(x, z + 1.0f) - GetWaterHeight(x, z - 1.0f);
    const cVector3 n{-dx, 1.0f, -dz};
    const float length = n.Length();
    *out = length > 0.0f ? n * (1.0f / length) : cVector3{};
    return out;
}

bool cWaterEnvironment::IntersectSegment(const cVector3& p1, const cVector3& p2, cVector3* out) const {
    const bool firstAbove = p1.y > GetWaterHeight(p1.x, p1.z);
    const bool secondAbove = p2.y > GetWaterHeight(p2.x, p2.z);
    if (firstAbove == secondAbove) return false;
    if (firstAbove)
        FindSurfaceCrossing(out, p1, p2);
    else
        FindSurfaceCrossing(out, p2, p1);
    return true;
}

cVector3* cWaterEnvironment::FindSurfaceCrossing(cVector3* out, cVector3 a, cVector3 b) const {
    const auto mid = [](const cVector3& p, const cVector3& q) {
        return cVector3{(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, (p.z + q.z) * 0.5f};
    };
    cVector3 m = mid(a, b);
    float length = (b - a).Length();
    // Halving a length that is not finite never ends.
    if (std::fabs(b.y - a.y) <= 0.01f || length <= 1.0f || !std::isfinite(length)) {
        *out = m;
        return out;
    }
    bool lastAbove = false;
    while (length > 1.0f) {
        const float h = ocean->GetWaveHeight(m.x, m.z) * ocean->GetWaveDamping(m.x, m.z);
        lastAbove = h < m.y;
        if (lastAbove)
            a = m;
        else
            b = m;
        m = mid(a, b);
        length *= 0.5f;
    }
    *out = lastAbove ? b : m;
    return out;
}

// --- Shallow-water patches and reflections ---

int32_t cWaterEnvironment::CreateShallowWaterPatch(const cString& texture, float centreX, float centreZ, float sizeX,
                                                   float sizeZ) {
    // Handles count up from 1 and skip 0 (no patch) when they wrap.
    lastHandle = lastHandle == INT32_MAX ? 1 : lastHandle + 1;
    patches.push_back({lastHandle, texture, centreX, centreZ, sizeX, sizeZ});
    return lastHandle;
}

void cWaterEnvironment::ReleaseShallowWaterPatch(int32_t handle) {
    std::erase_if(patches, [handle](const ShallowWaterPatch& patch) { return patch.handle == handle; });
}

bool cWaterEnvironment::SetShallowWaterTexture(int32_t handle, const cString& texture) {
    for (ShallowWaterPatch& patch : patches)
        if (patch.handle == handle) {
            patch.texture = texture;
            return true;
        }
    return false;
}

const cWaterEnvironment::ShallowWaterPatch* cWaterEnvironment::FindShallowWaterPatch(int32_t handle) const {
    for (const ShallowWaterPatch& patch : patches)
        if (patch.handle == handle) return &patch;
    return nullptr;
}

void cWaterEnvironment::AddReflectedNode(c3dNode* node) {
    if (node && std::find(reflectedNodes.begin(), reflectedNodes.end(), node) == reflectedNodes.end())
        reflectedNodes.push_back(node);
}

void cWaterEnvironment::RemoveReflectedNode(c3dNode* node) {
    std::erase(reflectedNodes, node);
}
