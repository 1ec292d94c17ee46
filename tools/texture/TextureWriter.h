#pragma once
// Writes textures from procedural patterns: 32-bit TGA files and DDS files (DXT1 or 32-bit ARGB,
// with their mip chain; 32-bit cube maps and volumes). Used by the mktex tool, which makes the data's fallback
// textures, and by the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace texturewriter {

// Pixels as ARGB words, rows from the top.
struct sPicture {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// "white", "clear" (white at alpha 0), "error" (magenta and black squares of 8 pixels), "checker" (red, green, blue and
// white squares of 4 pixels), "gradient" (red across, green down, alpha from opaque to clear down), "bush" (a green
// bush on a clear ground), "bushnormal" (the flat normal over the bush's shape), the islands' ground "sand", "grass",
// "rock" and their blend noise "groundnoise" (tileable, tools/texture/GroundPatterns.h), the sky's "sky_a", "sky_b" and
// "sky_c", "puff", "raindrop", "waterdrop", "lightning" or "bolt", the front end's "frontend" (a dusk sea), the
// binoculars' mask "binoculars" (black round two clear fields, for a 16:9 screen), the support
// manager's class pictures "pictogram_plane", "pictogram_torpedoplane" and "pictogram_boat", the paints of tools/texture/PaintPatterns.h; an empty picture for any other name or a zero size.
sPicture MakePattern(const std::string& name, uint32_t width, uint32_t height);
// The six faces (size x size, Direct3D's face order) of the sky of "sky_a" and "sky_b" as seen
// from the centre of the skybox: the sea's reflection cube map.
std::vector<sPicture> MakeSkyCube(uint32_t size);

// Halves the picture (2 x 2 box average, each side at least 1).
sPicture HalfSize(const sPicture& picture);

// The DXT1 blocks of the picture (four-colour blocks, no transparency), rows of blocks from the top.
std::vector<uint8_t> EncodeDxt1(const sPicture& picture);
// Decodes DXT1 blocks back into ARGB words.
sPicture DecodeDxt1(const uint8_t* blocks, uint32_t width, uint32_t height);

// File images. A DDS with mips holds the whole chain down to 1 x 1.
std::vector<uint8_t> TgaBytes(const sPicture& picture);
std::vector<uint8_t> DdsBytes(const sPicture& picture, bool dxt1, bool mips);
// 32-bit ARGB DDS files of one level: a cube map of six faces in Direct3D's face order (square,
// of one size) and a volume of slices of one size.
std::vector<uint8_t> DdsCubeBytes(const std::vector<sPicture>& faces);
std::vector<uint8_t> DdsVolumeBytes(const std::vector<sPicture>& slices);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace texturewriter
