#pragma once
// Pixel formats by their Direct3D 9 codes, which files and the renderer store and compare. They
// belong to the graphics device layer, below both, so the file layer can size pixel buffers
// without reaching up into the renderer.
#include <cstdint>

// A four-character format code, first character in the low byte.
constexpr uint32_t MakeFourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

constexpr uint32_t D3DFMT_UNKNOWN = 0;
constexpr uint32_t D3DFMT_R8G8B8 = 20;
constexpr uint32_t D3DFMT_A8R8G8B8 = 21;
constexpr uint32_t D3DFMT_X8R8G8B8 = 22;
constexpr uint32_t D3DFMT_R5G6B5 = 23;
constexpr uint32_t D3DFMT_X1R5G5B5 = 24;
constexpr uint32_t D3DFMT_A1R5G5B5 = 25;
constexpr uint32_t D3DFMT_A4R4G4B4 = 26;
constexpr uint32_t D3DFMT_R3G3B2 = 27;
constexpr uint32_t D3DFMT_A8 = 28;
constexpr uint32_t D3DFMT_A8R3G3B2 = 29;
constexpr uint32_t D3DFMT_X4R4G4B4 = 30;
constexpr uint32_t D3DFMT_A2B10G10R10 = 31;
constexpr uint32_t D3DFMT_A8B8G8R8 = 32;
constexpr uint32_t D3DFMT_X8B8G8R8 = 33;
constexpr uint32_t D3DFMT_G16R16 = 34;
constexpr uint32_t D3DFMT_A2R10G10B10 = 35;
constexpr uint32_t D3DFMT_A16B16G16R16 = 36;
constexpr uint32_t D3DFMT_A8P8 = 40;
constexpr uint32_t D3DFMT_P8 = 41;
constexpr uint32_t D3DFMT_L8 = 50;
constexpr uint32_t D3DFMT_A8L8 = 51;
constexpr uint32_t D3DFMT_A4L4 = 52;
constexpr uint32_t D3DFMT_V8U8 = 60;
constexpr uint32_t D3DFMT_L6V5U5 = 61;
constexpr uint32_t D3DFMT_X8L8V8U8 = 62;
constexpr uint32_t D3DFMT_Q8W8V8U8 = 63;
constexpr uint32_t D3DFMT_V16U16 = 64;
constexpr uint32_t D3DFMT_A2W10V10U10 = 67;
constexpr uint32_t D3DFMT_D16_LOCKABLE = 70;
constexpr uint32_t D3DFMT_D32 = 71;
constexpr uint32_t D3DFMT_D15S1 = 73;
constexpr uint32_t D3DFMT_D24S8 = 75;
constexpr uint32_t D3DFMT_D24X8 = 77;
constexpr uint32_t D3DFMT_D24X4S4 = 79;
constexpr uint32_t D3DFMT_D16 = 80;
constexpr uint32_t D3DFMT_L16 = 81;
constexpr uint32_t D3DFMT_D32F_LOCKABLE = 82;
constexpr uint32_t D3DFMT_D24FS8 = 83;
constexpr uint32_t D3DFMT_VERTEXDATA = 100;
constexpr uint32_t D3DFMT_INDEX16 = 101;
constexpr uint32_t D3DFMT_INDEX32 = 102;
constexpr uint32_t D3DFMT_Q16W16V16U16 = 110;
constexpr uint32_t D3DFMT_R16F = 111;
constexpr uint32_t D3DFMT_G16R16F = 112;
constexpr uint32_t D3DFMT_A16B16G16R16F = 113;
constexpr uint32_t D3DFMT_R32F = 114;
constexpr uint32_t D3DFMT_G32R32F = 115;
constexpr uint32_t D3DFMT_A32B32G32R32F = 116;
constexpr uint32_t D3DFMT_CxV8U8 = 117;
constexpr uint32_t D3DFMT_DXT1 = MakeFourCc('D', 'X', 'T', '1');
constexpr uint32_t D3DFMT_DXT2 = MakeFourCc('D', 'X', 'T', '2');
constexpr uint32_t D3DFMT_DXT3 = MakeFourCc('D', 'X', 'T', '3');
constexpr uint32_t D3DFMT_DXT4 = MakeFourCc('D', 'X', 'T', '4');
constexpr uint32_t D3DFMT_DXT5 = MakeFourCc('D', 'X', 'T', '5');
constexpr uint32_t D3DFMT_UYVY = MakeFourCc('U', 'Y', 'V', 'Y');
constexpr uint32_t D3DFMT_YUY2 = MakeFourCc('Y', 'U', 'Y', '2');
constexpr uint32_t D3DFMT_R8G8_B8G8 = MakeFourCc('R', 'G', 'B', 'G');
constexpr uint32_t D3DFMT_G8R8_G8B8 = MakeFourCc('G', 'R', 'G', 'B');
constexpr uint32_t D3DFMT_MULTI2_ARGB8 = MakeFourCc('M', 'E', 'T', '1');
// A 16-bit depth format that shaders can sample, as some display drivers offer it.
constexpr uint32_t D3DFMT_DF16 = MakeFourCc('D', 'F', '1', '6');

constexpr bool IsDepthFormat(uint32_t format) {
    return (format >= D3DFMT_D16_LOCKABLE && format <= D3DFMT_D24FS8 && format != D3DFMT_L16) || format == D3DFMT_DF16;
}

// Bits per pixel of a format (per texel for the block-compressed ones); 0 for a format that
// has no fixed pixel size here (index and vertex data, unknown codes).
// The S3TC formats, stored in blocks of 4 x 4 texels.
constexpr bool IsBlockFormat(uint32_t format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

constexpr uint32_t GetFormatBitsPerPixel(uint32_t format) {
    switch (format) {
    case D3DFMT_DXT1:
        return 4;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
        return 8;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_D16:
    case D3DFMT_DF16:
    case D3DFMT_L16:
    case D3DFMT_R16F:
    case D3DFMT_CxV8U8:
    case D3DFMT_YUY2:
    case D3DFMT_UYVY:
    case D3DFMT_R8G8_B8G8:
    case D3DFMT_G8R8_G8B8:
        return 16;
    case D3DFMT_R8G8B8:
        return 24;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_G16R16:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D32F_LOCKABLE:
    case D3DFMT_D24FS8:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F:
        return 32;
    case D3DFMT_A16B16G16R16:
    case D3DFMT_Q16W16V16U16:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F:
    case D3DFMT_MULTI2_ARGB8:
        return 64;
    case D3DFMT_A32B32G32R32F:
        return 128;
    default:
        return 0;
    }
}
