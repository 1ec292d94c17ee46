#pragma once
// Minimal: a vertex buffer over one device buffer (or a range of a shared one) with its vertex
// count and byte offset; it lacks creation through the renderer, registration, locking, ranges of
// the dynamic buffer and the copy kept across device loss.
//
// The renderer's vertex buffer: core's element layout plus the device buffer bound to a stream.
// The stride is the layout's vertex size.
#include "core/VertexBuffer.h"
#include "platform/graphics/GraphicsDevice.h"

class cDeviceVertexBuffer : public cVertexBuffer {
public:
    // Buffers of this kind must hold every vertex an indexed draw names.
    static constexpr uint32_t kKindCheckedCount = 0x40000001;

    cDeviceVertexBuffer(platform::cGraphicsBuffer* buffer, std::span<const cVertexElement> elements, int32_t vertexSize,
                        uint32_t vertexCount, uint32_t offset = 0)
        : cVertexBuffer(elements, vertexSize), buffer(buffer), vertexCount(vertexCount), offset(offset) {
        if (buffer) buffer->AddRef();
    }
    ~cDeviceVertexBuffer() override {
        if (buffer) buffer->Release();
    }

    platform::cGraphicsBuffer* GetDeviceBuffer() const { return buffer; }
    uint32_t GetVertexCount() const { return vertexCount; }
    uint32_t GetOffset() const { return offset; }
    uint32_t GetStride() const { return static_cast<uint32_t>(VertexSize()); }

private:
    platform::cGraphicsBuffer* buffer;
    uint32_t vertexCount;
    uint32_t offset;
};
