#pragma once
// An index buffer of the renderer (16-bit or 32-bit indices) over its own device buffer, kept
// across a re-creation of the device.
#include "core/RefCounted.h"
#include "render/resources/KeptDeviceBuffer.h"

#include <cstdint>
#include <vector>

class cIndexBuffer : public cRefCounted, public cKeptDeviceBuffer {
public:
    // Over a device buffer made elsewhere.
    explicit cIndexBuffer(platform::cGraphicsBuffer* buffer) : cKeptDeviceBuffer(buffer) {}
    // count indices of format (D3DFMT_INDEX16 or D3DFMT_INDEX32); null buffer when the device made
    // none (locks then go to scratch memory).
    cIndexBuffer(platform::cGraphicsBuffer* buffer, uint32_t count, uint32_t format, uint32_t flags)
        : cKeptDeviceBuffer(buffer), count(count), format(format), flags(flags) {}

    // Bytes per index: 2, 4, or 0 for another format.
    static uint32_t IndexSize(uint32_t format);
    // The first byte of count indices from index first (count 0: all of them); a lock the buffer
    // cannot serve gets scratch memory (logged), or null past the scratch limit.
    uint8_t* Lock(uint32_t count, uint32_t first = 0, bool readOnly = false);
    void Unlock();

    uint32_t GetCount() const { return count; }
    uint32_t GetFormat() const { return format; }
    uint32_t GetFlags() const { return flags; }

private:
    uint32_t count = 0;
    uint32_t format = D3DFMT_INDEX16;
    uint32_t flags = 0;
    bool locked = false;
    std::vector<uint8_t> scratch;
};
