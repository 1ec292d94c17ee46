// The render side of the ocean surface: its scenes, cameras and targets, the per-frame step and the
// passes it queues.
#include "environment/WaterEnvironment.h"
#include "environment/ocean/OceanMapGenerator.h"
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
#include "scene/FogSettings.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHugeRadius = 1e10f;
constexpr int32_t kShadowRenderPass = 4;
// The pass indices of the ocean's views; a camera's pass index picks its shaders' combiner.
constexpr int32_t kMainPass = 0;
constexpr int32_t kReflectionPass = 1;
constexpr int32_t kUnderwaterPass = 3;
constexpr int32_t kRefractionPass = 4;
constexpr uint32_t kClearTargetAndDepth = 3;
// The render mode of the ocean's own cameras.
constexpr int32_t kOceanCameraMode = 7;

cRefPtr<cSurface> FrameLevelSurface(cD3DTexture2D* texture) {
    cRefPtr<cSurface> level;
    if (texture) level.Attach(texture->GetSurfaceLevel(0));
    return level;
}

cRefPtr<cCamera> MakeMirrorCamera(const char* name, cRefPtr<cViewport>& viewport, cRefPtr<cFogSettings>& fog) {
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString(name)));
    viewport.Attach(new cViewport());
    viewport->SetSize({512, 512});
    camera->SetViewport(viewport.Get());
    fog.Attach(new cFogSettings());
    camera->SetFogSettings(fog.Get());
    // Colour and depth start afresh every frame (the colour is the fog's, set per frame).
    camera->SetClearFlags(kClearTargetAndDepth);
    camera->SetRenderMode(kOceanCameraMode);
    return camera;
}

// The big triangle of the foam and velocity objects.
void WriteBigTriangle(c3dObject* object) {
    cD3DVertexBuffer* buffer = object && object->GetMesh() ? object->GetMesh()->GetVertexStream(0) : nullptr;
    if (!buffer) return;
    if (auto* out = reinterpret_cast<float*>(buffer->Lock(3, 0))) {
        const float corners[9] = {0, 0, 50000, 50000, 0, -50000, -50000, 0, -50000};
        std::copy(std::begin(corners), std::end(corners), out);
        buffer->Unlock();
    }
}

// Holds a new node: its first reference belongs to the scene tree (Detach drops it), the holder
// takes one of its own.
template <class T> void Keep(cRefPtr<T>& holder, T* made) {
    holder.Attach(made);
    if (made) made->AddRef();
}

cMaterial* FirstMaterial(c3dObject* object) {
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    cMeshSubset* subset = mesh ? mesh->GetSubset(0) : nullptr;
    return subset ? subset->GetMaterial() : nullptr;
}

} // namespace

