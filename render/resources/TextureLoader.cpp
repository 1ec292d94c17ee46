#include "render/resources/TextureLoader.h"

#include "files/FileArchive.h"
#include "files/FileSystem.h"
#include "files/Image.h"
#include "files/MemoryFile.h"
#include "platform/graphics/DdsReader.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace platform;

namespace {

bool IsDds(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0;
}

cRefPtr<cImage> ReadTgaBytes(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() > 0x7FFFFFFF) return {};
    cRefPtr<cFile> file;
    file.Attach(MemoryFileFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
    eTgaError tgaError = eTgaError::None;
    cRefPtr<cImage> image = ReadTgaFile(file.Get(), &tgaError);
    if (!image && error) *error = TgaErrorText(tgaError);
    return image;
}

// The TGA's pixels as a texture format: 32-bit stays, 24-bit gains an opaque alpha, 16-bit
// A1R5G5B5 widens to 32 bits, grey stays L8.
std::vector<uint8_t> ToTextureLevel(const cImage& image, uint32_t& format) {
    const uint32_t count = image.GetWidth() * image.GetHeight();
    const uint8_t* in = image.GetData();
    if (image.GetFormat() == D3DFMT_L8) {
        format = D3DFMT_L8;
        return {in, in + count};
    }
    format = D3DFMT_A8R8G8B8;
    std::vector<uint8_t> out(static_cast<size_t>(count) * 4);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* p = &out[static_cast<size_t>(i) * 4];
        switch (image.GetFormat()) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            std::memcpy(p, in + static_cast<size_t>(i) * 4, 4);
            if (image.GetFormat() == D3DFMT_X8R8G8B8) p[3] = 0xFF;
            break;
        case D3DFMT_R8G8B8:
            std::memcpy(p, in + static_cast<size_t>(i) * 3, 3);
            p[3] = 0xFF;
            break;
        default: { // 16-bit A1R5G5B5 / X1R5G5B5
            const uint16_t v = static_cast<uint16_t>(in[i * 2] | in[i * 2 + 1] << 8);
            p[0] = static_cast<uint8_t>((v & 31) * 255 / 31);
            p[1] = static_cast<uint8_t>(((v >> 5) & 31) * 255 / 31);
            p[2] = static_cast<uint8_t>(((v >> 10) & 31) * 255 / 31);
            p[3] = image.GetFormat() == D3DFMT_A1R5G5B5 && !(v & 0x8000) ? 0 : 0xFF;
        }
        }
    }
    return out;
}

