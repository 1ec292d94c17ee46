#include "render/resources/D3DBufferStore.h"

#include "core/DebugLog.h"
#include "render/Renderer.h"
#include "render/resources/D3DVertexBuffer.h"

#include <algorithm>
#include <limits>
#include <new>

using namespace platform;

cD3DBufferStore::cD3DBufferStore(uint32_t type, uint32_t format, uint32_t capacity)
    : type(type), format(format), shared(true), flags(0x1000), capacity(capacity) {}

cD3DBufferStore::cD3DBufferStore(uint32_t type, cGraphicsBuffer* made, uint32_t flags, uint32_t capacity)
    : type(type), flags(flags), capacity(capacity) {
    Attach(made, flags, capacity);
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    if (type == D3DRTYPE_VERTEXBUFFER)
        renderer->RegisterVertexBuffer(this);
    else
        renderer->RegisterIndexBuffer(this);
}

cD3DBufferStore::~cD3DBufferStore() {
    if (cRenderer* renderer = cRenderer::Instance(); renderer && !shared) {
        if (type == D3DRTYPE_VERTEXBUFFER)
            renderer->UnregisterVertexBuffer(this);
        else
            renderer->UnregisterIndexBuffer(this);
    }
    ReleaseDeviceBuffer();
}

void cD3DBufferStore::Attach(cGraphicsBuffer* made, uint32_t newFlags, uint32_t newCapacity) {
    if (made) made->AddRef();
    ReleaseDeviceBuffer();
    buffer = made;
    flags = newFlags;
    capacity = newCapacity;
    if (buffer) format = buffer->GetFormat();
}

bool cD3DBufferStore::Recreate(cGraphicsDevice& device) {
    if (!shared) return true;
    ReleaseDeviceBuffer();
    const uint32_t usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    cGraphicsBuffer* made = nullptr;
    const HRESULT result = type == D3DRTYPE_VERTEXBUFFER
                               ? device.CreateVertexBuffer(capacity, usage, 0, D3DPOOL_DEFAULT, &made)
                               : device.CreateIndexBuffer(capacity, usage, format, D3DPOOL_DEFAULT, &made);
    if (!Succeeded(result)) made = nullptr;
    buffer = made; // adopts the creation reference
    position = 0;
    return buffer != nullptr;
}

void cD3DBufferStore::ReleaseDeviceBuffer() {
    if (buffer) buffer->Release();
    buffer = nullptr;
    lockDepth = 0;
}

int64_t cD3DBufferStore::Take(uint32_t bytes) {
    const uint64_t rounded = (static_cast<uint64_t>(bytes) + kGranularity - 1) / kGranularity * kGranularity;
    if (!buffer || bytes == 0 || rounded > capacity - position) return -1;
    const int64_t offset = position;
    position += static_cast<uint32_t>(rounded);
    return offset;
}

void* cD3DBufferStore::Lock(uint64_t size, uint64_t offset, int64_t* outPosition, bool readOnly) {
    if (outPosition) *outPosition = -1;
    const uint64_t start = (shared ? position : 0) + offset;
    if (buffer && size > 0 && start <= capacity && size <= capacity - start) {
        void* data = nullptr;
        uint32_t lockFlags = D3DLOCK_NOSYSLOCK | (readOnly ? D3DLOCK_READONLY : 0);
        if (shared) lockFlags = position == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
        if (Succeeded(buffer->Lock(static_cast<uint32_t>(start), static_cast<uint32_t>(size), &data, lockFlags))) {
            if (outPosition) *outPosition = shared ? position : 0;
            if (shared) {
                ++dynamicLocks;
                position = static_cast<uint32_t>(start + size);
            }
            ++lockDepth;
            return data;
        }
    }
    if (buffer && shared)
        DebugPrintf("ERROR: A dynamic buffer lock of %llu bytes does not fit the %u bytes left this frame",
                    static_cast<unsigned long long>(offset + size), capacity - position);
    else if (buffer)
        DebugPrintf("ERROR: A buffer lock of %llu bytes at %llu does not fit the %u bytes of its store",
                    static_cast<unsigned long long>(size), static_cast<unsigned long long>(start), capacity);
    // The caller writes without checking: give it room of its own that nothing draws from. Sizes
    // no frame could draw (counts from a damaged file) get nothing.
    if (size > kMaxScratch) return nullptr;
    try {
        if (scratch.size() < size) scratch.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return scratch.data();
}

void cD3DBufferStore::Unlock() {
    if (lockDepth == 0 || !buffer) return;
    buffer->Unlock();
    --lockDepth;
}

void cD3DBufferStore::Rewind() {
    {
        std::lock_guard lock(usersMutex);
        for (cD3DVertexBuffer* user : users)
            user->Invalidate();
    }
    position = 0;
    dynamicLocks = 0;
}

void cD3DBufferStore::AddUser(cD3DVertexBuffer* user) {
    std::lock_guard lock(usersMutex);
    if (std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
}

void cD3DBufferStore::RemoveUser(cD3DVertexBuffer* user) {
    std::lock_guard lock(usersMutex);
    std::erase(users, user);
}

size_t cD3DBufferStore::UserCount() const {
    std::lock_guard lock(usersMutex);
    return users.size();
}

void cD3DBufferStore::ReleaseDeviceObject() {
    if (!buffer) return;
    if (!shared) kept = CopyBuffer(*buffer);
    ReleaseDeviceBuffer();
}

bool cD3DBufferStore::RecreateDeviceObject(cGraphicsDevice& device) {
    if (buffer || shared) return true;
    if (kept.data.empty()) return true; // nothing was made
    buffer = RestoreBuffer(device, kept);
    if (buffer) kept = {};
    return buffer != nullptr;
}

bool cD3DBufferStore::IsDefaultPool() const {
    if (shared) return true;
    return buffer ? buffer->GetPool() == D3DPOOL_DEFAULT : kept.pool == D3DPOOL_DEFAULT;
}