void cOceanSurface::SetupScene(cScene* scene) {
    mainScene.Assign(scene);
    floatingScene.Attach(new cScene(cString("FloatingObjectScene")));
    reflectionCamera = MakeMirrorCamera("WaterReflection", reflectionViewport, reflectionFog);
    refractionCamera = MakeMirrorCamera("WaterRefraction", refractionViewport, refractionFog);

    Keep(surfaceObject, new c3dObject(cString("OceanSurface")));
    surfaceObject->SetBoundingSphere({0.0f, 0.0f, 0.0f, kHugeRadius});
    surfaceObject->SetScene(mainScene.Get());

    Keep(shadowReceiver, CreateMeshObject(cString("ShadowRender"), cString("position.mvfm"),
                                          cString(vertexTextures ? "oceanshadow_vsampler.mshd" : "oceanshadow.mshd"),
                                          D3DPT_TRIANGLELIST, 3, 1, 0));
    if (cMaterial* material = FirstMaterial(shadowReceiver.Get())) {
        material->SetConstantVec4("cStaticShot_Size_OffsetX_OffsetY", staticShadowShot.data());
        material->SetConstantMatrix("cCameraViewMat", &cameraViewMatrix.m[0][0]);
    }
    // The receiver stays out of the float layer's scene: it draws the grid in plain white, the
    // colour the layer's camera clears its target to, so it only cost a fill of the 1024 x 1024
    // target (and the grid's vertices) a frame without changing a pixel.
    if (shadowReceiver) shadowReceiver->SetBoundingSphere({0.0f, 0.0f, 0.0f, kHugeRadius});

    floatingLights.Attach(new cLightSet(cString("AllLights")));
    floatingScene->SetLightSet(floatingLights.Get());
    sun.Attach(new cDirectionalLight(cString("TheSun")));
    // The sun shares the main light's shadow pass; a scene without a light leaves it without one.
    cLightSet* mainLights = mainScene->GetLightSet();
    if (cLight* first = mainLights ? mainLights->FirstLight() : nullptr) sun->SetShadowPass(first->GetShadowPass());
    sun->AddToLightSet(floatingLights.Get(), false);

    Keep(foamObject, CreateMeshObject(cString("OceanFoam"), cString("position.mvfm"), cString("oceanfoam.mshd"),
                                      D3DPT_TRIANGLELIST, 3, 1, 0));
    WriteBigTriangle(foamObject.Get());
    if (foamObject) foamObject->SetBoundingSphere({0.0f, 0.0f, 0.0f, kHugeRadius});
    Keep(splashesObject, CreateMeshObject(cString("Splashes"), cString("pf43nf43uf44.mvfm"),
                                          cString("oceansplash.mshd"), D3DPT_TRIANGLELIST, 0, 0, 0));
    emptyReflection.Attach(new cScene(cString("EmptyReflection")));
    // Owned by the main scene: the surface keeps no pointer to it.
    c3dObject* velocity = CreateMeshObject(cString("OceanVelAndDepth"), cString("position.mvfm"),
                                           cString("ocean_vel_and_depth.mshd"), D3DPT_TRIANGLELIST, 3, 1, 0);
    WriteBigTriangle(velocity);
    if (velocity) {
        velocity->SetBoundingSphere({0.0f, 0.0f, 0.0f, kHugeRadius});
        velocity->SetScene(mainScene.Get());
    }

    cRenderer* renderer = cRenderer::Instance();
    shadowRenderTexture.Attach(
        renderer->CreateTexture(kShadowRenderSize, kShadowRenderSize, 1, D3DFMT_A8R8G8B8, kResourceRenderTarget));
    shadowRenderDepth.Attach(
        renderer->CreateDepthStencilSurface(kShadowRenderSize, kShadowRenderSize, D3DFMT_D24S8, 0, 0.0f, true));
    shadowRenderTargets.Attach(new cRenderTargetSet());
    shadowRenderTargets->SetRenderTarget(0, FrameLevelSurface(shadowRenderTexture.Get()).Get());
    shadowRenderTargets->SetDepthStencil(shadowRenderDepth.Get());
    shadowRenderCamera.Attach(new cCamera(cString("OceanShadowRenderCamera")));
    shadowRenderViewport.Attach(new cViewport());
    shadowRenderViewport->SetSize({kShadowRenderSize, kShadowRenderSize});
    shadowRenderCamera->SetViewport(shadowRenderViewport.Get());
    // Nothing drawn means no shadow.
    shadowRenderCamera->SetClearFlags(kClearTargetAndDepth);
    shadowRenderCamera->SetClearColor(0xFFFFFFFFu);
    shadowRenderCamera->SetRenderMode(kOceanCameraMode);
}

void cOceanSurface::CreateRenderTargets(uint32_t format, std::pair<int32_t, int32_t> size) {
    cRenderer* renderer = cRenderer::Instance();
    const auto [width, height] = renderer->GetBackBufferSize();
    reflectionTexture.Attach(renderer->CreateTexture(
        static_cast<uint32_t>(size.first), static_cast<uint32_t>(size.second), 1, format, kResourceRenderTarget));
    refractionTexture.Attach(renderer->CreateTexture(width, height, 1, D3DFMT_A16B16G16R16F, kResourceRenderTarget));
    mirrorDepth.Attach(
        renderer->CreateDepthStencilSurface(width, height, format == 23 ? D3DFMT_D16 : D3DFMT_D24S8, 0, 0.0f, true));
    reflectionTargets.Attach(new cRenderTargetSet());
    reflectionTargets->SetRenderTarget(0, FrameLevelSurface(reflectionTexture.Get()).Get());
    reflectionTargets->SetDepthStencil(mirrorDepth.Get());
    refractionTargets.Attach(new cRenderTargetSet());
    refractionTargets->SetRenderTarget(0, FrameLevelSurface(refractionTexture.Get()).Get());
    refractionTargets->SetDepthStencil(mirrorDepth.Get());
}