// A 2 x 2 box filter over a level of bytesPerPixel-byte pixels.
std::vector<uint8_t> HalfLevel(const std::vector<uint8_t>& level, uint32_t width, uint32_t height,
                               uint32_t bytesPerPixel) {
    const uint32_t w = std::max(width / 2, 1u), h = std::max(height / 2, 1u);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * bytesPerPixel);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (uint32_t c = 0; c < bytesPerPixel; ++c) {
                uint32_t sum = 0;
                for (uint32_t d = 0; d < 4; ++d) {
                    const uint32_t sx = std::min(x * 2 + d % 2, width - 1), sy = std::min(y * 2 + d / 2, height - 1);
                    sum += level[(static_cast<size_t>(sy) * width + sx) * bytesPerPixel + c];
                }
                out[(static_cast<size_t>(y) * w + x) * bytesPerPixel + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

// Bytes per pixel of formats whose bytes are each one 8-bit channel (these can be resampled byte
// by byte); 0 for any other.
uint32_t ChannelBytes(uint32_t format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_A8L8:
        return 2;
    case D3DFMT_L8:
    case D3DFMT_A8:
        return 1;
    default:
        return 0;
    }
}

// Resamples one axis of a level by area averaging: each output texel covers its share of the
// input texels, weighted by overlap (so a larger size repeats texels and a smaller one averages).
std::vector<uint8_t> ResampleAxis(const std::vector<uint8_t>& in, uint32_t width, uint32_t height, uint32_t newSize,
                                  bool horizontal, uint32_t pixelBytes) {
    const uint32_t oldSize = horizontal ? width : height;
    const uint32_t other = horizontal ? height : width;
    const uint32_t outWidth = horizontal ? newSize : width;
    std::vector<uint8_t> out(static_cast<size_t>(newSize) * other * pixelBytes);
    const double scale = static_cast<double>(oldSize) / newSize;
    std::vector<double> sum(pixelBytes);
    for (uint32_t o = 0; o < other; ++o)
        for (uint32_t n = 0; n < newSize; ++n) {
            const double from = n * scale, to = (n + 1) * scale;
            std::fill(sum.begin(), sum.end(), 0.0);
            for (auto i = static_cast<uint32_t>(from); i < oldSize && i < to; ++i) {
                const double weight = std::min<double>(i + 1, to) - std::max<double>(i, from);
                const uint32_t x = horizontal ? i : o, y = horizontal ? o : i;
                for (uint32_t c = 0; c < pixelBytes; ++c)
                    sum[c] += weight * in[(static_cast<size_t>(y) * width + x) * pixelBytes + c];
            }
            const uint32_t x = horizontal ? n : o, y = horizontal ? o : n;
            for (uint32_t c = 0; c < pixelBytes; ++c)
                out[(static_cast<size_t>(y) * outWidth + x) * pixelBytes + c] =
                    static_cast<uint8_t>(std::min(255.0, sum[c] / scale + 0.5));
        }
    return out;
}

// Copies packed rows into a locked level whose pitch may be wider.
void CopyLevel(cGraphicsSurface* surface, const uint8_t* data, uint64_t size) {
    D3DLOCKED_RECT locked;
    if (!Succeeded(surface->LockRect(locked))) return;
    const D3DSURFACE_DESC& desc = surface->GetDesc();
    const uint32_t rows = IsBlockFormat(desc.Format) ? (desc.Height + 3) / 4 : desc.Height;
    const uint64_t rowBytes = rows ? size / rows : 0;
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch,
                    data + row * rowBytes, static_cast<size_t>(std::min<uint64_t>(rowBytes, locked.Pitch)));
    surface->UnlockRect();
}

} // namespace

bool GetImageInfoFromFileInMemory(std::span<const uint8_t> bytes, sImageInfo& info, std::string* error) {
    if (IsDds(bytes)) {
        sDdsImage image;
        const eDdsError result = ReadDds(bytes, image);
        if (result != eDdsError::None) {
            if (error) *error = DdsErrorText(result);
            return false;
        }
        info = {
            image.width,  image.height,
            image.depth,  image.levels,
            image.format, image.cube ? D3DRTYPE_CUBETEXTURE : image.volume ? D3DRTYPE_VOLUMETEXTURE : D3DRTYPE_TEXTURE};
        return true;
    }
    cRefPtr<cImage> image = ReadTgaBytes(bytes, error);
    if (!image) return false;
    info = {image->GetWidth(), image->GetHeight(), 1, 1, image->GetFormat(), D3DRTYPE_TEXTURE};
    return true;
}

