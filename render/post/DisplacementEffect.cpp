#include "render/post/DisplacementEffect.h"

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/PixelFormat.h"
#include "render/Material.h"
#include "render/RenderTargetSet.h"
#include "render/Renderer.h"
#include "render/Viewport.h"
#include "render/batches/RenderItem.h"
#include "render/pipes/RenderPipe.h"
#include "render/post/PostEffectDeviceNumbers.h"
#include "render/post/PostEffectPass.h"
#include "render/post/PostEffectTarget.h"
#include "render/post/SamplingKernels.h"
#include "render/resources/D3DTexture2D.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint32_t kAdapterFormat = D3DFMT_X8R8G8B8;
using post_effect::kRenderTargetUsage;

bool IsRenderTargetTexture(cRenderer& renderer, uint32_t format) {
    return renderer.CheckTextureFormat(kAdapterFormat, kRenderTargetUsage, D3DRTYPE_TEXTURE, format);
}

// Draws subset 0 of the mesh for the node through the camera, with the targets current now.
void DrawMeshItem(cMesh* mesh, c3dNode* node, cCamera* camera) {
    cMeshSubset* subset = mesh ? mesh->GetSubset(0) : nullptr;
    if (!subset) return;
    cRenderItem* item = cRenderItemArray::Get().Claim();
    item->Set(1.0f, subset, mesh, node, camera, 1.0f, 0.0f, 0);
    DrawRenderItem(*item);
}

} // namespace

cDisplacementEffect::~cDisplacementEffect() {
    ReleaseQueued();
    ReleaseRef(heights[0]);
    ReleaseRef(heights[1]);
    ReleaseRef(displacement);
    ReleaseRef(dampPass);
    ReleaseRef(bumpPass);
    ReleaseRef(targets);
    if (camera) {
        camera->SetViewport(nullptr);
        ReleaseRef(camera);
    }
    if (scene) {
        while (c3dNode* node = scene->GetFirstRoot())
            node->SetScene(nullptr);
        ReleaseRef(scene);
    }
}

bool cDisplacementEffect::Setup(uint32_t width, uint32_t height) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return false;
    if (IsRenderTargetTexture(*renderer, D3DFMT_R16F))
        heightFormat = D3DFMT_R16F;
    else if (IsRenderTargetTexture(*renderer, D3DFMT_R32F))
        heightFormat = D3DFMT_R32F;
    else
        return false;
    if (!IsRenderTargetTexture(*renderer, D3DFMT_G16R16F)) return false;
    displacementFormat = D3DFMT_G16R16F;
    blending = renderer->IsRenderTargetFormatBlendable(D3DFMT_G16R16F);

    width -= width % 8;
    height -= height % 8;
    heights[0] = cPostEffectTarget::Create(width, height, heightFormat, 0, false, nullptr);
    heights[1] = cPostEffectTarget::Create(width, height, heightFormat, 0, false, nullptr);
    displacement = cPostEffectTarget::Create(width, height, displacementFormat, 0, false, nullptr);
    const float w = heights[0] ? static_cast<float>(heights[0]->GetWidth()) : 1.0f;
    const float h = heights[0] ? static_cast<float>(heights[0]->GetHeight()) : 1.0f;
    halfTexel[0] = 0.5f / w;
    halfTexel[1] = 0.5f / h;
    fullTexel[0] = 1.0f / w;
    fullTexel[1] = 1.0f / h;
    texelRow[0] = halfTexel[0];
    texelRow[1] = halfTexel[1];
    texelRow[2] = fullTexel[0];
    texelRow[3] = fullTexel[1];

    dampPass = cPostEffectPass::Create("displace_damp.mshd", 3, heights[0] ? heights[0]->GetSurface() : nullptr);
    if (cMaterial* material = dampPass->GetMaterial()) {
        material->SetConstantVec4Array("cSampleOffset", texelRow, 1);
        material->SetConstantVec4Array("cSampleOffsets", &sampleOffsets[0][0], 16);
        material->SetConstantVec4Array("cSampleWeights", &sampleWeights[0][0], 16);
        material->SetConstantFloat("cBumpFadeFactor", &bumpFadeFactor);
    }
    bumpPass =
        cPostEffectPass::Create("displace_bump_to_disp.mshd", 3, displacement ? displacement->GetSurface() : nullptr);
    if (cMaterial* material = bumpPass->GetMaterial()) {
        material->SetConstantVec2("cSampleOffset", halfTexel);
        material->SetConstantVec2("cTexelOffset", fullTexel);
        material->SetConstantFloat("cBumpHeight", &bumpHeight);
        material->SetConstantFloat("cRefractionIndex", &refractionIndex);
    }
    if (displacement) bumpPass->SetColourTarget(displacement->GetSurface());

    scene = new cScene(cString("DistortScene"));
    targets = new cRenderTargetSet();
    camera = new cCamera(cString("DistortCamera"));
    cRefPtr<cViewport> viewport;
    viewport.Attach(new cViewport());
    viewport->SetSize({width, height});
    camera->SetViewport(viewport.Get());
    return true;
}

