#include "environment/Terrain.h"

#include <algorithm>
#include <cmath>

cTerrain::cTerrain(int32_t tilesX, int32_t tilesZ, float originX, float originZ)
    : tilesX(std::max(tilesX, 0)), tilesZ(std::max(tilesZ, 0)), originX(originX), originZ(originZ),
      tiles(static_cast<size_t>(this->tilesX) * static_cast<size_t>(this->tilesZ)) {}

bool cTerrain::SetTile(int32_t k, int32_t i, std::vector<float> samples) {
    if (k < 0 || k >= tilesX || i < 0 || i >= tilesZ) return false;
    if (samples.size() != static_cast<size_t>(kTileSamples * kTileSamples)) return false;
    tiles[static_cast<size_t>(i) * tilesX + k] = std::move(samples);
    return true;
}

const float* cTerrain::GetTileSamples(int32_t k, int32_t i) const {
    if (k < 0 || k >= tilesX || i < 0 || i >= tilesZ) return nullptr;
    const std::vector<float>& tile = tiles[static_cast<size_t>(i) * tilesX + k];
    return tile.empty() ? nullptr : tile.data();
}

float cTerrain::GetSampleHeight(int32_t ix, int32_t iz) const {
    if (ix < 0 || iz < 0 || ix >= GetSampleCountX() || iz >= GetSampleCountZ()) return kNoGround;
    // A sample on an edge shared by two tiles is read from whichever of them is present.
    constexpr int32_t edge = kTileSamples - 1;
    for (int32_t k = std::min(ix / edge, tilesX - 1); k >= 0 && k * edge + edge >= ix; --k)
        for (int32_t i = std::min(iz / edge, tilesZ - 1); i >= 0 && i * edge + edge >= iz; --i)
            if (const float* samples = GetTileSamples(k, i))
                return samples[(iz - i * edge) * kTileSamples + (ix - k * edge)];
    return kNoGround;
}

void cTerrain::GridToWorld(int32_t ix, int32_t iz, float& x, float& z) const {
    x = originX + static_cast<float>(ix) * kSampleSpacing;
    z = originZ + static_cast<float>(iz) * kSampleSpacing;
}

float cTerrain::GetHeight(float x, float z) const {
    const float fx = (x - originX) / kSampleSpacing;
    const float fz = (z - originZ) / kSampleSpacing;
    const int32_t lastX = GetSampleCountX() - 1;
    const int32_t lastZ = GetSampleCountZ() - 1;
    // NaN fails both tests and so lands outside.
    if (!(fx >= 0.0f && fx <= static_cast<float>(lastX)) || !(fz >= 0.0f && fz <= static_cast<float>(lastZ)))
        return kNoGround;
    const int32_t ix = std::min(static_cast<int32_t>(fx), std::max(lastX - 1, 0));
    const int32_t iz = std::min(static_cast<int32_t>(fz), std::max(lastZ - 1, 0));
    const float tx = fx - static_cast<float>(ix);
    const float tz = fz - static_cast<float>(iz);
    const float h00 = GetSampleHeight(ix, iz);
    const float h10 = GetSampleHeight(ix + 1, iz);
    const float h01 = GetSampleHeight(ix, iz + 1);
    const float h11 = GetSampleHeight(ix + 1, iz + 1);
    if (h00 == kNoGround || h10 == kNoGround || h01 == kNoGround || h11 == kNoGround) return kNoGround;
    const float near = h00 + (h10 - h00) * tx;
    const float far = h01 + (h11 - h01) * tx;
    return near + (far - near) * tz;
}
