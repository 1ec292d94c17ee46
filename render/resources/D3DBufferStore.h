#pragma once
// The store beneath the renderer's vertex and index buffers: one device buffer and its locking.
// A static buffer has a store of its own (or shares another buffer's at an offset); every dynamic
// vertex buffer appends into the renderer's shared dynamic vertex store (16 MiB), which the
// renderer rewinds at the end of each frame: each user's range is withdrawn (offset -1) and the
// store fills from its start again, the first lock of a frame discarding the old contents.
//
// A store of its own keeps a copy of its bytes when the device object goes and makes the buffer
// again from it; the shared dynamic stores keep nothing and are made again by the renderer.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceObjectCopy.h"
#include "render/resources/DeviceResource.h"

#include <cstdint>
#include <mutex>
#include <vector>

class cD3DVertexBuffer;

class cD3DBufferStore : public cRefCounted, public cDeviceResource {
public:
    static constexpr uint32_t kGranularity = 4096;
    // The largest refused lock that still gets scratch memory.
    static constexpr uint64_t kMaxScratch = 64ull << 20;

    ~cD3DBufferStore() override;

    // Holds a reference to buffer (null: none) in place of the one held, with its flags and
    // capacity in bytes.
    void Attach(platform::cGraphicsBuffer* buffer, uint32_t flags, uint32_t capacity);
    // A shared dynamic store makes its device buffer (again); false when the device refuses.
    bool Recreate(platform::cGraphicsDevice& device);
    void ReleaseDeviceBuffer();
    bool HasDeviceObject() const { return buffer != nullptr; }
    platform::cGraphicsBuffer* GetDeviceBuffer() const { return buffer; }
    uint32_t GetCapacity() const { return capacity; }
    uint32_t GetFlags() const { return flags; }
    uint32_t GetFormat() const { return format; }
    bool IsShared() const { return shared; }

    // Locks size bytes at offset. A shared store locks behind what the frame wrote (offset counts
    // from there): the first lock of a frame discards the buffer's contents, later ones promise not
    // to overwrite what the frame wrote, and *outPosition gets the append position before the lock.
    // Other stores lock in place (D3DLOCK_NOSYSLOCK, read-only when asked) and *outPosition gets 0.
    // A lock the store cannot serve (no device buffer, outside the buffer, past the frame's room)
    // is refused with a log line: *outPosition is -1 (draws from it are skipped) and the caller
    // writes into scratch memory of the asked size. Null only for a size beyond kMaxScratch or
    // when memory runs out.
    void* Lock(uint64_t size, uint64_t offset, int64_t* outPosition, bool readOnly = false);
    void Unlock();
    // The offset of a range of bytes for this frame, rounded up to the granularity, or -1 when the
    // frame has used the store up (or there is no device buffer).
    int64_t Take(uint32_t bytes);
    // The per-frame reset: every user's range is withdrawn (in the order they came) and the store
    // fills from its start again.
    void Rewind();
    // Dynamic locks since the last rewind.
    uint32_t DynamicLocks() const { return dynamicLocks; }
    uint32_t Position() const { return position; }
    uint32_t LockDepth() const { return lockDepth; }

    // The dynamic vertex buffers writing into this store (each listed once).
    void AddUser(cD3DVertexBuffer* user);
    void RemoveUser(cD3DVertexBuffer* user);
    size_t UserCount() const;

    // cDeviceResource: a store of its own keeps its bytes across a re-creation of the device.
    void ReleaseDeviceObject() override;
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override;
    bool IsDefaultPool() const override;

protected:
    // A shared store of capacity bytes (dynamic, write-only, default pool; listed by the renderer
    // itself), or a store of its own for one buffer over buffer (may be null), which lists itself in
    // the renderer's vertex-buffer or index-buffer list.
    cD3DBufferStore(uint32_t type, uint32_t format, uint32_t capacity);
    cD3DBufferStore(uint32_t type, platform::cGraphicsBuffer* buffer, uint32_t flags, uint32_t capacity);

private:
    uint32_t type;
    uint32_t format = 0;
    bool shared = false;
    uint32_t flags = 0;
    uint32_t capacity = 0;
    uint32_t position = 0;
    uint32_t lockDepth = 0;
    uint32_t dynamicLocks = 0;
    std::vector<uint8_t> scratch;
    platform::cGraphicsBuffer* buffer = nullptr;
    sBufferCopy kept;
    mutable std::mutex usersMutex;
    std::vector<cD3DVertexBuffer*> users;
};

class cD3DVertexStore : public cD3DBufferStore {
public:
    static constexpr uint32_t kDynamicSize = 0x1000000;
    // The renderer's shared dynamic vertex store.
    cD3DVertexStore() : cD3DBufferStore(D3DRTYPE_VERTEXBUFFER, 0, kDynamicSize) {}
    // A store of its own over buffer.
    cD3DVertexStore(platform::cGraphicsBuffer* buffer, uint32_t flags, uint32_t capacity)
        : cD3DBufferStore(D3DRTYPE_VERTEXBUFFER, buffer, flags, capacity) {}
};

class cD3DIndexStore : public cD3DBufferStore {
public:
    static constexpr uint32_t kDynamicSize = 0x100000;
    // The renderer's shared dynamic store of 16-bit indices.
    cD3DIndexStore() : cD3DBufferStore(D3DRTYPE_INDEXBUFFER, D3DFMT_INDEX16, kDynamicSize) {}
    cD3DIndexStore(platform::cGraphicsBuffer* buffer, uint32_t flags, uint32_t capacity)
        : cD3DBufferStore(D3DRTYPE_INDEXBUFFER, buffer, flags, capacity) {}
};
