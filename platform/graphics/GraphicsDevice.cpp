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
    if (!(flags & D3DLOCK_READONLY) && size > 0) {
        // Joined with every range it touches or overlaps, the rest kept in order.
        sRange range{offset, offset + size};
        auto first = std::lower_bound(written.begin(), written.end(), range.begin,
                                      [](const sRange& r, uint32_t at) { return r.end < at; });
        auto last = first;
        while (last != written.end() && last->begin <= range.end) {
            range.begin = std::min(range.begin, last->begin);
            range.end = std::max(range.end, last->end);
            ++last;
        }
        written.insert(written.erase(first, last), range);
        if (written.size() > kMaxWrittenRanges) written.assign(1, {written.front().begin, written.back().end});
    }
    return D3D_OK;
}

cGraphicsTexture::cGraphicsTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                   uint32_t pool)
    : cGraphicsTexture(D3DRTYPE_TEXTURE, width, height, 1, levels, usage, format, pool) {}

cGraphicsTexture::cGraphicsTexture(uint32_t kind, uint32_t width, uint32_t height, uint32_t slices, uint32_t levels,
                                   uint32_t usage, uint32_t format, uint32_t pool)
    : type(kind) {
    if (type == D3DRTYPE_CUBETEXTURE) height = width;
    depth = type == D3DRTYPE_VOLUMETEXTURE ? std::max(slices, 1u) : 1u;
    width = std::max(width, 1u);
    height = std::max(height, 1u);
    // 0 levels asks for the whole chain down to 1 x 1 (x 1).
    const uint32_t largest = std::max({width, height, depth});
    uint32_t chain = 1;
    while (chain < 32 && (largest >> chain) > 0)
        ++chain;
    levelCount = levels == 0 ? chain : levels;
    desc.Format = format;
    desc.Type = type;
    desc.Usage = usage;
    desc.Pool = pool;
    desc.Width = width;
    desc.Height = height;
    if (type == D3DRTYPE_VOLUMETEXTURE) {
        const uint64_t bits = GetFormatBitsPerPixel(format);
        for (uint32_t level = 0; level < levelCount; ++level) {
            sVolumeLevel made;
            made.width = std::max(width >> std::min(level, 31u), 1u);
            made.height = std::max(height >> std::min(level, 31u), 1u);
            made.depth = std::max(depth >> std::min(level, 31u), 1u);
            uint64_t rows = made.height;
            uint64_t rowBytes = made.width * bits / 8;
            if (IsBlockFormat(format)) {
                rows = (made.height + 3) / 4;
                rowBytes = (made.width + 3) / 4 * bits * 2;
            }
            made.rowPitch = static_cast<int32_t>(rowBytes);
            made.slicePitch = static_cast<int32_t>(rowBytes * rows);
            made.memory.assign(static_cast<size_t>(rowBytes * rows * made.depth), 0);
            volumeLevels.push_back(std::move(made));
        }
        return;
    }
    const uint32_t faces = type == D3DRTYPE_CUBETEXTURE ? 6 : 1;
    for (uint32_t face = 0; face < faces; ++face)
        for (uint32_t level = 0; level < levelCount; ++level) {
            D3DSURFACE_DESC levelDesc = desc;
            levelDesc.Type = D3DRTYPE_SURFACE;
            levelDesc.Width = std::max(width >> std::min(level, 31u), 1u);
            levelDesc.Height = std::max(height >> std::min(level, 31u), 1u);
            surfaces.push_back(new cGraphicsSurface(levelDesc));
            surfaces.back()->owner = this;
            surfaces.back()->ownerLevel = level;
            surfaces.back()->ownerFace = face;
        }
}

cGraphicsTexture::~cGraphicsTexture() {
    for (cGraphicsSurface* surface : surfaces) {
        surface->owner = nullptr;
        surface->Release();
    }
}

cGraphicsSurface* cGraphicsTexture::PeekFace(uint32_t face, uint32_t level) const {
    const uint64_t index = uint64_t{face} * levelCount + level;
    if (level >= levelCount || index >= surfaces.size()) return nullptr;
    return surfaces[static_cast<size_t>(index)];
}

cGraphicsSurface* cGraphicsTexture::GetCubeMapSurface(uint32_t face, uint32_t level) {
    cGraphicsSurface* surface = PeekFace(face, level);
    if (surface) surface->AddRef();
    return surface;
}

HRESULT cGraphicsTexture::LockBox(uint32_t level, D3DLOCKED_BOX& locked, uint32_t flags) {
    if (level >= volumeLevels.size()) return D3DERR_INVALIDCALL;
    sVolumeLevel& box = volumeLevels[level];
    if (!(flags & D3DLOCK_READONLY)) ++box.version;
    locked.pBits = box.memory.data();
    locked.RowPitch = box.rowPitch;
    locked.SlicePitch = box.slicePitch;
    return box.memory.empty() ? D3DERR_INVALIDCALL : D3D_OK;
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

bool cGraphicsDevice::ResolveStretchRects(const D3DSURFACE_DESC& from, const RECT* sourceRect,
                                          const D3DSURFACE_DESC& to, const RECT* destRect, RECT& source,
                                          RECT& destination) {
    const RECT wholeSource{0, 0, static_cast<int32_t>(from.Width), static_cast<int32_t>(from.Height)};
    const RECT wholeDestination{0, 0, static_cast<int32_t>(to.Width), static_cast<int32_t>(to.Height)};
    source = sourceRect ? *sourceRect : wholeSource;
    destination = destRect ? *destRect : wholeDestination;
    const auto inside = [](const RECT& r, const RECT& all) {
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= all.right &&
               r.bottom <= all.bottom;
    };
    return inside(source, wholeSource) && inside(destination, wholeDestination);
}

} // namespace platform
