#include "render/post/PostEffectPass.h"

#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderTargetSet.h"
#include "render/Renderer.h"
#include "render/Viewport.h"
#include "render/pipes/RenderPipe.h"
#include "render/post/PostEffectDeviceNumbers.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <cstring>

namespace {
using post_effect::kTriangleList;
constexpr int32_t kTriangleStrip = 5;

// x, y, u, v of the two forms; z is 0.5, w 1 and the last value the vertex's index.
constexpr float kTriangle[3][4] = {{-3.0f, -1.0f, -1.0f, 1.0f}, {-3.0f, 5.0f, -1.0f, -2.0f}, {3.0f, -1.0f, 2.0f, 1.0f}};
constexpr float kQuad[4][4] = {
    {-1.0f, -1.0f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};
} // namespace

cPostEffectPass* cPostEffectPass::Create(const char* shaderName, int32_t vertexCount, cSurface* surface) {
    auto* pass = new cPostEffectPass();
    pass->vertexCount = vertexCount == 4 ? 4 : 3;
    pass->targets = new cRenderTargetSet();
    pass->camera = new cCamera(cString("PostEffectSysCam - ").Concat(cString(shaderName)));
    cRefPtr<cViewport> viewport;
    viewport.Attach(new cViewport());
    if (surface) viewport->SetSize({surface->GetWidth(), surface->GetHeight()});
    pass->camera->SetViewport(viewport.Get());
    const bool quad = pass->vertexCount == 4;
    pass->object = CreateMeshObject(cString("PostEffectSysObj"), cString("pf44uf42uf41.mvfm"), cString(shaderName),
                                    quad ? kTriangleStrip : kTriangleList, 0, quad ? 2 : 1, 0);
    pass->mesh = pass->object ? pass->object->GetMesh() : nullptr;
    pass->subset = pass->mesh ? pass->mesh->GetSubset(0) : nullptr;
    if (pass->subset) {
        pass->subset->SetVertexCount(pass->vertexCount);
        pass->material = pass->subset->GetMaterial();
    }
    pass->item.Set(0.0f, pass->subset, pass->mesh, pass->object, pass->camera, 1.0f, 1.0f,
                   cRenderItem::kInsideClipCode);
    return pass;
}

cPostEffectPass::~cPostEffectPass() {
    ReleaseRef(object);
    if (camera) camera->SetViewport(nullptr);
    ReleaseRef(camera);
    ReleaseRef(targets);
}

void cPostEffectPass::SetTargetSet(cRenderTargetSet* set) {
    SetRef(targets, set);
}

void cPostEffectPass::SetColourTarget(cSurface* surface) {
    if (targets) targets->SetRenderTarget(0, surface);
}

void cPostEffectPass::SetTexture(int32_t slot, cTexture* texture) {
    if (material) material->SetTexture(slot, texture);
}

void cPostEffectPass::WriteVertices(int32_t count, float* out) {
    for (int32_t i = 0; i < count; ++i) {
        const float* corner = count == 4 ? kQuad[i] : kTriangle[i];
        float* v = out + i * kFloatsPerVertex;
        v[0] = corner[0];
        v[1] = corner[1];
        v[2] = 0.5f;
        v[3] = 1.0f;
        v[4] = corner[2];
        v[5] = corner[3];
        v[6] = static_cast<float>(i);
    }
}

void cPostEffectPass::Render() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !subset || !targets) return;
    cSurface* colour = targets->GetRenderTarget(0);
    cViewport* viewport = camera->GetViewport();
    if (colour && viewport) viewport->SetSize({colour->GetWidth(), colour->GetHeight()});
    camera->Apply();
    renderer->SetViewport(viewport);
    // The set may have been handed over before with another colour target: unbind it first so
    // that the renderer takes the targets it holds now.
    if (renderer->GetRenderTargetSet() == targets) renderer->SetRenderTargetSet(nullptr);
    renderer->SetRenderTargetSet(targets);
    if (cD3DVertexBuffer* stream = mesh->GetVertexStream(0)) {
        if (uint8_t* data = stream->Lock(static_cast<uint32_t>(vertexCount))) {
            float vertices[4 * kFloatsPerVertex];
            WriteVertices(vertexCount, vertices);
            std::memcpy(data, vertices, sizeof(float) * kFloatsPerVertex * static_cast<size_t>(vertexCount));
            stream->Unlock();
        }
    }
    DrawRenderItem(item);
}
