#include "platform/graphics/GraphicsDevice.h"

#include "platform/graphics/gl/GlGraphicsDevice.h"
#include "platform/graphics/null/NullGraphicsDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

cGraphicsSurface::cGraphicsSurface(const D3DSURFACE_DESC& desc) : desc(desc) {
    const uint64_t bits = GetFormatBitsPerPixel(desc.Format);
    uint64_t rows = desc.Height;
    uint64_t rowBytes = desc.Width * bits / 8;
    if (IsBlockFormat(desc.Format)) {
        rows = (desc.Height + 3) / 4;
        rowBytes = (desc.Width + 3) / 4 * bits * 2; // 16 texels a block
    }
    pitch = static_cast<int32_t>(rowBytes);
    memory.assign(static_cast<size_t>(rowBytes * rows), 0);
}

HRESULT cGraphicsSurface::LockRect(D3DLOCKED_RECT& locked, uint32_t flags) {
    // A read-only lock leaves the copies a backend keeps elsewhere as they are.
    if (!(flags & D3DLOCK_READONLY)) ++version;
    locked.pBits = memory.data();
    locked.Pitch = pitch;
    return memory.empty() ? D3DERR_INVALIDCALL : D3D_OK;
}

cGraphicsBuffer::cGraphicsBuffer(uint32_t type, uint32_t length, uint32_t usage, uint32_t format, uint32_t pool)
    : type(type), usage(usage), format(format), pool(pool), memory(length, 0) {}

HRESULT cGraphicsBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    if (!(flags & D3DLOCK_READONLY)) ++version;
    lastLockFlags = flags;
    // A size of 0 locks the whole buffer, as Direct3D has it.
    if (size == 0) size = GetLength() - std::min(offset, GetLength());
    if (!data || offset > GetLength() || size > GetLength() - offset) return D3DERR_INVALIDCALL;
    *data = memory.data() + offset;
    return D3D_OK;
}

cGraphicsTexture::cGraphicsTexture(uint32_t width, uint32_t height, uint32_t levelCount, uint32_t usage,
                                   uint32_t format, uint32_t pool) {
    // 0 levels asks for the whole chain down to 1 x 1.
    for (uint32_t level = 0; levelCount == 0 || level < levelCount; ++level) {
        D3DSURFACE_DESC desc;
        desc.Format = format;
        desc.Usage = usage;
        desc.Pool = pool;
        desc.Width = std::max(width >> level, 1u);
        desc.Height = std::max(height >> level, 1u);
        levels.push_back(new cGraphicsSurface(desc));
        levels.back()->owner = this;
        levels.back()->ownerLevel = level;
        if (desc.Width == 1 && desc.Height == 1) break;
    }
}

cGraphicsTexture::~cGraphicsTexture() {
    for (cGraphicsSurface* level : levels) {
        level->owner = nullptr;
        level->Release();
    }
}

cGraphicsSurface* cGraphicsTexture::GetSurfaceLevel(uint32_t level) {
    if (level >= levels.size()) return nullptr;
    levels[level]->AddRef();
    return levels[level];
}

cGraphicsShader::cGraphicsShader(bool pixel, const void* code, uint32_t size)
    : pixel(pixel), code(static_cast<const uint8_t*>(code), static_cast<const uint8_t*>(code) + (code ? size : 0)) {}

// Without a backend that draws, no sample passes, and the count is there as soon as the end is.
HRESULT cGraphicsQuery::Issue(uint32_t flags) {
    if (flags & D3DISSUE_BEGIN) {
        begun = true;
        ended = false;
        samples = 0;
    } else if (flags & D3DISSUE_END) {
        if (!begun) return D3DERR_INVALIDCALL;
        begun = false;
        ended = true;
    }
    return D3D_OK;
}

HRESULT cGraphicsQuery::GetData(void* data, uint32_t size, uint32_t) {
    if (!ended) return D3DERR_INVALIDCALL;
    if (data && size >= 4) std::memcpy(data, &samples, 4);
    return D3D_OK;
}

std::unique_ptr<cGraphicsAdapter> CreateGraphicsAdapter() {
    const char* chosen = std::getenv("VARDECK_GRAPHICS");
    const char* headless = std::getenv("VARDECK_HEADLESS");
    const bool useNull = chosen ? std::strcmp(chosen, "null") == 0 : (headless && std::strcmp(headless, "1") == 0);
    if (useNull) return std::make_unique<cNullGraphicsAdapter>();
    return std::make_unique<cGlGraphicsAdapter>();
}

} // namespace platform
