#include "environment/ocean/OceanMapGenerator.h"

#include "core/math/Matrix4.h"
#include "environment/ocean/OceanSurface.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderBatchManager.h"
#include "render/RenderTargetSet.h"
#include "render/Renderer.h"
#include "render/ResourceFlags.h"
#include "render/Surface.h"
#include "render/Viewport.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kManaged = 1;
constexpr uint32_t kSystemMemory = 2;
constexpr float kPiHalf = 1.5707964f;
// What the map cameras clear before they draw (1 colour, 2 depth, 4 stencil): the height and
// height-scale quads cover their targets and clear nothing, the normal pass clears its target and
// the shared depth-stencil surface, the wave-damp view its colour alone (its set has no depth), to
// opaque white: undamped wherever no damp mesh draws.
constexpr int32_t kHeightPassIndex = 0;
constexpr uint32_t kClearNothing = 0;
constexpr uint32_t kNormalClear = 7;
constexpr uint32_t kWaveDampClear = 1;
constexpr uint32_t kWaveDampClearColour = 0xFFFFFFFFu;

cRenderBatchManager* Batches() {
    return GetRenderBatchManager();
}

// The first level of the texture (counted), or none.
cRefPtr<cSurface> LevelSurface(cD3DTexture2D* texture) {
    cRefPtr<cSurface> level;
    if (texture) level.Attach(texture->GetSurfaceLevel(0));
    return level;
}

} // namespace

cOceanMapGenerator::sSizes cOceanMapGenerator::SizesFor(int32_t c, int32_t r) {
    sSizes out;
    out.mapWidth = 2 * c;
    out.mapHeight = 2 * r;
    out.scaleWidth = c;
    out.scaleHeight = r;
    out.invMapSize[0] = 1.0f / static_cast<float>(2 * c);
    out.invMapSize[1] = 1.0f / static_cast<float>(2 * r);
    return out;
}

cOceanMapGenerator* cOceanMapGenerator::Create(cOceanSurface* owner, int32_t c, int32_t r) {
    return new cOceanMapGenerator(owner, c, r);
}

cOceanMapGenerator::cOceanMapGenerator(cOceanSurface* owner, int32_t c, int32_t r)
    : surface(owner), sizes(SizesFor(c, r)), columns(c), rows(r) {
    CreateTargets();
    BuildPass(height, "oceanheightmapscene", "OceanHeigtmapGen", "OceanHeightmapgen", "oceanheightmapgen.mvfm",
              "oceanheightmapgen.mshd");
    BuildPass(normal, "oceannormalgenscene", "OceanNormalgenCamera", "OceanNormalGen", "oceannormalmapgen.mvfm",
              "oceannormalgen.mshd");
    BuildPass(heightScale, "oceanHeightScalescene", "OceanHeightScaleCam", "OceanHeightScale", "oceanheightmapgen.mvfm",
              "oceanheightscale.mshd");
    height.camera->SetPassIndex(kHeightPassIndex);
    height.camera->SetClearFlags(kClearNothing);
    heightScale.camera->SetClearFlags(kClearNothing);
    normal.camera->SetClearFlags(kNormalClear);
    waveDamp.scene.Attach(new cScene(cString("wave_damp_scene")));
    waveDamp.camera.Attach(new cCamera(cString("wave_damp_camera")));
    waveDamp.viewport.Attach(new cViewport());
    waveDamp.viewport->SetSize({kWaveDampSize, kWaveDampSize});
    waveDamp.camera->SetViewport(waveDamp.viewport.Get());
    waveDamp.camera->SetClearFlags(kWaveDampClear);
    waveDamp.camera->SetClearColor(kWaveDampClearColour);
    waveDamp.targets.Attach(new cRenderTargetSet());

    if (height.material) {
        constexpr const char* kCorners[4] = {"cCorner0", "cCorner1", "cCorner2", "cCorner3"};
        for (size_t i = 0; i < 4; ++i)
            height.material->SetConstantVec4(kCorners[i], corners[i].data());
        height.material->SetConstantFloat("cLayerScale", &layerScale);
        height.material->SetConstantVec3("cWaveScale", waveScale.data());
        height.material->SetConstantVec3("cEyePos", eyePosition.data());
    }
    if (normal.material) {
        constexpr const char* kCorners[4] = {"cCorner0", "cCorner1", "cCorner2", "cCorner3"};
        for (size_t i = 0; i < 4; ++i)
            normal.material->SetConstantVec4(kCorners[i], &surface->GetProjectedGrid().gridCorners[i].x);
        normal.material->SetConstantVec2("cInvMapSize", invMapSize.data());
    }
    Resize(c, r);
}

