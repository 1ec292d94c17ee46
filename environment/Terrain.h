#pragma once
// Minimal: a height grid of 300 m tiles of 33 x 33 float samples handed over in code; it lacks the
// height-map, colour-map and model files, 16-bit tiles, the second height layer, normals, the
// segment test and drawing.
//
// The ground of a map: tiles on a square grid from an origin, neighbouring tiles sharing their edge
// samples, so that the whole terrain has tiles x 32 + 1 samples along each axis.
#include "core/RefCounted.h"

#include <cstdint>
#include <vector>

class cTerrain : public cRefCounted {
public:
    static constexpr int32_t kTileSamples = 33;
    static constexpr float kTileSize = 300.0f;
    static constexpr float kSampleSpacing = kTileSize / (kTileSamples - 1);
    // The height where there is no ground.
    static constexpr float kNoGround = -1000.0f;

    // A terrain of tilesX x tilesZ tiles, none of them present yet.
    cTerrain(int32_t tilesX, int32_t tilesZ, float originX, float originZ);

    // Gives tile (k, i) its samples, 33 x 33 heights with x running fastest; false (and nothing
    // changes) for a tile outside the terrain or a wrong count.
    bool SetTile(int32_t k, int32_t i, std::vector<float> samples);
    // The samples of tile (k, i), or null where there is none.
    const float* GetTileSamples(int32_t k, int32_t i) const;

    int32_t TilesX() const { return tilesX; }
    int32_t TilesZ() const { return tilesZ; }
    float OriginX() const { return originX; }
    float OriginZ() const { return originZ; }
    int32_t GetSampleCountX() const { return tilesX * (kTileSamples - 1) + 1; }
    int32_t GetSampleCountZ() const { return tilesZ * (kTileSamples - 1) + 1; }

    // The height of the sample at grid indices (ix, iz); kNoGround outside the terrain or its tiles.
    float GetSampleHeight(int32_t ix, int32_t iz) const;
    // The world x and z of grid indices (ix, iz).
    void GridToWorld(int32_t ix, int32_t iz, float& x, float& z) const;
    // The height at (x, z), bilinear between the four surrounding samples; kNoGround outside the
    // terrain or where one of them is missing.
    float GetHeight(float x, float z) const;

private:
    int32_t tilesX;
    int32_t tilesZ;
    float originX;
    float originZ;
    // Element i x tilesX + k; empty where there is no tile.
    std::vector<std::vector<float>> tiles;
};
