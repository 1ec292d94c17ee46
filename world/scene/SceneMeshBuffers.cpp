#include "world/scene/SceneMeshBuffers.h"

#include "core/String.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/PixelFormat.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <cstring>

namespace {

// Copies bytes into the start of a device buffer.
bool Fill(platform::cGraphicsBuffer& buffer, const void* data, uint32_t bytes) {
    if (bytes > buffer.GetLength()) return false;
    void* target = nullptr;
    if (buffer.Lock(0, bytes, &target) != D3D_OK || !target) return false;
    std::memcpy(target, data, bytes);
    buffer.Unlock();
    return true;
}

} // namespace

bool cSceneMeshBuffers::Create(cRenderer& renderer, std::span<const cVertexElement> elements, int32_t vertexSize,
                               uint32_t vertexCount, const void* vertexData, std::span<const uint16_t> indexData,
                               cVertexFormat* format) {
    Release();
    if (vertexSize <= 0 || vertexCount == 0 || indexData.empty() || !vertexData) return false;
    const uint64_t vertexBytes = static_cast<uint64_t>(vertexCount) * static_cast<uint32_t>(vertexSize);
    const uint64_t indexBytes = indexData.size_bytes();
    if (vertexBytes > UINT32_MAX || indexBytes > UINT32_MAX) return false;

    cDeviceLockGuard guard(renderer);
    platform::cGraphicsDevice* device = renderer.GetDevice();
    if (!device) return false;
    platform::cGraphicsBuffer* vertexBuffer = nullptr;
    platform::cGraphicsBuffer* indexBuffer = nullptr;
    bool made = device->CreateVertexBuffer(static_cast<uint32_t>(vertexBytes), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                           &vertexBuffer) == D3D_OK &&
                vertexBuffer &&
                device->CreateIndexBuffer(static_cast<uint32_t>(indexBytes), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                          D3DPOOL_MANAGED, &indexBuffer) == D3D_OK &&
                indexBuffer;
    made = made && Fill(*vertexBuffer, vertexData, static_cast<uint32_t>(vertexBytes)) &&
           Fill(*indexBuffer, indexData.data(), static_cast<uint32_t>(indexBytes));
    if (made) {
        // The wrappers take references of their own.
        cRefPtr<cD3DVertexStore> vertexStore;
        vertexStore.Attach(new cD3DVertexStore(vertexBuffer, D3DPOOL_MANAGED, static_cast<uint32_t>(vertexBytes)));
        cRefPtr<cD3DIndexStore> indexStore;
        indexStore.Attach(new cD3DIndexStore(indexBuffer, D3DPOOL_MANAGED, static_cast<uint32_t>(indexBytes)));
        if (format && format->GetStride() == static_cast<uint32_t>(vertexSize))
            vertices.Attach(new cD3DVertexBuffer(vertexCount, format, vertexStore.Get(), 0));
        else
            vertices.Attach(new cD3DVertexBuffer(vertexStore.Get(), elements, vertexSize, vertexCount));
        const auto indexCount = static_cast<uint32_t>(indexData.size());
        indices.Attach(new cD3DIndexBuffer(indexCount, D3DFMT_INDEX16, D3DPOOL_MANAGED, indexStore.Get()));
    }
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
    return made;
}

bool cSceneMeshBuffers::WriteVertices(cRenderer& renderer, const void* data, uint32_t bytes) {
    if (!vertices.Get()) return false;
    cDeviceLockGuard guard(renderer);
    // A buffer whose device object is gone with the device keeps the old bytes until it is made
    // again; the next write brings it up to date.
    platform::cGraphicsBuffer* buffer = vertices->GetDeviceBuffer();
    return buffer && Fill(*buffer, data, bytes);
}

void cSceneMeshBuffers::Release() {
    vertices.Reset();
    indices.Reset();
}

bool cSceneMeshBuffers::AttachMesh(c3dObject& object, cRefPtr<cMaterial>& material, const char* shader,
                                   const cString& texture, cD3DVertexBuffer* vertices, cD3DIndexBuffer* indices,
                                   int32_t vertexCount, int32_t triangleCount) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice()) return false;
    if (!vertices || !indices || !vertices->GetFormat()) return false;
    if (!material) {
        material.Attach(CreateMaterialByName(cString(shader)));
        if (!material) return false;
        if (texture.Length() != 0) {
            cRefPtr<cTexture> image;
            image.Attach(renderer->GetTexture(texture));
            material->SetTexture(0, image.Get());
        }
    }
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    mesh->SetVertexStream(0, vertices);
    mesh->SetIndexBuffer(indices);
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    if (!subset) return false;
    subset->SetPrimitiveType(D3DPT_TRIANGLELIST);
    subset->SetFirstVertex(0);
    subset->SetVertexCount(vertexCount);
    subset->SetFirstIndex(0);
    subset->SetPrimitiveCount(triangleCount);
    subset->BuildVertexDeclaration(mesh.Get());
    subset->SetMaterial(material.Get());
    mesh->AddSubset(subset.Get());
    mesh->SetBoundingSphere(object.GetLocalBoundingSphere());
    object.SetMesh(0, mesh.Get());
    return true;
}
