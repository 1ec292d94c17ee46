#include "render/IndexBuffer.h"

#include "core/DebugLog.h"
#include "render/DynamicBuffer.h"

#include <limits>
#include <new>

using namespace platform;

uint32_t cIndexBuffer::IndexSize(uint32_t format) {
    return format == D3DFMT_INDEX16 ? 2 : format == D3DFMT_INDEX32 ? 4 : 0;
}

uint8_t* cIndexBuffer::Lock(uint32_t lockCount, uint32_t first, bool readOnly) {
    const uint64_t size = IndexSize(format);
    const uint64_t bytes = uint64_t{lockCount ? lockCount : count} * size;
    const uint64_t start = uint64_t{first} * size;
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    cGraphicsBuffer* buffer = GetDeviceBuffer();
    void* data = nullptr;
    const uint32_t lockFlags = D3DLOCK_NOSYSLOCK | (readOnly ? D3DLOCK_READONLY : 0);
    if (buffer && bytes > 0 && bytes <= kMax && start <= kMax &&
        Succeeded(buffer->Lock(static_cast<uint32_t>(start), static_cast<uint32_t>(bytes), &data, lockFlags))) {
        locked = true;
        return static_cast<uint8_t*>(data);
    }
    if (buffer)
        DebugPrintf("ERROR: An index buffer lock of %llu bytes at %llu is outside its %u indices",
                    static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(start), count);
    if (bytes > cDynamicBuffer::kMaxScratch) return nullptr;
    try {
        if (scratch.size() < bytes) scratch.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return scratch.data();
}

void cIndexBuffer::Unlock() {
    if (locked)
        if (cGraphicsBuffer* buffer = GetDeviceBuffer()) buffer->Unlock();
    locked = false;
}
