#include "environment/ocean/OceanSurface.h"

#include "core/math/Scalar.h"
#include "environment/ocean/OceanMapGenerator.h"
#include "render/Material.h"
#include "render/RenderTargetSet.h"
#include "render/Renderer.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/VertexDeclaration.h"
#include "render/Viewport.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/SystemConstants.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"

#include <algorithm>
#include <cmath>

namespace {

// One of the four global shader parameters "cSysParam0" to "cSysParam3".
void PublishSystemParam(int32_t index, const std::array<float, 4>& values) {
    if (cSystemConstants* constants = cSystemConstants::Instance())
        constants->SetSystemParam(index, values[0], values[1], values[2], values[3]);
}

} // namespace

const cMatrix4 cOceanSurface::kClipFromMap = [] {
    cMatrix4 m;
    m.m[0][0] = 2.0f;
    m.m[1][1] = -2.0f;
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    return m;
}();

cOceanSurface* cOceanSurface::Create(cScene* mainScene, bool simple, bool forceReadBack) {
    return new cOceanSurface(mainScene, simple, forceReadBack);
}

cOceanSurface::cOceanSurface(cScene* scene, bool simple, bool forceReadBack) : simpleOcean(simple) {
    pipeline = &ownPipeline;
    for (int32_t i = 0; i < kWaveLevels; ++i) {
        const size_t side = static_cast<size_t>(cWaveField::kSize >> i);
        waveLevels[static_cast<size_t>(i)].assign(side * side, sWaveTexel{});
    }
    gridColumns = 32;
    gridRows = simpleOcean ? 32 : 64;
    cRenderer* renderer = cRenderer::Instance();
    graphics = scene && renderer && renderer->HasDevice();
    if (!graphics) return;
    vertexTextures = !forceReadBack && renderer->IsVertexTextureFormat(D3DFMT_A16B16G16R16F);
    SetupScene(scene);
    CreateRenderTargets(D3DFMT_A16B16G16R16F, GetReflectionSize());
    CreateSurfaceMaterials();
}

cOceanSurface::~cOceanSurface() {
    // The materials keep a plain pointer back to the surface.
    if (surfaceMaterial) surfaceMaterial->SetOwner(nullptr, false);
    if (underwaterMaterial) underwaterMaterial->SetOwner(nullptr, false);
    for (auto& [root, node] : dampSources) {
        node->Detach();
        node->Release();
    }
    dampSources.clear();
    // Each node's tree reference goes once, unless its scene already let it go.
    for (c3dNode* node : {static_cast<c3dNode*>(surfaceObject.Get()), static_cast<c3dNode*>(shadowReceiver.Get()),
                          static_cast<c3dNode*>(foamObject.Get()), static_cast<c3dNode*>(splashesObject.Get())})
        if (node && !node->IsReleased()) node->Detach();
    if (waveField) waveField->SetOwner(nullptr);
}

// --- Settings ---

void cOceanSurface::SetLayer(float falloffValue, float scale, float time) {
    falloff = falloffValue;
    layerScale = scale;
    invLayerScale = 1.0f / scale;
    timeScale = time;
}

void cOceanSurface::SetWind(float angle, float speed) {
    if (waveField) waveField->SetWind(angle, speed);
    windAngle = angle;
    windCos = std::cos(angle);
    windSin = std::sin(angle);
}

void cOceanSurface::SetNormalMapLayers(const float (&scales)[4], const float (&scrollSpeeds)[4]) {
    for (size_t i = 0; i < 3; ++i)
        normalMapInvScale[i] = 1.0f / scales[i];
    normalMapInvScale[3] = scales[3];
    for (size_t i = 0; i < 4; ++i)
        normalMapScroll[i] = scrollSpeeds[i];
}

void cOceanSurface::SetNormalMapTexture(const cString& name) {
    cRenderer* renderer = cRenderer::Instance();
    // No name leaves the slot empty rather than showing the renderer's missing-texture image.
    if (!renderer || !surfaceMaterial || name.Length() == 0) return;
    cRefPtr<cTexture> texture;
    texture.Attach(renderer->GetTexture(name));
    surfaceMaterial->SetTexture(5, texture.Get());
    underwaterMaterial->SetTexture(5, texture.Get());
}

void cOceanSurface::SetReflectionCubeMap(const cString& name) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !surfaceMaterial) return;
    cRefPtr<cTexture> texture;
    texture.Attach(renderer->GetTexture(name));
    surfaceMaterial->SetTexture(2, texture.Get());
    underwaterMaterial->SetTexture(2, texture.Get());
}

