#include "gui/core/GuiMesh.h"

#include "render/Material.h"
#include "render/Renderer.h"
#include "render/resources/VertexFormat.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <cstring>

namespace {

constexpr uint32_t kManaged = 1;
constexpr uint32_t kIndex16 = 101;

} // namespace

cMesh* GuiNodeMesh(c3dObject* node) {
    if (!node) return nullptr;
    if (!node->GetMesh()) {
        cRefPtr<cMesh> mesh;
        mesh.Attach(new cMesh);
        node->SetMesh(0, mesh.Get());
    }
    return node->GetMesh();
}

bool WriteGuiVertices(cMesh* mesh, std::span<const sGuiVertex> vertices) {
    cRenderer* renderer = cRenderer::Instance();
    if (!mesh || !renderer || vertices.empty()) return false;
    cD3DVertexBuffer* stream = mesh->GetVertexStream(0);
    if (!stream || stream->GetVertexCount() < vertices.size()) {
        cRefPtr<cVertexFormat> format;
        format.Attach(renderer->GetVertexFormat(kGuiVertexFormat));
        if (!format || format->GetStride() != sizeof(sGuiVertex)) return false;
        cRefPtr<cD3DVertexBuffer> made;
        made.Attach(renderer->CreateVertexBuffer(static_cast<uint32_t>(vertices.size()), kManaged, format.Get()));
        if (!made) return false;
        mesh->SetVertexStream(0, made.Get());
        stream = made.Get();
        // Subsets built on the old stream take the new one.
        for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i)
            mesh->GetSubset(i)->BuildVertexDeclaration(mesh);
    }
    uint8_t* bytes = stream->Lock(static_cast<uint32_t>(vertices.size()), 0);
    if (!bytes) return false;
    std::memcpy(bytes, vertices.data(), vertices.size_bytes());
    stream->Unlock();
    return true;
}

bool WriteGuiIndices(cMesh* mesh, std::span<const uint16_t> indices) {
    cRenderer* renderer = cRenderer::Instance();
    if (!mesh || !renderer || indices.empty()) return false;
    cD3DIndexBuffer* buffer = mesh->GetIndexBuffer();
    if (!buffer || buffer->GetCount() < indices.size()) {
        cRefPtr<cD3DIndexBuffer> made;
        made.Attach(renderer->CreateIndexBuffer(static_cast<uint32_t>(indices.size()), kManaged, kIndex16));
        if (!made) return false;
        mesh->SetIndexBuffer(made.Get());
        buffer = made.Get();
    }
    uint8_t* bytes = buffer->Lock(static_cast<uint32_t>(indices.size()), 0);
    if (!bytes) return false;
    std::memcpy(bytes, indices.data(), indices.size_bytes());
    buffer->Unlock();
    return true;
}

cMeshSubset* GuiSubset(cMesh* mesh, const cString& shaderName, bool remake, bool* made) {
    if (made) *made = false;
    if (!mesh) return nullptr;
    cMeshSubset* subset = mesh->GetSubset(0);
    if (!subset) {
        cRefPtr<cMeshSubset> fresh;
        fresh.Attach(CreateDrawBatch());
        if (!fresh) return nullptr;
        mesh->AddSubset(fresh.Get());
        subset = fresh.Get();
        remake = true;
    }
    if (remake || !subset->GetMaterial()) {
        cRefPtr<cMaterial> material;
        material.Attach(CreateMaterialByName(shaderName));
        subset->SetMaterial(material.Get());
        if (made) *made = material.Get() != nullptr;
    }
    if (!subset->GetVertexDeclaration() && mesh->GetVertexStream(0)) subset->BuildVertexDeclaration(mesh);
    return subset;
}

cMaterial* GuiMaterial(const c3dObject* node) {
    const cMesh* mesh = node ? node->GetMesh() : nullptr;
    const cMeshSubset* subset = mesh ? mesh->GetSubset(0) : nullptr;
    return subset ? subset->GetMaterial() : nullptr;
}

void SetGuiQuadStrip(cMeshSubset* subset) {
    subset->SetPrimitiveType(cMeshSubset::kTriangleStrip);
    subset->SetIndexed(false);
    subset->SetFirstVertex(0);
    subset->SetVertexCount(4);
    subset->SetPrimitiveCount(2);
}
