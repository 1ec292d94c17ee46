#pragma once
// The ground textures of the islands: sand, grass and rock, and the grey noise the ground shader
// blends them by. Each is smooth value noise over a lattice that wraps at the picture's edges, so
// the textures tile without seams at any size; every value comes from a hash of its lattice point,
// so the same size always gives the same picture.
#include <cstdint>
#include <string>

namespace texturewriter {

// Value noise in [0, 1] at (u, v) in [0, 1) of a picture: cellsX x cellsY lattice values (at
// least 1 each) that repeat at u = 1 and v = 1, blended with a quintic fade.
float TileNoise(float u, float v, uint32_t cellsX, uint32_t cellsY, uint32_t seed);
// Octaves of TileNoise from cells lattice cells across, each twice as fine and half as strong,
// in [0, 1].
float TileFbm(float u, float v, uint32_t cells, int32_t octaves, uint32_t seed);

// True for the names GroundPixel draws: "sand", "grass", "rock", "groundnoise".
bool IsGroundPattern(const std::string& name);
// The ARGB texel (x, y) of the pattern at width x height.
uint32_t GroundPixel(const std::string& name, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

} // namespace texturewriter
