#include "render/resources/D3DIndexBuffer.h"

using namespace platform;

uint32_t cD3DIndexBuffer::IndexSize(uint32_t format) {
    return format == D3DFMT_INDEX16 ? 2 : format == D3DFMT_INDEX32 ? 4 : 0;
}

uint8_t* cD3DIndexBuffer::Lock(uint32_t lockCount, uint32_t first, bool readOnly) {
    if (!store) return nullptr;
    const uint64_t size = IndexSize(format);
    int64_t position = -1;
    auto* data = static_cast<uint8_t*>(
        store->Lock(uint64_t{lockCount ? lockCount : count} * size, uint64_t{first} * size, &position, readOnly));
    locked = position >= 0;
    // A range of the shared dynamic store lies where the store stood: draws start there.
    if (store->IsShared()) offset = position;
    return data;
}

void cD3DIndexBuffer::Unlock() {
    if (locked && store) store->Unlock();
    locked = false;
}
