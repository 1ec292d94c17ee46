#include "render/post/PostEffectQuadBatch.h"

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
}

cPostEffectQuadBatch* cPostEffectQuadBatch::Create(const char* shaderName, int32_t capacity, cSurface* surface) {
    auto* batch = new cPostEffectQuadBatch();
    batch->capacity = capacity > 0 ? capacity : 0;
    batch->vertices.assign(static_cast<size_t>(batch->capacity) * 3, {-2.0f, -2.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0});
    batch->targets = new cRenderTargetSet();
    batch->camera = new cCamera(cString("PostEffectSysCam - ").Concat(cString(shaderName)));
    cRefPtr<cViewport> viewport;
    viewport.Attach(new cViewport());
    if (surface) viewport->SetSize({surface->GetWidth(), surface->GetHeight()});
    batch->camera->SetViewport(viewport.Get());
    batch->object = CreateMeshObject(cString("PostEffectSysObj"), cString("pf44uf42cc.mvfm"), cString(shaderName),
                                     kTriangleList, 0, batch->capacity, 0);
    batch->mesh = batch->object ? batch->object->GetMesh() : nullptr;
    batch->subset = batch->mesh ? batch->mesh->GetSubset(0) : nullptr;
    if (batch->subset) {
        batch->subset->SetVertexCount(batch->capacity * 3);
        batch->material = batch->subset->GetMaterial();
    }
    batch->item.Set(0.0f, batch->subset, batch->mesh, batch->object, batch->camera, 1.0f, 1.0f,
                    cRenderItem::kInsideClipCode);
    return batch;
}

cPostEffectQuadBatch::~cPostEffectQuadBatch() {
    ReleaseRef(object);
    if (camera) camera->SetViewport(nullptr);
    ReleaseRef(camera);
    ReleaseRef(targets);
}

void cPostEffectQuadBatch::SetTargetSet(cRenderTargetSet* set) {
    SetRef(targets, set);
}

void cPostEffectQuadBatch::Fill(const sQuadRecord* records) {
    const int32_t quads = capacity / 2;
    for (int32_t q = 0; q < quads; ++q) {
        const sQuadRecord& r = records[q];
        const sVertex corners[6] = {
            {r.x0, r.y1, 0.5f, 1.0f, r.tu0, r.tv1, r.colour}, {r.x0, r.y0, 0.5f, 1.0f, r.tu0, r.tv0, r.colour},
            {r.x1, r.y1, 0.5f, 1.0f, r.tu1, r.tv1, r.colour}, {r.x1, r.y1, 0.5f, 1.0f, r.tu1, r.tv1, r.colour},
            {r.x0, r.y0, 0.5f, 1.0f, r.tu0, r.tv0, r.colour}, {r.x1, r.y0, 0.5f, 1.0f, r.tu1, r.tv0, r.colour}};
        std::memcpy(&vertices[static_cast<size_t>(q) * 6], corners, sizeof(corners));
    }
    if (cD3DVertexBuffer* stream = mesh ? mesh->GetVertexStream(0) : nullptr) {
        if (uint8_t* data = stream->Lock(static_cast<uint32_t>(vertices.size()))) {
            std::memcpy(data, vertices.data(), vertices.size() * sizeof(sVertex));
            stream->Unlock();
        }
    }
}

void cPostEffectQuadBatch::Render() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !subset || !targets || capacity == 0) return;
    cSurface* colour = targets->GetRenderTarget(0);
    cViewport* viewport = camera->GetViewport();
    if (colour && viewport) viewport->SetSize({colour->GetWidth(), colour->GetHeight()});
    camera->Apply();
    renderer->SetViewport(viewport);
    if (renderer->GetRenderTargetSet() == targets) renderer->SetRenderTargetSet(nullptr);
    renderer->SetRenderTargetSet(targets);
    DrawRenderItem(item);
}
