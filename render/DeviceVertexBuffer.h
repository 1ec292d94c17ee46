#pragma once
// Minimal: a vertex buffer over one device buffer (or a range of a shared one) with its vertex
// count and byte offset, keeping its vertices across device loss; it lacks creation through the
// renderer, locking and ranges of the dynamic buffer.
//
// The renderer's vertex buffer: core's element layout plus the device buffer bound to a stream.
// The stride is the layout's vertex size.
#include "core/VertexBuffer.h"
#include "render/resources/KeptDeviceBuffer.h"

class cDeviceVertexBuffer : public cVertexBuffer, public cKeptDeviceBuffer {
public:
    // Buffers of this kind must hold every vertex an indexed draw names.
    static constexpr uint32_t kKindCheckedCount = 0x40000001;

    cDeviceVertexBuffer(platform::cGraphicsBuffer* buffer, std::span<const cVertexElement> elements, int32_t vertexSize,
                        uint32_t vertexCount, uint32_t offset = 0)
        : cVertexBuffer(elements, vertexSize), cKeptDeviceBuffer(buffer), vertexCount(vertexCount), offset(offset) {}

    uint32_t GetVertexCount() const { return vertexCount; }
    uint32_t GetOffset() const { return offset; }
    uint32_t GetStride() const { return static_cast<uint32_t>(VertexSize()); }

private:
    uint32_t vertexCount;
    uint32_t offset;
};
