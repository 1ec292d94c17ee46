#pragma once
// Reads DirectDraw Surface files (".dds"): 2D textures with their mip levels, cube maps and volume
// textures, in the formats the game's data uses (DXT1-5, 32-, 24- and 16-bit colour, luminance,
// alpha, and the float formats named by their Direct3D number). Every size and count is checked
// against the file before anything is read: a damaged file gives an error and nothing else.
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

enum class eDdsError {
    None,
    Truncated,     // shorter than its header or than the pixels it announces
    NotDds,        // no "DDS " magic
    BadHeader,     // header or pixel-format record of the wrong size
    BadSize,       // zero or too large width, height or depth
    BadMipCount,   // more levels than the largest side allows
    UnknownFormat, // a pixel format this reader has no Direct3D format for
};
const char* DdsErrorText(eDdsError error);

struct sDdsImage {
    uint32_t width = 0, height = 0, depth = 1;
    uint32_t levels = 1;
    uint32_t format = 0; // a D3DFMT_ value
    bool cube = false;
    bool volume = false;
    // Faces (6 for a cube, else 1) one after the other, each its levels from the largest; rows
    // packed without padding (block formats by rows of 4 x 4 blocks).
    std::vector<uint8_t> data;
};

// The largest side a file may give (Direct3D 9's texture limit) and the deepest volume.
constexpr uint32_t kDdsMaxSide = 16384;
constexpr uint32_t kDdsMaxDepth = 2048;

eDdsError ReadDds(std::span<const uint8_t> bytes, sDdsImage& image);

// Bytes of one level of a face (one slice of a volume times depth), in 64 bits; 0 for a format
// without a known size.
uint64_t DdsLevelSize(uint32_t format, uint32_t width, uint32_t height, uint32_t depth = 1);

} // namespace platform
