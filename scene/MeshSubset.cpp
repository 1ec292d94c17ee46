#include "scene/MeshSubset.h"

#include "core/DebugLog.h"
#include "render/Renderer.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"

#include <cstring>

cMeshSubset::cMeshSubset(const cMeshSubset& source)
    : cRefCounted(), primitiveType(source.primitiveType), firstVertex(source.firstVertex),
      vertexCount(source.vertexCount), firstIndex(source.firstIndex), primitiveCount(source.primitiveCount),
      instanceCount(source.instanceCount), material(source.material), boundingSphere(source.boundingSphere),
      depthBias(source.depthBias), next(source.next), streamCount(source.streamCount), declaration(source.declaration),
      indexed(source.indexed), pipeData(source.pipeData) {
    for (int32_t i = 0; i < kMaxStreams; ++i)
        streams[i] = source.streams[i];
}

cMeshSubset::~cMeshSubset() {
    // A long chain is released link by link rather than by nested destructors.
    cRefPtr<cMeshSubset> link;
    link.Attach(next.Detach());
    while (link && link->RefCount() == 1) {
        cRefPtr<cMeshSubset> following;
        following.Attach(link->next.Detach());
        link = std::move(following);
    }
}

bool cMeshSubset::AddVertexStream(cD3DVertexBuffer* stream) {
    if (streamCount >= kMaxStreams) {
        DebugPrintf("mesh subset: a stream past %d is refused\n", kMaxStreams);
        return false;
    }
    streams[streamCount++].Assign(stream);
    return true;
}

bool cMeshSubset::SetVertexStream(int32_t slot, cD3DVertexBuffer* stream) {
    if (slot < 0 || slot >= kMaxStreams) return false;
    streams[slot].Assign(stream);
    return true;
}

void cMeshSubset::ClearVertexStreams() {
    for (cRefPtr<cD3DVertexBuffer>& stream : streams)
        stream.Reset();
    streamCount = 0;
}

void cMeshSubset::BuildVertexDeclaration(cMesh* mesh) {
    if (declaration) {
        ClearVertexStreams();
        declaration.Reset();
    }
    if (streamCount == 0 && mesh && mesh->GetVertexStream(0)) AddVertexStream(mesh->GetVertexStream(0));
    if (streamCount == 0) return;
    sVertexDeclarationKey key;
    for (int32_t i = 0; i < streamCount; ++i) {
        cVertexFormat* format = streams[i] ? streams[i]->GetFormat() : nullptr;
        // A stream without a format object cannot be declared.
        if (!format) return;
        key.formats[key.count++] = format;
    }
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    declaration.Attach(renderer->GetVertexDeclaration(key));
}

bool cMeshSubset::AppendSubset(cMeshSubset* subset) {
    if (!subset) return false;
    cMeshSubset* last = this;
    for (cMeshSubset* link = this; link; link = link->next.Get()) {
        if (link == subset) return false;
        last = link;
    }
    // The appended chain must not lead back into this one.
    for (cMeshSubset* link = subset; link; link = link->next.Get())
        if (link == this) return false;
    last->next.Assign(subset);
    return true;
}

void cMeshSubset::RemoveSubset(cMeshSubset* subset) {
    if (!subset || subset == this) return;
    for (cMeshSubset* link = this; link->next; link = link->next.Get()) {
        if (link->next.Get() != subset) continue;
        cRefPtr<cMeshSubset> removed;
        removed.Attach(link->next.Detach());
        link->next = std::move(removed->next);
        return;
    }
}

void cMeshSubset::CreatePipeData(cMesh* mesh) {
    cShaderDefinition* definition = material ? material->GetShaderDefinition() : nullptr;
    if (!definition) return;
    cRefPtr<cPipeData> data;
    data.Attach(definition->CreatePipeData(this, mesh));
    pipeData = std::move(data);
}

cMeshSubset* CreateDrawBatch() {
    return new cMeshSubset;
}

namespace {

// Calls visit with every listed subset's material in the subtree, node before children.
template <class Visit> void ForEachSubsetMaterial(c3dNode* node, Visit& visit) {
    if (!node) return;
    if (c3dObject* object = ClassCast<c3dObject>(node); object && object->HasMesh()) {
        cMesh* mesh = object->GetMesh();
        for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i)
            if (cMaterial* material = mesh->GetSubset(i)->GetMaterial()) visit(*material);
    }
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        ForEachSubsetMaterial(child, visit);
}

bool ShaderNameContains(const cMaterial& material, const char* text) {
    const cShaderDefinition* definition = material.GetShaderDefinition();
    return definition && text && std::strstr(definition->GetName().CStr(), text) != nullptr;
}

} // namespace

void ReplaceTexture(c3dNode* node, cTexture* oldTexture, cTexture* newTexture) {
    auto visit = [&](cMaterial& material) {
        for (int32_t slot = 0; slot < material.GetTextureCount(); ++slot)
            if (material.GetTexture(slot) == oldTexture) material.SetTexture(slot, newTexture);
    };
    ForEachSubsetMaterial(node, visit);
}

void SetColorByShaderName(c3dNode* node, const char* text, const float colour[4]) {
    auto visit = [&](cMaterial& material) {
        if (!ShaderNameContains(material, text)) return;
        std::memcpy(material.GetColorBlock()->diffuse, colour, sizeof(float[4]));
    };
    ForEachSubsetMaterial(node, visit);
}

bool SetTextureByShaderName(c3dNode* node, const char* text, cTexture* texture, int32_t slot) {
    bool changed = false;
    auto visit = [&](cMaterial& material) {
        if (ShaderNameContains(material, text) && material.SetTexture(slot, texture)) changed = true;
    };
    ForEachSubsetMaterial(node, visit);
    return changed;
}