void cDisplacementEffect::Frame(cCamera* sceneCamera) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !dampPass || !bumpPass || !heights[0] || !heights[1] || !displacement) return;
    // A flat field stays flat until something distorts it again: its passes are skipped then.
    const bool active = scene->GetFirstRoot() || !queue.empty() || clearRequested || resetRequested;
    idleFrames = active ? 0 : std::min(idleFrames + 1, kSettleFrames);
    if (IsSettled()) return;
    if (resetRequested) {
        resetRequested = false;
        const float kept = bumpFadeFactor;
        bumpFadeFactor = 1e9f;
        dampPass->SetTexture(0, heights[1]->GetTexture());
        dampPass->SetColourTarget(heights[0]->GetSurface());
        dampPass->Render();
        dampPass->SetTexture(0, heights[0]->GetTexture());
        dampPass->SetColourTarget(heights[1]->GetSurface());
        dampPass->Render();
        bumpFadeFactor = kept;
    }

    targets->SetRenderTarget(0, heights[0]->GetSurface());
    renderer->SetRenderTargetSet(targets);
    camera->SetClearFlags(clearRequested ? 1u : 0u);
    camera->Apply();
    clearRequested = false;
    for (c3dNode* node = scene->GetFirstRoot(); node; node = node->GetNextSibling())
        if (auto* object = dynamic_cast<c3dObject*>(node)) DrawMeshItem(object->GetMesh(), object, camera);

    const float w = static_cast<float>(heights[0]->GetWidth()), h = static_cast<float>(heights[0]->GetHeight());
    FillGaussBlur5x5(sampleOffsets, sampleWeights, w, h, 1.0f);
    dampPass->SetTexture(0, heights[0]->GetTexture());
    dampPass->SetColourTarget(heights[1]->GetSurface());
    dampPass->Render();
    bumpPass->SetTexture(0, heights[1]->GetTexture());
    bumpPass->Render();

    if (blending)
        for (sQueued& queued : queue) {
            queued.clone->SetDissolve(1.0f, false);
            DrawMeshItem(queued.mesh, queued.clone, sceneCamera);
        }
    std::swap(heights[0], heights[1]);
    ReleaseQueued();
}

void cDisplacementEffect::AddDistortion(c3dNode* node, cMesh* mesh) {
    if (!node || !scene) return;
    if (!mesh) {
        node->SetScene(scene);
        return;
    }
    c3dNode* clone = node->Clone(0, nullptr);
    if (!clone) return;
    clone->SetDissolve(0.0f, false);
    queue.push_back({clone, mesh->Clone(0)});
}

void cDisplacementEffect::ClearDistortions() {
    clearRequested = true;
    if (!scene) return;
    while (c3dNode* node = scene->GetFirstRoot())
        node->SetScene(nullptr);
}

void cDisplacementEffect::ResetDistortion() {
    ClearDistortions();
    resetRequested = true;
}

void cDisplacementEffect::ReleaseQueued() {
    for (sQueued& queued : queue) {
        queued.clone->Detach();
        ReleaseRef(queued.mesh);
    }
    queue.clear();
}