cOceanMapGenerator::~cOceanMapGenerator() = default;

void cOceanMapGenerator::CreateTargets() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    waveDampMap.Attach(
        renderer->CreateTexture(kWaveDampSize, kWaveDampSize, 1, D3DFMT_A8R8G8B8, kResourceRenderTarget));
}

void cOceanMapGenerator::BuildPass(sPass& pass, const char* sceneName, const char* cameraName, const char* objectName,
                                   const char* format, const char* shader) {
    pass.scene.Attach(new cScene(cString(sceneName)));
    pass.camera.Attach(new cCamera(cString(cameraName)));
    pass.viewport.Attach(new cViewport());
    pass.camera->SetViewport(pass.viewport.Get());
    pass.object = CreateMeshObject(cString(objectName), cString(format), cString(shader), D3DPT_TRIANGLESTRIP, 4, 2, 0);
    pass.targets.Attach(new cRenderTargetSet());
    if (!pass.object) return;
    // A quad given in clip space: never culled.
    pass.object->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1e10f});
    cMeshSubset* subset = pass.object->GetMesh() ? pass.object->GetMesh()->GetSubset(0) : nullptr;
    pass.material = subset ? subset->GetMaterial() : nullptr;
    if (pass.material) pass.material->SetOwner(this, false);
    pass.object->SetScene(pass.scene.Get());
}

void cOceanMapGenerator::WriteQuad(sPass& pass, bool normalQuad) {
    cD3DVertexBuffer* buffer =
        pass.object && pass.object->GetMesh() ? pass.object->GetMesh()->GetVertexStream(0) : nullptr;
    if (!buffer) return;
    const float corners[4][6] = {
        {-1, -1, 0.5f, 1, 0, 1}, {-1, 1, 0.5f, 1, 0, 0}, {1, -1, 0.5f, 1, 1, 1}, {1, 1, 0.5f, 1, 1, 0}};
    auto* out = reinterpret_cast<float*>(buffer->Lock(4, 0));
    if (!out) return;
    const float dx = sizes.invMapSize[0], dy = sizes.invMapSize[1];
    for (const auto& corner : corners) {
        out = std::copy(std::begin(corner), std::end(corner), out);
        if (!normalQuad) continue;
        const float u = corner[4], v = corner[5];
        const float neighbours[8] = {u - dx, v, u + dx, v, u, v - dy, u, v + dy};
        out = std::copy(std::begin(neighbours), std::end(neighbours), out);
    }
    buffer->Unlock();
}

void cOceanMapGenerator::Resize(int32_t c, int32_t r) {
    columns = c;
    rows = r;
    sizes = SizesFor(c, r);
    invMapSize = {sizes.invMapSize[0], sizes.invMapSize[1], 0.0f, 0.0f};
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    const auto w = static_cast<uint32_t>(sizes.mapWidth), h = static_cast<uint32_t>(sizes.mapHeight);
    const auto sw = static_cast<uint32_t>(sizes.scaleWidth), sh = static_cast<uint32_t>(sizes.scaleHeight);
    heightMap.Attach(renderer->CreateTexture(w, h, 1, D3DFMT_A16B16G16R16F, kResourceRenderTarget));
    normalMap.Attach(renderer->CreateTexture(w, h, 1, D3DFMT_A8R8G8B8, kResourceRenderTarget));
    heightScaleMap.Attach(renderer->CreateTexture(sw, sh, 1, D3DFMT_A16B16G16R16F, kResourceRenderTarget));
    readBackTexture.Attach(renderer->CreateTexture(sw, sh, 1, D3DFMT_A16B16G16R16F, kSystemMemory));
    mapDepth.Attach(renderer->CreateDepthStencilSurface(w, h, D3DFMT_D24S8, 0, 0.0f, true));
    cRefPtr<cVertexFormat> format;
    format.Attach(renderer->GetVertexFormat(cString("oceanheightmap.mvfm")));
    heightBuffer.Attach(renderer->CreateVertexBuffer(sw * sh, kManaged, format.Get()));

    height.targets->SetRenderTarget(0, LevelSurface(heightMap.Get()).Get());
    height.targets->SetDepthStencil(mapDepth.Get());
    heightScale.targets->SetRenderTarget(0, LevelSurface(heightScaleMap.Get()).Get());
    heightScale.targets->SetDepthStencil(mapDepth.Get());
    normal.targets->SetRenderTarget(0, LevelSurface(normalMap.Get()).Get());
    normal.targets->SetDepthStencil(mapDepth.Get());
    waveDamp.targets->SetRenderTarget(0, LevelSurface(waveDampMap.Get()).Get());
    height.viewport->SetSize({static_cast<uint32_t>(w), static_cast<uint32_t>(h)});
    normal.viewport->SetSize({static_cast<uint32_t>(w), static_cast<uint32_t>(h)});
    heightScale.viewport->SetSize({sw, sh});
    WriteQuad(height, false);
    WriteQuad(heightScale, false);
    WriteQuad(normal, true);
}