HRESULT CreateTextureFromFileInMemory(cGraphicsDevice& device, std::span<const uint8_t> bytes, uint32_t width,
                                      uint32_t height, uint32_t levels, uint32_t pool, cGraphicsTexture** texture,
                                      std::string* error) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    try {
        // The levels to copy, from the largest.
        std::vector<std::vector<uint8_t>> chain;
        uint32_t format = 0, fileWidth = 0, fileHeight = 0;
        if (IsDds(bytes)) {
            sDdsImage image;
            const eDdsError result = ReadDds(bytes, image);
            if (result != eDdsError::None) {
                if (error) *error = DdsErrorText(result);
                return D3DERR_INVALIDCALL;
            }
            if (image.cube || image.volume) {
                if (error) *error = "not a 2D texture";
                return D3DERR_INVALIDCALL;
            }
            format = image.format;
            fileWidth = image.width;
            fileHeight = image.height;
            uint64_t offset = 0;
            for (uint32_t level = 0; level < image.levels; ++level) {
                const uint64_t size =
                    DdsLevelSize(format, std::max(fileWidth >> level, 1u), std::max(fileHeight >> level, 1u));
                chain.emplace_back(image.data.begin() + static_cast<ptrdiff_t>(offset),
                                   image.data.begin() + static_cast<ptrdiff_t>(offset + size));
                offset += size;
            }
        } else {
            cRefPtr<cImage> image = ReadTgaBytes(bytes, error);
            if (!image) return D3DERR_INVALIDCALL;
            fileWidth = image->GetWidth();
            fileHeight = image->GetHeight();
            chain.push_back(ToTextureLevel(*image, format));
            const uint32_t pixelBytes = format == D3DFMT_L8 ? 1 : 4;
            for (uint32_t w = fileWidth, h = fileHeight; (w > 1 || h > 1) && (levels == 0 || chain.size() < levels);
                 w = std::max(w / 2, 1u), h = std::max(h / 2, 1u))
                chain.push_back(HalfLevel(chain.back(), w, h, pixelBytes));
        }
        // A smaller size than the file's starts further down the chain.
        if (width == 0) width = fileWidth;
        if (height == 0) height = fileHeight;
        uint32_t skip = 0;
        while (skip + 1 < chain.size() &&
               (std::max(fileWidth >> skip, 1u) > width || std::max(fileHeight >> skip, 1u) > height))
            ++skip;
        if (std::max(fileWidth >> skip, 1u) != width || std::max(fileHeight >> skip, 1u) != height) {
            // A size outside the file's chain: resample the largest level and filter a new chain
            // from it. Block-compressed levels are not decoded for that.
            const uint32_t pixelBytes = ChannelBytes(format);
            if (pixelBytes == 0 || width > kDdsMaxSide || height > kDdsMaxSide) {
                if (error) *error = "no level of the asked size";
                return D3DERR_INVALIDCALL;
            }
            std::vector<uint8_t> resized = ResampleAxis(chain[0], fileWidth, fileHeight, width, true, pixelBytes);
            resized = ResampleAxis(resized, width, fileHeight, height, false, pixelBytes);
            chain.clear();
            chain.push_back(std::move(resized));
            for (uint32_t w = width, h = height; (w > 1 || h > 1) && (levels == 0 || chain.size() < levels);
                 w = std::max(w / 2, 1u), h = std::max(h / 2, 1u))
                chain.push_back(HalfLevel(chain.back(), w, h, pixelBytes));
            skip = 0;
        }
        const uint32_t available = static_cast<uint32_t>(chain.size()) - skip;
        const uint32_t count = levels == 0 ? available : std::min(levels, available);
        const HRESULT result = device.CreateTexture(width, height, count, 0, format, pool, texture);
        if (!Succeeded(result)) {
            *texture = nullptr;
            return result;
        }
        for (uint32_t level = 0; level < count && level < (*texture)->GetLevelCount(); ++level)
            CopyLevel((*texture)->PeekLevel(level), chain[skip + level].data(), chain[skip + level].size());
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        if (*texture) (*texture)->Release();
        *texture = nullptr;
        return E_OUTOFMEMORY;
    }
}

