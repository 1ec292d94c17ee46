#pragma once
// Minimal: one device buffer handed out in ranges that last a frame; it lacks the list of buffer
// objects holding ranges (their withdrawal at the end of the frame) and the fill-position words'
// other uses.
//
// The renderer's two dynamic buffers (16 MiB of vertices, 1 MiB of 16-bit indices, dynamic and
// write-only in the default pool): drawing code takes ranges of them for geometry it writes every
// frame. Being default-pool objects they give up their device buffer when the device is lost and
// make a new one afterwards.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"

#include <cstdint>

class cDynamicBuffer : public cRefCounted {
public:
    static constexpr uint32_t kGranularity = 4096;

    cDynamicBuffer(uint32_t type, uint32_t size, uint32_t format) : type(type), size(size), format(format) {}
    ~cDynamicBuffer() override { ReleaseDeviceObject(); }

    // Makes the device buffer (again); false when the device refuses.
    bool Create(platform::cGraphicsDevice& device);
    void ReleaseDeviceObject();
    bool HasDeviceObject() const { return buffer != nullptr; }
    platform::cGraphicsBuffer* GetDeviceBuffer() const { return buffer; }

    // The offset of a range of bytes for this frame, rounded up to the granularity, or -1 when the
    // frame has used the buffer up (or there is no device buffer).
    int64_t Take(uint32_t bytes);
    // Every range handed out this frame is withdrawn.
    void EndFrame() { position = 0; }
    uint32_t Position() const { return position; }

private:
    uint32_t type;
    uint32_t size;
    uint32_t format;
    uint32_t position = 0;
    platform::cGraphicsBuffer* buffer = nullptr;
};

class cDynamicVertexBuffer : public cDynamicBuffer {
public:
    static constexpr uint32_t kSize = 0x1000000;
    cDynamicVertexBuffer() : cDynamicBuffer(D3DRTYPE_VERTEXBUFFER, kSize, 0) {}
};

class cDynamicIndexBuffer : public cDynamicBuffer {
public:
    static constexpr uint32_t kSize = 0x100000;
    cDynamicIndexBuffer() : cDynamicBuffer(D3DRTYPE_INDEXBUFFER, kSize, D3DFMT_INDEX16) {}
};