cTexture* cOceanMapGenerator::GetMapTexture(int32_t index) const {
    return index == 0 ? static_cast<cTexture*>(heightMap.Get()) : static_cast<cTexture*>(normalMap.Get());
}

cTexture* cOceanMapGenerator::GetHeightScaleTexture() const {
    return heightScaleMap.Get();
}

cTexture* cOceanMapGenerator::GetWaveDampTexture() const {
    return waveDampMap.Get();
}

void cOceanMapGenerator::Generate(cTexture* waveTexture, cCamera* camera) {
    if (!camera || !surface) return;
    const cVector3 eye = camera->GetWorldMatrix().Translation();
    eyePosition = {eye.x, eye.y, eye.z, 1.0f};
    const auto& gridCorners = surface->GetProjectedGrid().gridCorners;
    for (size_t i = 0; i < 4; ++i)
        corners[i] = {gridCorners[i].x, gridCorners[i].y, gridCorners[i].z, gridCorners[i].w};
    layerScale = surface->layerScale;
    if (height.material) {
        height.material->SetTexture(0, waveTexture);
        height.material->SetTexture(1, waveDampMap.Get());
    }
    cRenderBatchManager* batches = Batches();

    // The damp meshes near the water within the square under a camera high above the origin.
    cMatrix4 projection;
    MatrixPerspectiveFov(projection, kPiHalf, 1.0f, 1000.0f, 100000.0f);
    waveDamp.camera->SetProjectionMatrix(projection);
    waveDamp.camera->LookAtUp({0.0f, 100000.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    if (batches) batches->AddBatch(waveDamp.scene.Get(), waveDamp.camera.Get(), waveDamp.targets.Get(), cString("X"));
    // Drawn into the grid's parameter space.
    cMatrix4 gridProjection;
    surface->GetProjectedGrid().mapProjection.Multiply(cOceanSurface::kClipFromMap, gridProjection);
    waveDamp.camera->SetProjectionMatrix(gridProjection);
    waveDamp.camera->SetWorldPosition(eye);

    height.camera->SetProjectionMatrix(camera->GetProjectionMatrix());
    height.camera->SetWorldMatrix(camera->GetWorldMatrix());
    if (batches) batches->AddBatch(height.scene.Get(), height.camera.Get(), height.targets.Get(), cString("X"));
    height.camera->SetProjectionMatrix(gridProjection);
    height.camera->SetWorldPosition(eye);

    if (heightScaleMap) {
        if (heightScale.material) heightScale.material->SetTexture(0, heightMap.Get());
        if (batches)
            batches->AddBatch(heightScale.scene.Get(), heightScale.camera.Get(), heightScale.targets.Get(),
                              cString("X"));
    }
    if (normal.material) normal.material->SetTexture(0, heightMap.Get());
    if (batches) batches->AddBatch(normal.scene.Get(), normal.camera.Get(), normal.targets.Get(), cString("X"));
}

void cOceanMapGenerator::ReadBackHeights() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !heightScaleMap || !readBackTexture || !heightBuffer) return;
    const cRefPtr<cSurface> source = LevelSurface(heightScaleMap.Get());
    const cRefPtr<cSurface> copy = LevelSurface(readBackTexture.Get());
    if (!source || !copy || renderer->GetRenderTargetData(source.Get(), copy.Get()) != D3D_OK) return;
    D3DLOCKED_RECT locked{};
    if (!copy->LockRect(locked, nullptr, D3DLOCK_READONLY)) return;
    const uint32_t rowBytes = static_cast<uint32_t>(sizes.scaleWidth) * 8;
    const uint32_t count = static_cast<uint32_t>(sizes.scaleWidth * sizes.scaleHeight);
    if (uint8_t* out = heightBuffer->Lock(count, 0)) {
        const auto* in = static_cast<const uint8_t*>(locked.pBits);
        for (int32_t row = 0; row < sizes.scaleHeight; ++row)
            std::memcpy(out + static_cast<size_t>(row) * rowBytes,
                        in + static_cast<size_t>(row) * static_cast<size_t>(locked.Pitch), rowBytes);
        heightBuffer->Unlock();
    }
    copy->UnlockRect();
}
