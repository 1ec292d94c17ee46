#include "render/DynamicBuffer.h"

#include "core/DebugLog.h"
#include "render/DeviceVertexBuffer.h"

#include <algorithm>

#include <new>

using namespace platform;

bool cDynamicBuffer::Create(cGraphicsDevice& device) {
    ReleaseDeviceObject();
    const uint32_t usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    const HRESULT result = type == D3DRTYPE_VERTEXBUFFER
                               ? device.CreateVertexBuffer(size, usage, 0, D3DPOOL_DEFAULT, &buffer)
                               : device.CreateIndexBuffer(size, usage, format, D3DPOOL_DEFAULT, &buffer);
    if (!Succeeded(result)) buffer = nullptr;
    position = 0;
    return buffer != nullptr;
}

void cDynamicBuffer::ReleaseDeviceObject() {
    if (buffer) buffer->Release();
    buffer = nullptr;
}

int64_t cDynamicBuffer::Take(uint32_t bytes) {
    const uint64_t rounded = (static_cast<uint64_t>(bytes) + kGranularity - 1) / kGranularity * kGranularity;
    if (!buffer || bytes == 0 || rounded > size - position) return -1;
    const int64_t offset = position;
    position += static_cast<uint32_t>(rounded);
    return offset;
}

void* cDynamicBuffer::Lock(uint64_t bytes, int64_t* offset) {
    if (offset) *offset = -1;
    if (buffer && bytes > 0 && bytes <= size - position) {
        void* data = nullptr;
        const uint32_t flags = position == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
        if (Succeeded(buffer->Lock(position, static_cast<uint32_t>(bytes), &data, flags))) {
            ++dynamicLocks;
            locked = true;
            if (offset) *offset = position;
            position += static_cast<uint32_t>(bytes);
            return data;
        }
    }
    if (buffer)
        DebugPrintf("ERROR: A dynamic buffer lock of %llu bytes does not fit the %u bytes left this frame",
                    static_cast<unsigned long long>(bytes), size - position);
    // The caller writes without checking: give it room of its own that nothing draws from. Sizes
    // no frame could draw (counts from a damaged file) get nothing.
    if (bytes > kMaxScratch) return nullptr;
    try {
        if (scratch.size() < bytes) scratch.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return scratch.data();
}

void cDynamicBuffer::Unlock() {
    if (locked && buffer) buffer->Unlock();
    locked = false;
}

void cDynamicBuffer::EndFrame() {
    {
        std::lock_guard lock(usersMutex);
        for (cDeviceVertexBuffer* user : users)
            user->Invalidate();
    }
    position = 0;
    dynamicLocks = 0;
}

void cDynamicBuffer::AddUser(cDeviceVertexBuffer* user) {
    std::lock_guard lock(usersMutex);
    if (std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
}

void cDynamicBuffer::RemoveUser(cDeviceVertexBuffer* user) {
    std::lock_guard lock(usersMutex);
    std::erase(users, user);
}

size_t cDynamicBuffer::UserCount() const {
    std::lock_guard lock(usersMutex);
    return users.size();
}