void cOceanSurface::SetRenderClips(float reflectionClip, float refractionClip) {
    reflectionRenderClip = reflectionClip;
    refractionRenderClip = refractionClip;
}

// --- Per frame ---

void cOceanSurface::PrepareFrame(cCamera* camera, float t) {
    if (!camera) return;
    oceanClock = 10.0f * t;
    if (waveField) {
        waveField->Update(t * timeScale);
        waveField->OnAfterUpdate();
    }
    if (graphics) {
        ShareSurfaceGeometry();
        if (cMaterial* material = FirstMaterial(shadowReceiver.Get())) {
            constexpr const char* kCorners[4] = {"cCorner0", "cCorner1", "cCorner2", "cCorner3"};
            for (size_t i = 0; i < 4; ++i)
                material->SetConstantVec4(kCorners[i], &grid.gridCorners[i].x);
        }
        if (cMaterial* foam = FirstMaterial(foamObject.Get())) {
            foam->SetConstantVec3("cWaveScale", waveScale.data());
            foam->SetConstantVec4("cFoamData", foamData.data());
            foam->SetConstantVec4("cFoamData1", foamData1.data());
            foam->SetConstantMatrix("cFunnyMatrix", &grid.mapProjection.m[0][0]);
            if (mapGenerator) foam->SetTexture(2, mapGenerator->GetMapTexture(0));
        }
    }
    pipeline->GetFrustumCorners(camera, frustumCorners);

    // The normal maps drift with the wind.
    const float clock = oceanClock;
    float drift[3][2];
    for (size_t i = 0; i < 3; ++i) {
        const float step = normalMapInvScale[i] * normalMapScroll[i] * clock;
        drift[i][0] = step * windCos;
        drift[i][1] = step * windSin;
    }
    normalMapOffset0 = {drift[0][0], drift[0][1], drift[1][0], drift[1][1]};
    normalMapOffset1 = {drift[2][0], drift[2][1]};

    cRenderer* renderer = cRenderer::Instance();
    const auto [width, height] = renderer ? renderer->GetBackBufferSize() : std::pair<uint32_t, uint32_t>{1, 1};
    constexpr float kOffsets[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (size_t k = 0; k < 9; ++k)
        depthSampleOffsets[k] = {kOffsets[k][0] / static_cast<float>(std::max(width, 1u)),
                                 kOffsets[k][1] / static_cast<float>(std::max(height, 1u)), 0.0f, 0.0f};

    for (auto& [root, node] : dampSources)
        node->SetWorldMatrix(root->GetWorldMatrix());

    UpdateProjectedGrid(camera);
    UpdateGridCorners();
    UpdateSplashMesh();
    const float chop = waveField ? waveField->choppiness : 0.0f;
    waveScale = {chop * waveHeightScale, waveHeightScale, waveHeightScale * chop, 0.0f};
    if (mapGenerator) {
        mapGenerator->SetWaveScale(waveScale);
        mapGenerator->Generate(waveTextures[0].Get(), camera);
    }
    if (graphics) QueuePasses(camera);
    heightScale = waveHeightScale;
    std::swap(waveTextures[0], waveTextures[1]);
    UpdateTextureProjections();
    pipeline->SetUnderwaterWaveOn(underwater);
    if (waveField) waveField->OnFrameEnd(t * timeScale);
}

void cOceanSurface::AdvanceWaves(float t) {
    oceanClock = 10.0f * t;
    if (waveField) {
        wavesOnly = true;
        waveField->Update(t * timeScale);
        wavesOnly = false;
        waveField->OnAfterUpdate();
    }
    for (auto& [root, node] : dampSources)
        node->SetWorldMatrix(root->GetWorldMatrix());
    heightScale = waveHeightScale;
    if (waveField) waveField->OnFrameEnd(t * timeScale);
}

void cOceanSurface::ShareSurfaceGeometry() {
    cMesh* receiverMesh = shadowReceiver ? shadowReceiver->GetMesh() : nullptr;
    cMeshSubset* receiver = receiverMesh ? receiverMesh->GetSubset(0) : nullptr;
    cMeshSubset* source = surfaceMesh ? surfaceMesh->GetSubset(0) : nullptr;
    if (!receiver || !source) return;
    receiver->ClearVertexStreams();
    receiver->SetVertexDeclaration(source->GetVertexDeclaration());
    for (int32_t i = 0; i < source->GetStreamCount(); ++i) {
        receiverMesh->SetVertexStream(i, source->GetVertexStream(i));
        receiver->AddVertexStream(source->GetVertexStream(i));
    }
    receiverMesh->SetIndexBuffer(surfaceMesh->GetIndexBuffer());
    receiver->SetPrimitiveType(source->GetPrimitiveType());
    receiver->SetFirstVertex(source->GetFirstVertex());
    receiver->SetVertexCount(source->GetVertexCount());
    receiver->SetFirstIndex(source->GetFirstIndex());
    receiver->SetPrimitiveCount(source->GetPrimitiveCount());
    receiver->SetIndexed(source->IsIndexed());
}

bool cOceanSurface::UpdateProjectedGrid(cCamera* camera) {
    sGridCamera view;
    view.world = camera->GetWorldMatrix();
    view.fovY = camera->GetFov();
    view.aspect = camera->GetAspect();
    view.nearPlane = camera->GetNearPlane();
    view.farPlane = camera->GetFarPlane();
    return grid.Update(view, waveHeightScale);
}

void cOceanSurface::UpdateGridCorners() {
    grid.UpdateCorners();
}

void cOceanSurface::UpdateSplashMesh() {
    if (!splashesObject) return;
    if (splashes.empty()) {
        splashesObject->SetDissolve(0.0f, false);
        return;
    }
    splashesObject->SetBoundingSphere({0.0f, 0.0f, 0.0f, kHugeRadius});
    if (mapGenerator) splashesObject->SetScene(mapGenerator->GetHeightMapScene());
    splashesObject->SetLocalMatrix(cMatrix4::Identity());
    splashesObject->SetDissolve(1.0f, false);
    cMesh* mesh = splashesObject->GetMesh();
    cD3DVertexBuffer* buffer = mesh ? mesh->GetVertexStream(0) : nullptr;
    cMeshSubset* subset = mesh ? mesh->GetSubset(0) : nullptr;
    if (!buffer || !subset) return;
    const auto count = static_cast<uint32_t>(splashes.size() * 3);
    if (auto* out = reinterpret_cast<float*>(buffer->Lock(count, 0))) {
        WriteSplashVertices(out);
        buffer->Unlock();
    }
    subset->SetVertexCount(static_cast<int32_t>(count));
    subset->SetPrimitiveCount(static_cast<int32_t>(splashes.size()));
}

void cOceanSurface::QueuePasses(cCamera* camera) {
    cRenderBatchManager* batches = GetRenderBatchManager();
    const float nearPlane = std::max(camera->GetNearPlane(), kMinMirrorNear);
    const float opacity = surfaceObject->GetDissolve();
    surfaceObject->SetDissolve(0.0f, false);
    const cMatrix4 cameraWorld = camera->GetWorldMatrix();
    const cVector3 p = cameraWorld.Translation();
    const cPlane clip{{0.0f, 1.0f, 0.0f}, 1.0f, 0};

    underwater = GetWaveHeight(p.x, p.z) > p.y;
    FitRefractionToScene();
    camera->SetPassIndex(underwater ? kUnderwaterPass : kMainPass);
    camera->SetAboveWater(!underwater);
    // The mirror views show the fog colour where they see nothing; the reflection marks those
    // pixels with alpha 0, where the surface shows the sky cube instead.
    if (cFogSettings* cameraFog = camera->GetFogSettings()) {
        const uint32_t fogColour = PackColour(cameraFog->GetFogColor()) & 0x00FFFFFFu;
        reflectionCamera->SetClearColor(fogColour);
        refractionCamera->SetClearColor(fogColour | 0xFF000000u);
    }
    if (underwater) {
        if (cFogSettings* cameraFog = camera->GetFogSettings()) {
            refractionFog->SetFogColor(cameraFog->GetFogColor());
            for (int32_t i = 0; i < 4; ++i)
                refractionFog->SetDirFogColor(i, cameraFog->GetDirFogColor(i));
        }
        refractionFog->SetDistDensity(0.5f);
        refractionFog->SetHeightDensity(0.0f);
        refractionFog->SetDistStart(0.0f);
        refractionFog->SetDistEnd(2000.0f);
        if (camera->HasFogOverride())
            refractionCamera->SetFogOverride(camera->GetFogOverride());
        else
            refractionCamera->ClearFogOverride();
        refractionCamera->SetFov(camera->GetFov());
        refractionCamera->SetAspect(camera->GetAspect());
        refractionCamera->SetPassIndex(kRefractionPass);
        refractionCamera->SetClipPlane(clip);
        refractionCamera->SetWorldMatrix(cameraWorld);
        refractionViewport->SetSize({static_cast<uint32_t>(refractionTexture ? refractionTexture->GetWidth() : 512),
                                     static_cast<uint32_t>(refractionTexture ? refractionTexture->GetHeight() : 512)});
        if (batches)
            batches->AddBatch(mainScene.Get(), refractionCamera.Get(), refractionTargets.Get(), cString("REFR"));
    } else {
        // The reflection chooses its levels of detail at the full factor, whatever the options give
        // the main camera.
        reflectionCamera->SetLodScale(1.0f);
        reflectionCamera->SetNearPlane(nearPlane);
        reflectionCamera->SetFarPlane(camera->GetFarPlane() * 0.5f);
        reflectionCamera->SetFov(camera->GetFov());
        reflectionCamera->SetAspect(camera->GetAspect());
        reflectionCamera->SetPassIndex(kReflectionPass);
        reflectionCamera->SetFogSettings(underwaterFog ? underwaterFog.Get() : reflectionFog.Get());
        reflectionCamera->SetRenderMode(kOceanCameraMode);
        reflectionCamera->ClearFogOverride();
        reflectionCamera->SetClipPlane(clip);
        reflectionCamera->SetWorldMatrix(MirrorInWater(cameraWorld));
        const auto [w, h] = GetReflectionSize();
        reflectionViewport->SetSize({static_cast<uint32_t>(w), static_cast<uint32_t>(h)});
        if (batches)
            batches->AddBatch(reflectionsOn ? mainScene.Get() : emptyReflection.Get(), reflectionCamera.Get(),
                              reflectionTargets.Get(), cString("REFL"));
        refractionCamera->SetViewMatrix(camera->GetViewMatrix());
        refractionCamera->SetProjectionMatrix(camera->GetProjectionMatrix());
    }

    shadowRenderCamera->SetFogSettings(camera->GetFogSettings());
    surfaceMaterial->SetTexture(1, shadowRenderTexture.Get());
    surfaceMaterial->SetTexture(6, pipeline->GetSceneTexture());
    shadowRenderCamera->SetViewMatrix(refractionCamera->GetViewMatrix());
    shadowRenderCamera->SetProjectionMatrix(refractionCamera->GetProjectionMatrix());
    shadowRenderCamera->SetPassIndex(kShadowRenderPass);
    shadowRenderCamera->ClearFogOverride();
    if (!underwater) {
        if (batches)
            batches->AddBatch(floatingScene.Get(), shadowRenderCamera.Get(), shadowRenderTargets.Get(), cString("X"));
        cameraViewMatrix = camera->GetViewMatrix();
        cMatrix4 gridProjection;
        grid.mapProjection.Multiply(kClipFromMap, gridProjection);
        shadowRenderCamera->SetProjectionMatrix(gridProjection);
        funnyMatrix = grid.mapProjection;
        shadowRenderCamera->SetWorldPosition(p);
    }

    cMaterial* material = underwater ? underwaterMaterial.Get() : surfaceMaterial.Get();
    if (underwater) {
        material->SetTexture(0, refractionTexture.Get());
        material->SetTexture(3, shadowRenderTexture.Get());
    } else {
        material->SetTexture(0, reflectionTexture.Get());
        material->SetTexture(3, refractionTexture.Get());
    }
    if (mapGenerator) material->SetTexture(4, mapGenerator->GetMapTexture(1));
    if (cMeshSubset* subset = surfaceMesh ? surfaceMesh->GetSubset(0) : nullptr) subset->SetMaterial(material);
    surfaceObject->SetDissolve(opacity, false);

    // A batch without targets keeps whatever the last one bound: bring the back buffer back for
    // the views drawn after the ocean's passes.
    if (cRenderer* renderer = cRenderer::Instance(); renderer && batches) {
        if (!backBufferTargets) backBufferTargets.Attach(new cRenderTargetSet());
        backBufferTargets->SetRenderTarget(0, renderer->GetBackBufferSurface());
        backBufferTargets->SetDepthStencil(renderer->GetDepthStencilSurface());
        batches->AddBatch(emptyReflection.Get(), camera, backBufferTargets.Get(), cString("X"));
    }
}

cMatrix4 cOceanSurface::MirrorInWater(const cMatrix4& world) {
    cMatrix4 mirrored = world;
    mirrored.m[1][1] = -mirrored.m[1][1];
    mirrored.m[2][1] = -mirrored.m[2][1];
    mirrored.m[3][1] = -mirrored.m[3][1];
    cVector3 right;
    cVector3::Cross(right, mirrored.Axis(1), mirrored.Axis(2));
    mirrored.SetAxis(0, right);
    return mirrored;
}

void cOceanSurface::FitRefractionToScene() {
    if (simpleOcean || !refractionTexture || !refractionTargets) return;
    cSurface* scene = pipeline->GetSceneColourSurface();
    cRenderer* renderer = cRenderer::Instance();
    if (!scene || !renderer) return;
    const uint32_t width = scene->GetWidth();
    const uint32_t height = scene->GetHeight();
    if (width == 0 || height == 0 || (width == refractionTexture->GetWidth() && height == refractionTexture->GetHeight()))
        return;
    cRefPtr<cD3DTexture2D> texture;
    texture.Attach(renderer->CreateTexture(width, height, 1, D3DFMT_A16B16G16R16F, kResourceRenderTarget));
    if (!texture) return;
    refractionTexture = texture;
    refractionTargets->SetRenderTarget(0, FrameLevelSurface(refractionTexture.Get()).Get());
}

void cOceanSurface::GrabRefraction() {
    if (simpleOcean || underwater) return;
    cSurface* source = pipeline->GetSceneColourSurface();
    const cRefPtr<cSurface> target = FrameLevelSurface(refractionTexture.Get());
    auto* destination = dynamic_cast<cD3DSurface*>(target.Get());
    if (!source || !destination) return;
    destination->StretchFrom(*source);
}

void cOceanSurface::SetDetail(int32_t level) {
    // The lowest level goes back to the start grid: its pixels, not its vertices, cost the time
    // on a software rasteriser, but a finer grid buys nothing there.
    const bool low = level <= 0;
    gridColumns = simpleOcean ? 32 : low ? 32 : 128;
    gridRows = simpleOcean ? 32 : low ? 64 : 256;
    ChoosePixelPath(level);
    if (mapGenerator) mapGenerator->Resize(gridColumns, gridRows);
    if (graphics) BuildGrid();
}
