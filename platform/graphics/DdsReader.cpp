#include "platform/graphics/DdsReader.h"

#include "platform/graphics/PixelFormat.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
constexpr uint32_t kFlagAlphaPixels = 0x1;
constexpr uint32_t kFlagAlpha = 0x2;
constexpr uint32_t kFlagFourCc = 0x4;
constexpr uint32_t kFlagRgb = 0x40;
constexpr uint32_t kFlagLuminance = 0x20000;
constexpr uint32_t kCaps2Cube = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;

uint32_t Word(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

// The Direct3D format of a DDS pixel-format record; 0 for none known.
uint32_t FormatOf(const uint8_t* pf) {
    const uint32_t flags = Word(pf + 4), fourCc = Word(pf + 8), bits = Word(pf + 12);
    const uint32_t r = Word(pf + 16), g = Word(pf + 20), b = Word(pf + 24), a = Word(pf + 28);
    if (flags & kFlagFourCc) {
        switch (fourCc) {
        case D3DFMT_DXT1:
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
        case D3DFMT_R16F:
        case D3DFMT_G16R16F:
        case D3DFMT_A16B16G16R16F:
        case D3DFMT_R32F:
        case D3DFMT_G32R32F:
        case D3DFMT_A32B32G32R32F:
            return fourCc;
        default:
            return 0;
        }
    }
    const bool alpha = (flags & kFlagAlphaPixels) != 0;
    if (flags & kFlagRgb) {
        if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
            return alpha && a == 0xFF000000u ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        if (bits == 32 && r == 0xFF && g == 0xFF00 && b == 0xFF0000)
            return alpha && a == 0xFF000000u ? D3DFMT_A8B8G8R8 : D3DFMT_X8B8G8R8;
        if (bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return D3DFMT_R8G8B8;
        if (bits == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F) return D3DFMT_R5G6B5;
        if (bits == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F) return alpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        if (bits == 16 && r == 0xF00 && g == 0xF0 && b == 0xF) return alpha ? D3DFMT_A4R4G4B4 : D3DFMT_X4R4G4B4;
        return 0;
    }
    if (flags & kFlagLuminance) {
        if (bits == 8) return D3DFMT_L8;
        if (bits == 16 && alpha) return D3DFMT_A8L8;
        if (bits == 16) return D3DFMT_L16;
        return 0;
    }
    if ((flags & kFlagAlpha) && bits == 8) return D3DFMT_A8;
    return 0;
}

} // namespace

const char* DdsErrorText(eDdsError error) {
    switch (error) {
    case eDdsError::None:
        return "no error";
    case eDdsError::Truncated:
        return "the file ends before its pixels do";
    case eDdsError::NotDds:
        return "not a DDS file";
    case eDdsError::BadHeader:
        return "a DDS header of the wrong size";
    case eDdsError::BadSize:
        return "a DDS image of zero or too large size";
    case eDdsError::BadMipCount:
        return "more mip levels than the image has";
    case eDdsError::UnknownFormat:
        return "a DDS pixel format without a texture format";
    }
    return "unknown error";
}

uint64_t DdsLevelSize(uint32_t format, uint32_t width, uint32_t height, uint32_t depth) {
    const uint64_t bits = GetFormatBitsPerPixel(format);
    if (bits == 0) return 0;
    if (IsBlockFormat(format))
        return (static_cast<uint64_t>(width) + 3) / 4 * ((static_cast<uint64_t>(height) + 3) / 4) * bits * 2 * depth;
    return static_cast<uint64_t>(width) * bits / 8 * height * depth;
}

eDdsError ReadDds(std::span<const uint8_t> bytes, sDdsImage& image) {
    if (bytes.size() < 4) return eDdsError::Truncated;
    if (std::memcmp(bytes.data(), "DDS ", 4) != 0) return eDdsError::NotDds;
    if (bytes.size() < 4 + kHeaderSize) return eDdsError::Truncated;
    const uint8_t* header = bytes.data() + 4;
    if (Word(header) != kHeaderSize || Word(header + 72) != kPixelFormatSize) return eDdsError::BadHeader;
    sDdsImage read;
    read.height = Word(header + 8);
    read.width = Word(header + 12);
    const uint32_t caps2 = Word(header + 108);
    read.cube = (caps2 & kCaps2Cube) != 0;
    read.volume = !read.cube && (caps2 & kCaps2Volume) != 0;
    read.depth = read.volume ? Word(header + 20) : 1;
    if (read.width == 0 || read.height == 0 || read.depth == 0 || read.width > kDdsMaxSide ||
        read.height > kDdsMaxSide || read.depth > kDdsMaxDepth || (read.cube && read.width != read.height))
        return eDdsError::BadSize;
    uint32_t maxLevels = 1;
    for (uint32_t side = std::max({read.width, read.height, read.depth}); side > 1; side >>= 1)
        ++maxLevels;
    read.levels = std::max(Word(header + 24), 1u);
    if (read.levels > maxLevels) return eDdsError::BadMipCount;
    read.format = FormatOf(header + 72);
    if (read.format == 0 || GetFormatBitsPerPixel(read.format) == 0) return eDdsError::UnknownFormat;

    uint64_t faceSize = 0;
    for (uint32_t level = 0; level < read.levels; ++level)
        faceSize += DdsLevelSize(read.format, std::max(read.width >> level, 1u), std::max(read.height >> level, 1u),
                                 read.volume ? std::max(read.depth >> level, 1u) : 1u);
    const uint64_t total = faceSize * (read.cube ? 6 : 1);
    if (total > bytes.size() - 4 - kHeaderSize) return eDdsError::Truncated;
    const uint8_t* pixels = header + kHeaderSize;
    read.data.assign(pixels, pixels + total);
    image = std::move(read);
    return eDdsError::None;
}

} // namespace platform
