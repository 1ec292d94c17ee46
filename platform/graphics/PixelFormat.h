#pragma once
// Minimal: knows the bits per pixel of the four formats that images use; every other Direct3D 9
// format (compressed, four-character, depth and float formats among them) answers 0 for now.
//
// Pixel formats by their Direct3D 9 codes, which files and the renderer store and compare. They
// belong to the graphics device layer, below both, so the file layer can size pixel buffers
// without reaching up into the renderer.
#include <cstdint>

constexpr uint32_t D3DFMT_UNKNOWN = 0;
constexpr uint32_t D3DFMT_R8G8B8 = 20;
constexpr uint32_t D3DFMT_A8R8G8B8 = 21;
constexpr uint32_t D3DFMT_X1R5G5B5 = 24;
constexpr uint32_t D3DFMT_L8 = 50;
constexpr uint32_t D3DFMT_A16B16G16R16F = 113;

// Bits per pixel of a format; 0 for a format it does not know.
constexpr uint32_t GetFormatBitsPerPixel(uint32_t format) {
    switch (format) {
    case D3DFMT_L8:
        return 8;
    case D3DFMT_X1R5G5B5:
        return 16;
    case D3DFMT_R8G8B8:
        return 24;
    case D3DFMT_A8R8G8B8:
        return 32;
    default:
        return 0;
    }
}
