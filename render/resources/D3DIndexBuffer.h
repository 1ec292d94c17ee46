#pragma once
// An index buffer of the renderer (16-bit or 32-bit indices) over a store of its own, kept across
// a re-creation of the device.
#include "core/RefCounted.h"
#include "core/pool/PoolAllocator.h"
#include "render/resources/D3DBufferStore.h"

#include <cstdint>

class cD3DIndexBuffer : public cRefCounted, public cPooledObject<cD3DIndexBuffer, 32> {
public:
    // count indices of format (D3DFMT_INDEX16 or D3DFMT_INDEX32) with the flags, in store (may be
    // null: locks then go to scratch memory of the buffer's own store).
    cD3DIndexBuffer(uint32_t count, uint32_t format, uint32_t flags, cD3DIndexStore* store)
        : count(count), format(format), flags(flags), store(store) {}

    // Bytes per index: 2, 4, or 0 for another format.
    static uint32_t IndexSize(uint32_t format);
    // The first byte of count indices from index first (count 0: all of them); a lock the store
    // cannot serve gets scratch memory (logged), or null past the scratch limit.
    uint8_t* Lock(uint32_t count, uint32_t first = 0, bool readOnly = false);
    void Unlock();
    void Invalidate() { offset = -1; }

    uint32_t GetCount() const { return count; }
    uint32_t GetFormat() const { return format; }
    uint32_t GetFlags() const { return flags; }
    int64_t GetOffset() const { return offset; }
    cD3DIndexStore* GetStore() const { return store.Get(); }
    platform::cGraphicsBuffer* GetDeviceBuffer() const { return store ? store->GetDeviceBuffer() : nullptr; }

private:
    uint32_t count = 0;
    uint32_t format = D3DFMT_INDEX16;
    uint32_t flags = 0;
    int64_t offset = 0;
    cRefPtr<cD3DIndexStore> store;
    bool locked = false;
};
