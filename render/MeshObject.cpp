#include "render/MeshObject.h"

#include "render/Material.h"
#include "render/Renderer.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t kManaged = 1;
constexpr uint32_t kDynamicWriteOnly = 0x11000;
constexpr uint32_t kIndex16 = 101;
constexpr uint32_t kIndex32 = 102;

// A new drawable holding a new mesh (the object's reference is the caller's); mesh is null when the
// pool had none.
c3dObject* NewObjectWithMesh(const cString& name, cMesh*& mesh) {
    mesh = nullptr;
    auto* object = new c3dObject(name);
    if (!object) return nullptr;
    cRefPtr<cMesh> made;
    made.Attach(new cMesh);
    object->SetMesh(0, made.Get());
    mesh = made.Get();
    return object;
}

} // namespace

cD3DIndexBuffer* CreateQuadIndexBuffer(uint32_t quads) {
    constexpr uint32_t kMaxQuads = 65536 / 4;
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || quads == 0 || quads > kMaxQuads) return nullptr;
    cD3DIndexBuffer* buffer = renderer->CreateIndexBuffer(quads * 6, kManaged, kIndex16);
    if (!buffer) return nullptr;
    if (auto* out = reinterpret_cast<uint16_t*>(buffer->Lock(quads * 6, 0))) {
        for (uint32_t k = 0; k < quads; ++k) {
            const auto e = static_cast<uint16_t>(4 * k);
            const uint16_t quad[6] = {e,
                                      static_cast<uint16_t>(e + 1),
                                      static_cast<uint16_t>(e + 2),
                                      static_cast<uint16_t>(e + 2),
                                      static_cast<uint16_t>(e + 1),
                                      static_cast<uint16_t>(e + 3)};
            std::copy(std::begin(quad), std::end(quad), out + 6 * k);
        }
        buffer->Unlock();
    }
    return buffer;
}

c3dObject* CreateMeshObject(const cString& name, const cString& vertexFormatName, const cString& shaderFileName,
                            int32_t primitiveType, uint32_t vertexCount, int32_t primitiveCount, uint32_t indexCount) {
    cMesh* mesh = nullptr;
    c3dObject* object = NewObjectWithMesh(name, mesh);
    if (!mesh) return object;
    cRefPtr<cMaterial> material;
    material.Attach(CreateMaterialByName(shaderFileName));
    FillMesh(mesh, vertexFormatName, material.Get(), primitiveType, vertexCount, primitiveCount, indexCount);
    return object;
}

cMesh* AttachNewMesh(c3dObject* object, const cString& vertexFormatName, cMaterial* material, int32_t primitiveType,
                     uint32_t vertexCount, int32_t primitiveCount, uint32_t indexCount) {
    if (!object) return nullptr;
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    if (!mesh) return nullptr;
    object->SetMesh(0, mesh.Get());
    FillMesh(mesh.Get(), vertexFormatName, material, primitiveType, vertexCount, primitiveCount, indexCount);
    return mesh.Get();
}

void FillMesh(cMesh* mesh, const cString& vertexFormatName, cMaterial* material, int32_t primitiveType,
              uint32_t vertexCount, int32_t primitiveCount, uint32_t indexCount) {
    cRenderer* renderer = cRenderer::Instance();
    if (renderer) {
        cRefPtr<cVertexFormat> format;
        format.Attach(renderer->GetVertexFormat(vertexFormatName));
        cRefPtr<cD3DVertexBuffer> stream;
        stream.Attach(
            renderer->CreateVertexBuffer(vertexCount, vertexCount == 0 ? kDynamicWriteOnly : kManaged, format.Get()));
        mesh->SetVertexStream(0, stream.Get());
        if (indexCount != 0) {
            cRefPtr<cD3DIndexBuffer> indices;
            indices.Attach(
                renderer->CreateIndexBuffer(indexCount, kManaged, vertexCount <= 65535 ? kIndex16 : kIndex32));
            mesh->SetIndexBuffer(indices.Get());
        }
    }
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    if (!subset) return;
    subset->SetPrimitiveType(primitiveType);
    subset->SetFirstVertex(0);
    subset->SetVertexCount(static_cast<int32_t>(vertexCount));
    subset->SetFirstIndex(0);
    subset->SetPrimitiveCount(primitiveCount);
    subset->BuildVertexDeclaration(mesh);
    subset->SetMaterial(material);
    // On an instancing shader the subset draws through its instance group, which needs the data.
    subset->CreatePipeData(mesh);
    mesh->AddSubset(subset.Get());
}

c3dObject* CreateInstancedMeshObject(const cString& name, cVertexFormat* instanceFormat, cMesh* sourceMesh,
                                     cMeshSubset* sourceSubset, uint32_t ownCapacity) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !instanceFormat || !sourceMesh || !sourceSubset) return nullptr;
    cD3DVertexBuffer* geometry = sourceSubset->GetVertexStream(0);
    if (!geometry) geometry = sourceMesh->GetVertexStream(0);
    if (!geometry || !geometry->GetFormat()) return nullptr;

    cMesh* mesh = nullptr;
    c3dObject* object = NewObjectWithMesh(name, mesh);
    if (!mesh) return object;

    cRefPtr<cD3DVertexBuffer> instances;
    instances.Attach(renderer->CreateVertexBuffer(ownCapacity, ownCapacity ? kManaged : kDynamicWriteOnly, instanceFormat));
    if (instances) instances->SetStreamFrequency(cD3DVertexBuffer::kInstanceData);
    // Instanced draws repeat the geometry once per instance.
    geometry->SetStreamFrequency(cD3DVertexBuffer::kIndexedData);
    mesh->SetVertexStream(0, geometry);
    mesh->SetVertexStream(1, instances.Get());
    mesh->SetIndexBuffer(sourceMesh->GetIndexBuffer());

    cRefPtr<cMaterial> material;
    if (cMaterial* source = sourceSubset->GetMaterial()) material.Attach(cMaterial::CopyConstruct(*source));

    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    if (!subset) return object;
    subset->SetPrimitiveType(sourceSubset->GetPrimitiveType());
    subset->SetFirstVertex(sourceSubset->GetFirstVertex());
    subset->SetVertexCount(sourceSubset->GetVertexCount());
    subset->SetFirstIndex(sourceSubset->GetFirstIndex());
    subset->SetPrimitiveCount(sourceSubset->GetPrimitiveCount());
    subset->SetIndexed(sourceSubset->IsIndexed());
    subset->SetMaterial(material.Get());
    subset->AddVertexStream(geometry);
    subset->AddVertexStream(instances.Get());
    sVertexDeclarationKey key;
    key.formats[key.count++] = geometry->GetFormat();
    key.formats[key.count++] = instanceFormat;
    cRefPtr<cVertexDeclaration> declaration;
    declaration.Attach(renderer->GetVertexDeclaration(key));
    subset->SetVertexDeclaration(declaration.Get());
    mesh->AddSubset(subset.Get());
    return object;
}
