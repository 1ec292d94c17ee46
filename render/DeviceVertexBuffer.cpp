#include "render/DeviceVertexBuffer.h"

#include "core/DebugLog.h"

#include <limits>
#include <new>

using namespace platform;

cDeviceVertexBuffer::cDeviceVertexBuffer(cGraphicsBuffer* buffer, cVertexFormat* made, uint32_t count, uint32_t flags)
    : cVertexBuffer(made->Elements(), static_cast<int32_t>(made->GetStride())), cKeptDeviceBuffer(buffer),
      vertexCount(count), offset(0), flags(flags), format(made) {}

cDeviceVertexBuffer::cDeviceVertexBuffer(cDynamicVertexBuffer* dynamic, cVertexFormat* made, uint32_t flags)
    : cVertexBuffer(made->Elements(), static_cast<int32_t>(made->GetStride())), cKeptDeviceBuffer(nullptr),
      vertexCount(0), offset(-1), flags(flags), format(made), store(dynamic) {
    store->AddUser(this);
}

cDeviceVertexBuffer::~cDeviceVertexBuffer() {
    if (store) store->RemoveUser(this);
}

uint8_t* cDeviceVertexBuffer::Lock(uint32_t count, uint32_t first, bool readOnly) {
    const uint64_t stride = GetStride();
    uint8_t* data = nullptr;
    uint64_t bytes = 0;
    if (store) {
        vertexCount = count;
        bytes = (uint64_t{first} + count) * stride;
        int64_t position = -1;
        data = static_cast<uint8_t*>(store->Lock(bytes, &position));
        offset = position;
        if (data) data += uint64_t{first} * stride;
        locked = data != nullptr;
    } else {
        bytes = uint64_t{count ? count : vertexCount} * stride;
        const uint64_t start = uint64_t{first} * stride;
        cGraphicsBuffer* buffer = cKeptDeviceBuffer::GetDeviceBuffer();
        void* locked_ = nullptr;
        const uint32_t lockFlags = D3DLOCK_NOSYSLOCK | (readOnly ? D3DLOCK_READONLY : 0);
        constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
        if (buffer && bytes > 0 && bytes <= kMax && start <= kMax &&
            Succeeded(buffer->Lock(static_cast<uint32_t>(start), static_cast<uint32_t>(bytes), &locked_, lockFlags))) {
            data = static_cast<uint8_t*>(locked_);
            locked = true;
        } else {
            if (buffer)
                DebugPrintf("ERROR: A vertex buffer lock of %llu bytes at %llu is outside its %u vertices",
                            static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(start),
                            vertexCount);
            // The caller writes without checking: room of its own that nothing draws from.
            if (bytes <= cDynamicBuffer::kMaxScratch) {
                try {
                    if (scratch.size() < bytes) scratch.resize(static_cast<size_t>(bytes));
                    data = scratch.data();
                } catch (const std::bad_alloc&) {
                    data = nullptr;
                }
            }
        }
    }
    SetData(data);
    return data;
}

void cDeviceVertexBuffer::Unlock() {
    if (locked) {
        if (store)
            store->Unlock();
        else if (cGraphicsBuffer* buffer = cKeptDeviceBuffer::GetDeviceBuffer())
            buffer->Unlock();
    }
    locked = false;
    SetData(nullptr);
}