namespace {

constexpr uint32_t kMaxVolumeExtent = 2048;

// Reads a DDS file of the kind (cube or volume) into a new texture of the device.
HRESULT CreateTextureOfKind(cGraphicsDevice& device, std::span<const uint8_t> bytes, bool cube, uint32_t pool,
                            cGraphicsTexture** texture, std::string* error) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    try {
        sDdsImage image;
        const eDdsError read = IsDds(bytes) ? ReadDds(bytes, image) : eDdsError::NotDds;
        if (read != eDdsError::None) {
            if (error) *error = DdsErrorText(read);
            return D3DERR_INVALIDCALL;
        }
        if (cube ? !image.cube : !image.volume) {
            if (error) *error = cube ? "not a cube texture" : "not a volume texture";
            return D3DERR_INVALIDCALL;
        }
        // Direct3D 9 volumes reach 2048 texels a side.
        if (!cube && (image.width > kMaxVolumeExtent || image.height > kMaxVolumeExtent)) {
            if (error) *error = "a volume larger than 2048 texels a side";
            return D3DERR_INVALIDCALL;
        }
        const HRESULT result = cube
                                   ? device.CreateCubeTexture(image.width, image.levels, 0, image.format, pool, texture)
                                   : device.CreateVolumeTexture(image.width, image.height, image.depth, image.levels, 0,
                                                                image.format, pool, texture);
        if (!Succeeded(result) || !*texture) {
            *texture = nullptr;
            return Succeeded(result) ? D3DERR_INVALIDCALL : result;
        }
        // The reader checked that the faces' levels lie inside the data.
        uint64_t offset = 0;
        const uint32_t faces = cube ? 6 : 1;
        for (uint32_t face = 0; face < faces; ++face)
            for (uint32_t level = 0; level < image.levels; ++level) {
                const uint32_t w = std::max(image.width >> level, 1u), h = std::max(image.height >> level, 1u);
                const uint32_t d = cube ? 1 : std::max(image.depth >> level, 1u);
                const uint64_t size = DdsLevelSize(image.format, w, h, d);
                if (offset + size > image.data.size()) break;
                const uint8_t* data = image.data.data() + offset;
                offset += size;
                if (cube) {
                    if (cGraphicsSurface* surface = (*texture)->PeekFace(face, level)) CopyLevel(surface, data, size);
                    continue;
                }
                D3DLOCKED_BOX locked;
                if (level >= (*texture)->GetLevelCount() || !Succeeded((*texture)->LockBox(level, locked))) continue;
                const uint32_t rows = IsBlockFormat(image.format) ? (h + 3) / 4 : h;
                const uint64_t rowBytes = rows ? size / d / rows : 0;
                for (uint32_t slice = 0; slice < d; ++slice)
                    for (uint32_t row = 0; row < rows; ++row)
                        std::memcpy(static_cast<uint8_t*>(locked.pBits) +
                                        static_cast<size_t>(slice) * locked.SlicePitch +
                                        static_cast<size_t>(row) * locked.RowPitch,
                                    data + (uint64_t{slice} * rows + row) * rowBytes,
                                    static_cast<size_t>(std::min<uint64_t>(rowBytes, locked.RowPitch)));
                (*texture)->UnlockBox(level);
            }
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        if (*texture) (*texture)->Release();
        *texture = nullptr;
        return E_OUTOFMEMORY;
    }
}

} // namespace

HRESULT CreateCubeTextureFromFileInMemory(cGraphicsDevice& device, std::span<const uint8_t> bytes, uint32_t pool,
                                          cGraphicsTexture** texture, std::string* error) {
    return CreateTextureOfKind(device, bytes, true, pool, texture, error);
}

HRESULT CreateVolumeTextureFromFileInMemory(cGraphicsDevice& device, std::span<const uint8_t> bytes, uint32_t pool,
                                            cGraphicsTexture** texture, std::string* error) {
    return CreateTextureOfKind(device, bytes, false, pool, texture, error);
}

cMemoryFile* ReadTextureFile(const cString& name) {
    cFileSystem* files = GetFileSystem();
    if (!files || name.Length() == 0) return nullptr;
    cRefPtr<cFile> opened;
    opened.Attach(files->OpenFile(name, cFileArchive::kModeRead));
    if (!opened || !opened->IsValid()) return nullptr;
    cMemoryFile* file = LoadToMemoryFile(opened.Get());
    if (file && !file->Buffer()) {
        file->Release();
        return nullptr;
    }
    return file;
}