void cOceanSurface::SetFoam(bool use, float fadeRange, float scrollSpeed, float noiseScrollSpeed, float height,
                            float scale, float noiseScale, const cString& texture, const cString& noiseTexture) {
    useFoam = use;
    foamFadeRange = fadeRange;
    foamScrollSpeed = scrollSpeed;
    foamNoiseScrollSpeed = noiseScrollSpeed;
    foamHeight = height;
    foamScale = scale;
    foamNoiseScale = noiseScale;
    foamTexture = texture;
    foamNoiseTexture = noiseTexture;
    if (!foamObject) return;
    foamObject->SetScene(useFoam ? floatingScene.Get() : nullptr);
    cRenderer* renderer = cRenderer::Instance();
    cMesh* mesh = foamObject->GetMesh();
    cMeshSubset* subset = mesh ? mesh->GetSubset(0) : nullptr;
    if (!renderer || !subset || !subset->GetMaterial()) return;
    cRefPtr<cTexture> first, second;
    first.Attach(renderer->GetTexture(foamTexture));
    second.Attach(renderer->GetTexture(foamNoiseTexture));
    subset->GetMaterial()->SetTexture(0, first.Get());
    subset->GetMaterial()->SetTexture(1, second.Get());
}

void cOceanSurface::SetRefractionTint(float exponent, float power, float maxDepth, float fadeRange) {
    refractionTintParams = {exponent / 1000.0f, power, maxDepth, fadeRange};
    PublishSystemParam(0, refractionTintParams);
}

void cOceanSurface::SetDeepWater(float exponent, float power) {
    deepWaterParams = {exponent / 1000.0f, power, 0.0f, 1.0f};
    PublishSystemParam(1, deepWaterParams);
}

void cOceanSurface::SetShoreFade(float depth, float range, float power) {
    shoreFade = {depth, range, power, 1.0f};
    PublishSystemParam(2, shoreFade);
}

void cOceanSurface::SetWaveDampening(float depth, float power, float scale) {
    waveDampening = {depth, power, scale, 1.0f};
    invWaveDampeningDepth = 1.0f / depth;
    PublishSystemParam(3, waveDampening);
}

void cOceanSurface::SetUnderwaterFog(cFogSettings* fog, const float (&colour)[4]) {
    underwaterFog.Assign(fog);
    std::copy(std::begin(colour), std::end(colour), uwFogColor.begin());
}

void cOceanSurface::SetSkyReflection(const float (&values)[4]) {
    std::copy(std::begin(values), std::end(values), skyReflection.begin());
}

void cOceanSurface::SetUnderwaterGlow(float base, float sky, float sunSpot) {
    underwaterGlow = {base, sky, sunSpot, underwaterGlow[3]};
}

void cOceanSurface::SetFresnel(float exponent, float scale, float offset) {
    fresnel = {exponent, scale, offset, 1.0f};
}

void cOceanSurface::SetStaticShadowShot(float size, float offsetX, float offsetZ) {
    staticShadowShot = {size, offsetX, offsetZ, 1.0f};
}

void cOceanSurface::SetMultipliers(float reflection, float finalValue, float shadowStrength) {
    multipliers[0] = reflection;
    multipliers[1] = finalValue;
    multipliers[3] = shadowStrength;
}

void cOceanSurface::SetWaveField(cWaveField* field) {
    if (waveField) waveField->SetOwner(nullptr);
    waveField.Assign(field);
    if (field) field->SetOwner(this);
}

// --- Water height ---

float cOceanSurface::DampingInRegions(float x, float z) const {
    float factor = 1.0f;
    for (const cWaveDampRegion& region : dampRegions)
        if (region.Sample(x, z, factor)) return factor;
    return 1.0f;
}

std::pair<float, float> cOceanSurface::GetWaveSlope(float x, float z) const {
    if (!waveField || !std::isfinite(x) || !std::isfinite(z)) return {0.0f, 0.0f};
    const float sx = x * invLayerScale;
    const float sz = z * invLayerScale;
    const float u = sx - std::floor(sx);
    const float v = sz - std::floor(sz);
    return {waveField->SampleSlopeX(u, v), waveField->SampleSlopeZ(u, v)};
}

// --- Wave levels ---

