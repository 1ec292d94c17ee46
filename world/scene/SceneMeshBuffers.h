#pragma once
// The device vertex and index buffers of a mesh that the game builds in code (a fish school, a
// flag cloth): made on the renderer's device in the managed pool with 16-bit indices, filled at
// once, and rewritten in place when the mesh moves. Both buffers keep their bytes across a lost
// device like every renderer buffer.
#include "core/RefCounted.h"
#include "core/VertexBuffer.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"

#include <cstdint>
#include <span>

class c3dObject;
class cMaterial;
class cRenderer;
class cString;

class cSceneMeshBuffers {
public:
    // Makes both buffers under the device lock and copies the data in; false (and no buffers)
    // without a device, without vertices or indices, or when the device refuses.
    // With a format whose stride is vertexSize the vertex buffer carries it, so that a mesh subset
    // can declare the stream; otherwise it carries the bare elements.
    bool Create(cRenderer& renderer, std::span<const cVertexElement> elements, int32_t vertexSize, uint32_t vertexCount,
                const void* vertexData, std::span<const uint16_t> indexData, cVertexFormat* format = nullptr);
    // Overwrites the first bytes of the vertex buffer under the device lock; false without a
    // buffer or when the data is longer than the buffer.
    bool WriteVertices(cRenderer& renderer, const void* data, uint32_t bytes);
    void Release();

    // Gives the object its mesh over a code-built mesh's buffers: one triangle-list subset of
    // vertexCount vertices and triangleCount triangles with the material, which is made from the
    // shader on first use with the texture (when one is named) on stage 0. False, and no mesh,
    // without a device, either buffer, a vertex format or the material.
    static bool AttachMesh(c3dObject& object, cRefPtr<cMaterial>& material, const char* shader, const cString& texture,
                           cD3DVertexBuffer* vertices, cD3DIndexBuffer* indices, int32_t vertexCount,
                           int32_t triangleCount);

    bool IsCreated() const { return vertices.Get() != nullptr; }
    cD3DVertexBuffer* Vertices() const { return vertices.Get(); }
    cD3DIndexBuffer* Indices() const { return indices.Get(); }

private:
    cRefPtr<cD3DVertexBuffer> vertices;
    cRefPtr<cD3DIndexBuffer> indices;
};
