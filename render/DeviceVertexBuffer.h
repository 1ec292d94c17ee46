#pragma once
// The renderer's vertex buffer: core's element layout plus the device buffer bound to a stream.
// The stride is the layout's vertex size.
//
// A static buffer owns its device buffer (kept across a re-creation of the device) and locks it
// in place. A dynamic one (made with the dynamic flag) owns none: every lock appends its vertices
// to the renderer's shared dynamic buffer for the frame and sets the buffer's offset there; at the
// end of the frame the offset becomes -1 and draws from the buffer are skipped until it is
// written again.
#include "core/RefCounted.h"
#include "core/VertexBuffer.h"
#include "render/DynamicBuffer.h"
#include "render/resources/KeptDeviceBuffer.h"
#include "render/resources/VertexFormat.h"

#include <cstdint>
#include <span>
#include <vector>

class cDeviceVertexBuffer : public cVertexBuffer, public cKeptDeviceBuffer {
public:
    // Buffers of this kind must hold every vertex an indexed draw names.
    static constexpr uint32_t kKindCheckedCount = 0x40000001;

    // Over a device buffer made elsewhere (or a range of one at offset).
    cDeviceVertexBuffer(platform::cGraphicsBuffer* buffer, std::span<const cVertexElement> elements, int32_t vertexSize,
                        uint32_t vertexCount, uint32_t offset = 0)
        : cVertexBuffer(elements, vertexSize), cKeptDeviceBuffer(buffer), vertexCount(vertexCount), offset(offset) {}
    // A static buffer of count vertices of the format over its own device buffer (null when the
    // device made none: locks then go to scratch memory).
    cDeviceVertexBuffer(platform::cGraphicsBuffer* buffer, cVertexFormat* format, uint32_t count, uint32_t flags);
    // A dynamic buffer taking its ranges of the shared dynamic buffer.
    cDeviceVertexBuffer(cDynamicVertexBuffer* store, cVertexFormat* format, uint32_t flags);
    ~cDeviceVertexBuffer() override;

    // The first byte of count vertices from vertex first, for writing (or reading when readOnly).
    // A static buffer locked with count 0 locks all its vertices. A lock the buffer cannot serve
    // gets scratch memory of the asked size (logged), or null past the scratch limit.
    uint8_t* Lock(uint32_t count, uint32_t first = 0, bool readOnly = false);
    void Unlock();
    // The range of the dynamic buffer is gone (end of frame).
    void Invalidate() { offset = -1; }

    bool IsDynamic() const { return static_cast<bool>(store); }
    uint32_t GetFlags() const { return flags; }
    uint32_t GetVertexCount() const { return vertexCount; }
    cVertexFormat* GetFormat() const { return format.Get(); }
    // Bytes into the device buffer; -1 for a dynamic buffer not written this frame.
    int64_t GetOffset() const { return offset; }
    uint32_t GetStride() const { return static_cast<uint32_t>(VertexSize()); }
    platform::cGraphicsBuffer* GetDeviceBuffer() const {
        return store ? store->GetDeviceBuffer() : cKeptDeviceBuffer::GetDeviceBuffer();
    }

private:
    uint32_t vertexCount;
    int64_t offset;
    uint32_t flags = 0;
    cRefPtr<cVertexFormat> format;
    cRefPtr<cDynamicVertexBuffer> store;
    bool locked = false;
    std::vector<uint8_t> scratch;
};