void cOceanSurface::BuildWaveLevels() {
    if (!waveField || wavesOnly) return;
    const auto& heights = waveField->Heights();
    const auto& displacement = waveField->Displacement();
    constexpr int32_t n = cWaveField::kSize;
    std::vector<sWaveTexel>& level0 = waveLevels[0];
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c) {
            const size_t e = static_cast<size_t>((r % n) * n + (c % n));
            float* values = level0[static_cast<size_t>(r * n + c)].values;
            values[0] = displacement[e].real();
            values[1] = -heights[e].real();
            values[2] = displacement[e].imag();
        }
    for (int32_t i = 1; i < kWaveLevels; ++i) {
        const int32_t side = n >> i;
        const int32_t parentSide = side * 2;
        const std::vector<sWaveTexel>& parent = waveLevels[static_cast<size_t>(i - 1)];
        std::vector<sWaveTexel>& level = waveLevels[static_cast<size_t>(i)];
        for (int32_t r = 0; r < side; ++r)
            for (int32_t c = 0; c < side; ++c) {
                float* values = level[static_cast<size_t>(r * side + c)].values;
                for (int32_t k = 0; k < 3; ++k) {
                    const auto at = [&](int32_t cc, int32_t rr) {
                        return parent[static_cast<size_t>(rr * parentSide + cc)].values[k];
                    };
                    values[k] =
                        (at(2 * c, 2 * r) + at(2 * c + 1, 2 * r) + at(2 * c, 2 * r + 1) + at(2 * c + 1, 2 * r + 1)) *
                        0.25f;
                }
            }
    }
    UploadWaveTextures();
}

// --- Splashes ---

cSplash* cOceanSurface::AddSplash(const cVector3& position, float size, float param1, float param2) {
    splashes.push_back(std::make_unique<cSplash>(position, size, param1, param2, oceanClock));
    return splashes.back().get();
}

void cOceanSurface::RemoveSplash(cSplash* splash) {
    std::erase_if(splashes, [splash](const std::unique_ptr<cSplash>& owned) { return owned.get() == splash; });
}

void cOceanSurface::WriteSplashVertices(float* out) const {
    // An equilateral triangle around the circle of radius r.
    const float cos60 = std::cos(60.0f * 3.14159265f / 180.0f);
    for (const std::unique_ptr<cSplash>& splash : splashes) {
        const float r = splash->size;
        const float outer = r / cos60;
        const float half = std::sqrt(outer * outer - r * r);
        const cVector3& p = splash->position;
        const float corners[3][3] = {{p.x, p.y, p.z + outer}, {p.x + half, p.y, p.z - r}, {p.x - half, p.y, p.z - r}};
        for (const auto& corner : corners) {
            const float values[10] = {corner[0],
                                      corner[1],
                                      corner[2],
                                      p.x,
                                      p.y,
                                      p.z,
                                      r,
                                      splash->birthTime,
                                      splash->param1 * splash->phaseRef / splash->phase,
                                      splash->param2};
            out = std::copy(std::begin(values), std::end(values), out);
        }
    }
}

// --- Texture projections ---

void cOceanSurface::UpdateTextureProjections() {
    const auto [reflectionWidth, reflectionHeight] = GetReflectionSize();
    const auto bias = [](float offsetX, float offsetY) {
        cMatrix4 b;
        b.m[0][0] = 0.5f;
        b.m[1][1] = -0.5f;
        b.m[3][0] = 0.5f + offsetX;
        b.m[3][1] = 0.5f + offsetY;
        return b;
    };
    if (reflectionCamera) {
        const float offset = 0.5f / static_cast<float>(reflectionWidth);
        reflectionCamera->GetViewProjMatrix().Multiply(bias(offset, offset), reflectionTexMatrix);
    }
    if (refractionCamera) {
        cRenderer* renderer = cRenderer::Instance();
        const auto [width, height] = renderer ? renderer->GetBackBufferSize() : std::pair<uint32_t, uint32_t>{1, 1};
        refractionCamera->GetViewProjMatrix().Multiply(
            bias(0.5f / static_cast<float>(std::max(width, 1u)), 0.5f / static_cast<float>(std::max(height, 1u))),
            refractionTexMatrix);
    }
    foamData = {1.0f / foamScale, foamHeight, 1.0f / foamNoiseScale, 1.0f};
    foamData1 = {foamScrollSpeed, foamNoiseScrollSpeed, windAngle, 1.0f / foamFadeRange};
    lerpFactor = {lerpFactor[0], lerpFactor[0], lerpFactor[0], 1.0f};
    // The sky's lightning intensity reaches multipliers[2] through SetLightningIntensity.
}
