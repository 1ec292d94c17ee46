#pragma once
// The renderer's two dynamic buffers (16 MiB of vertices, 1 MiB of 16-bit indices, dynamic and
// write-only in the default pool): drawing code takes ranges of them for geometry it writes every
// frame. Dynamic vertex buffers lock their vertices into the vertex one and are its users: at the
// end of a frame each user's range is withdrawn (offset -1) and the buffer is filled from its
// start again. Being default-pool objects they give up their device buffer when the device is
// lost and make a new one afterwards.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"

#include <cstdint>
#include <mutex>
#include <vector>

class cDeviceVertexBuffer;

class cDynamicBuffer : public cRefCounted {
public:
    static constexpr uint32_t kGranularity = 4096;
    // The largest refused lock that still gets scratch memory.
    static constexpr uint64_t kMaxScratch = 64ull << 20;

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
    // Locks size bytes at the frame's append position: the first lock of a frame discards the
    // buffer's contents, later ones promise not to overwrite what the frame wrote. *offset gets
    // the bytes' offset in the buffer. When the frame's room is used up, or there is no device
    // buffer, the lock is refused with a log line: *offset is -1 (draws from it are skipped) and
    // the caller writes into scratch memory of the asked size. Null only for a size beyond
    // kMaxScratch or when memory runs out.
    void* Lock(uint64_t size, int64_t* offset);
    void Unlock();
    // Locks since the frame began.
    uint32_t DynamicLocks() const { return dynamicLocks; }
    // Every user's range is withdrawn (in the order they came) and the buffer fills from its
    // start again.
    void EndFrame();
    // The dynamic vertex buffers writing into this one (each listed once).
    void AddUser(cDeviceVertexBuffer* user);
    void RemoveUser(cDeviceVertexBuffer* user);
    size_t UserCount() const;
    uint32_t Position() const { return position; }

private:
    uint32_t type;
    uint32_t size;
    uint32_t format;
    uint32_t position = 0;
    uint32_t dynamicLocks = 0;
    bool locked = false;
    std::vector<uint8_t> scratch;
    platform::cGraphicsBuffer* buffer = nullptr;
    mutable std::mutex usersMutex;
    std::vector<cDeviceVertexBuffer*> users;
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
