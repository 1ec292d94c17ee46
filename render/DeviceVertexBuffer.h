#pragma once
// Minimal: a vertex buffer over one device buffer (or a range of a shared one) with its vertex
// count and byte offset, keeping its vertices across device loss; it lacks creation through the
// renderer, locking and ranges of the dynamic buffer.
//
// The renderer's vertex buffer: core's element layout plus the device buffer bound to a stream.
// The stride is the layout's vertex size.
#include "core/VertexBuffer.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceObjectCopy.h"
#include "render/resources/DeviceResource.h"

class cDeviceVertexBuffer : public cVertexBuffer, public cDeviceResource {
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

    void ReleaseDeviceObject() override {
        if (!buffer) return;
        kept = CopyBuffer(*buffer);
        buffer->Release();
        buffer = nullptr;
    }
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override {
        if (buffer) return true;
        if (kept.data.empty()) return true; // nothing was made
        buffer = RestoreBuffer(device, kept);
        if (buffer) kept = {};
        return buffer != nullptr;
    }
    bool IsDefaultPool() const override {
        return buffer ? buffer->GetPool() == D3DPOOL_DEFAULT : kept.pool == D3DPOOL_DEFAULT;
    }

private:
    platform::cGraphicsBuffer* buffer;
    uint32_t vertexCount;
    uint32_t offset;
    sBufferCopy kept;
};
