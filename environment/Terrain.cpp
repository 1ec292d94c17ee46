#include "environment/Terrain.h"

#include "environment/TerrainManager.h"
#include "scene/3dNode.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t kTileSampleCount = cTerrain::kTileSamples * cTerrain::kTileSamples;

} // namespace

cTerrain::cTerrain(cScene* scene, const cString& name) : scene(scene), name(name) {}

cTerrain::cTerrain(int32_t tilesX, int32_t tilesZ, float originX, float originZ)
    : tilesX(std::max(tilesX, 0)), tilesZ(std::max(tilesZ, 0)), originX(originX), originZ(originZ),
      tiles(static_cast<size_t>(this->tilesX) * static_cast<size_t>(this->tilesZ)) {}

cTerrain::~cTerrain() {
    if (groupNode) groupNode->Detach();
}

void cTerrain::InitFromModel(const cString& mapName, cSceneGeometryInstance*, float, float,
                             const cMatrix4& localMatrix) {
    fromModel = true;
    name = mapName;
    if (!groupNode) {
        groupNode = new c3dNode(cString(kGroupNodeName));
        groupNode->SetLocalMatrix(localMatrix);
        if (scene) groupNode->SetScene(scene.Get());
    }
    TakeGivenGround();
}

void cTerrain::InitFromHeightMap(const cString& heightMap, const cString&, const cString& colourMap, float, float,
                                 float, float) {
    heightMapPath = heightMap;
    colourMapPath = colourMap;
    TakeGivenGround();
}

void cTerrain::TakeGivenGround() {
    cTerrainManager* manager = cTerrainManager::Instance();
    if (const cTerrain* given = manager ? manager->FindGround(name) : nullptr) CopyGroundFrom(*given);
}

void cTerrain::CopyGroundFrom(const cTerrain& other) {
    if (&other == this) return;
    tilesX = other.tilesX;
    tilesZ = other.tilesZ;
    originX = other.originX;
    originZ = other.originZ;
    tiles = other.tiles;
}

bool cTerrain::SetTile(int32_t k, int32_t i, std::vector<float> samples) {
    if (k < 0 || k >= tilesX || i < 0 || i >= tilesZ) return false;
    if (samples.size() != static_cast<size_t>(kTileSampleCount)) return false;
    Tile& tile = tiles[static_cast<size_t>(i) * tilesX + k];
    tile = Tile{};
    tile.heights = std::move(samples);
    return true;
}

bool cTerrain::SetTileWords(int32_t k, int32_t i, std::vector<uint16_t> words, float heightOffset,
                            float heightDivisor) {
    if (k < 0 || k >= tilesX || i < 0 || i >= tilesZ) return false;
    if (words.size() != static_cast<size_t>(kTileSampleCount)) return false;
    if (!(heightDivisor > 0.0f) || !std::isfinite(heightDivisor) || !std::isfinite(heightOffset)) return false;
    Tile& tile = tiles[static_cast<size_t>(i) * tilesX + k];
    tile = Tile{};
    tile.format = kFormatWords;
    tile.words = std::move(words);
    tile.heightOffset = heightOffset;
    tile.heightDivisor = heightDivisor;
    return true;
}

const cTerrain::Tile* cTerrain::GetTile(int32_t k, int32_t i) const {
    if (k < 0 || k >= tilesX || i < 0 || i >= tilesZ) return nullptr;
    const Tile& tile = tiles[static_cast<size_t>(i) * tilesX + k];
    const bool present = tile.format == kFormatWords ? !tile.words.empty() : !tile.heights.empty();
    return present ? &tile : nullptr;
}

void cTerrain::GetBounds(cVector3& minimum, cVector3& maximum) const {
    cBoundingBox box;
    for (int32_t i = 0; i < tilesZ; ++i)
        for (int32_t k = 0; k < tilesX; ++k) {
            const Tile* tile = GetTile(k, i);
            if (!tile) continue;
            float low = std::numeric_limits<float>::max();
            float high = -std::numeric_limits<float>::max();
            for (int32_t s = 0; s < kTileSampleCount; ++s) {
                const float h = tile->Height(s);
                low = std::min(low, h);
                high = std::max(high, h);
            }
            const float x = originX + kTileSize * static_cast<float>(k);
            const float z = originZ + kTileSize * static_cast<float>(i);
            box.AddPoint({x, low, z});
            box.AddPoint({x + kTileSize, high, z + kTileSize});
        }
    minimum = box.min;
    maximum = box.max;
}

float cTerrain::GetSampleHeight(int32_t ix, int32_t iz) const {
    if (ix < 0 || iz < 0 || ix >= GetSampleCountX() || iz >= GetSampleCountZ()) return kNoGround;
    // A sample on an edge shared by two tiles is read from whichever of them is present.
    constexpr int32_t edge = kTileSamples - 1;
    for (int32_t k = std::min(ix / edge, tilesX - 1); k >= 0 && k * edge + edge >= ix; --k)
        for (int32_t i = std::min(iz / edge, tilesZ - 1); i >= 0 && i * edge + edge >= iz; --i)
            if (const Tile* tile = GetTile(k, i)) return tile->Height((iz - i * edge) * kTileSamples + (ix - k * edge));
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

float cTerrain::GetWorldHeight(float x, float z) const {
    if (groupNode) {
        const cVector3 at = groupNode->WorldMatrix().Translation();
        x -= at.x;
        z -= at.z;
    }
    return GetHeight(x, z);
}

cVector3 cTerrain::GetNormal(float x, float z) const {
    const float fx = std::floor((x - originX) / kSampleSpacing);
    const float fz = std::floor((z - originZ) / kSampleSpacing);
    if (!(fx >= 0.0f && fx < static_cast<float>(GetSampleCountX() - 1)) ||
        !(fz >= 0.0f && fz < static_cast<float>(GetSampleCountZ() - 1)))
        return {};
    const int32_t ix = static_cast<int32_t>(fx);
    const int32_t iz = static_cast<int32_t>(fz);
    const float h = GetSampleHeight(ix, iz);
    const float hx = GetSampleHeight(ix + 1, iz);
    const float hz = GetSampleHeight(ix, iz + 1);
    if (h == kNoGround || hx == kNoGround || hz == kNoGround) return {};
    // The edge along z crossed with the edge along x: (-s dhx, s s, -s dhz).
    const float s = kSampleSpacing;
    const cVector3 n{-s * (hx - h), s * s, -s * (hz - h)};
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return length > 1e-10f ? cVector3{n.x / length, n.y / length, n.z / length} : cVector3{};
}

bool cTerrain::CrossCell(int32_t ix, int32_t iz, const cVector3& start, const cVector3& delta, float t0, float t1,
                         float& t) const {
    const float h00 = GetSampleHeight(ix, iz);
    const float h10 = GetSampleHeight(ix + 1, iz);
    const float h01 = GetSampleHeight(ix, iz + 1);
    const float h11 = GetSampleHeight(ix + 1, iz + 1);
    if (h00 == kNoGround || h10 == kNoGround || h01 == kNoGround || h11 == kNoGround) return false;
    // Along the piece, measured by s = t - t0 from its start, the cell coordinates u and v run
    // linearly, so height(s) = h00 + a u + b v + c u v is quadratic and so is f(s) = y(s) - height(s).
    const float a = h10 - h00, b = h01 - h00, c = h00 - h10 - h01 + h11;
    const float u0 = (start.x + delta.x * t0 - originX) / kSampleSpacing - static_cast<float>(ix);
    const float v0 = (start.z + delta.z * t0 - originZ) / kSampleSpacing - static_cast<float>(iz);
    const float du = delta.x / kSampleSpacing, dv = delta.z / kSampleSpacing;
    const float y0 = start.y + delta.y * t0;
    const float qa = -c * du * dv;
    const float qb = delta.y - a * du - b * dv - c * (u0 * dv + v0 * du);
    const float qc = y0 - (h00 + a * u0 + b * v0 + c * u0 * v0);
    const float span = t1 - t0;
    auto f = [&](float s) { return (qa * s + qb) * s + qc; };
    const float fStart = f(0.0f);
    if (fStart == 0.0f) {
        t = t0;
        return true;
    }
    // The roots of the quadratic (or of the line it degenerates to) within the piece, smallest first.
    float roots[2];
    int32_t count = 0;
    const float scale = std::fabs(qb) + std::fabs(qa) * span;
    if (std::fabs(qa) * span <= 1e-6f * scale || qa == 0.0f) {
        if (qb != 0.0f) roots[count++] = -qc / qb;
    } else {
        const float disc = qb * qb - 4.0f * qa * qc;
        if (disc >= 0.0f) {
            // The stable pair of formulas: no cancellation between qb and the root.
            const float q = -0.5f * (qb + std::copysign(std::sqrt(disc), qb));
            roots[count++] = q / qa;
            if (q != 0.0f) roots[count++] = qc / q;
            if (count == 2 && roots[1] < roots[0]) std::swap(roots[0], roots[1]);
        }
    }
    const float slack = 1e-5f * std::max(span, 1e-6f);
    for (int32_t r = 0; r < count; ++r)
        if (roots[r] >= -slack && roots[r] <= span + slack) {
            t = t0 + std::clamp(roots[r], 0.0f, span);
            return true;
        }
    // Rounding can hide a crossing whose ends lie on either side: the sign change still tells.
    if ((fStart < 0.0f) != (f(span) < 0.0f)) {
        float lo = 0.0f, hi = span;
        for (int32_t step = 0; step < 40; ++step) {
            const float mid = 0.5f * (lo + hi);
            if ((f(mid) < 0.0f) == (fStart < 0.0f))
                lo = mid;
            else
                hi = mid;
        }
        t = t0 + hi;
        return true;
    }
    return false;
}

bool cTerrain::TestSegment(const cVector3& start, const cVector3& end, cVector3& hitPoint) const {
    const int32_t cellsX = GetSampleCountX() - 1;
    const int32_t cellsZ = GetSampleCountZ() - 1;
    if (cellsX <= 0 || cellsZ <= 0) return false;
    const cVector3 delta{end.x - start.x, end.y - start.y, end.z - start.z};
    // The segment in grid units, clipped to the grid's square.
    const float gx = (start.x - originX) / kSampleSpacing, gz = (start.z - originZ) / kSampleSpacing;
    const float dgx = delta.x / kSampleSpacing, dgz = delta.z / kSampleSpacing;
    if (!std::isfinite(gx) || !std::isfinite(gz) || !std::isfinite(dgx) || !std::isfinite(dgz) ||
        !std::isfinite(start.y) || !std::isfinite(delta.y))
        return false;
    float tMin = 0.0f, tMax = 1.0f;
    auto clip = [&](float p, float d, float limit) {
        if (d == 0.0f) return p >= 0.0f && p <= limit;
        float a = (0.0f - p) / d, b = (limit - p) / d;
        if (a > b) std::swap(a, b);
        tMin = std::max(tMin, a);
        tMax = std::min(tMax, b);
        return tMin <= tMax;
    };
    if (!clip(gx, dgx, static_cast<float>(cellsX)) || !clip(gz, dgz, static_cast<float>(cellsZ))) return false;

    // Walk the cells in the order the segment enters them.
    auto cellOf = [](float g, int32_t cells) { return std::clamp(static_cast<int32_t>(std::floor(g)), 0, cells - 1); };
    const float tEnter = tMin;
    int32_t ix = cellOf(gx + dgx * (tEnter + (tMax - tEnter) * 1e-6f), cellsX);
    int32_t iz = cellOf(gz + dgz * (tEnter + (tMax - tEnter) * 1e-6f), cellsZ);
    const int32_t stepX = dgx > 0.0f ? 1 : -1, stepZ = dgz > 0.0f ? 1 : -1;
    auto nextCrossing = [](float g, float d, int32_t cell, int32_t step) {
        if (d == 0.0f) return std::numeric_limits<float>::infinity();
        const float line = static_cast<float>(step > 0 ? cell + 1 : cell);
        return (line - g) / d;
    };
    float t = tMin;
    const int64_t maxCells = static_cast<int64_t>(cellsX) + cellsZ + 2;
    for (int64_t visited = 0; visited < maxCells && t <= tMax; ++visited) {
        const float tx = nextCrossing(gx, dgx, ix, stepX);
        const float tz = nextCrossing(gz, dgz, iz, stepZ);
        const float tExit = std::min({tx, tz, tMax});
        float hitT = 0.0f;
        if (CrossCell(ix, iz, start, delta, t, std::max(tExit, t), hitT)) {
            hitPoint = {start.x + delta.x * hitT, start.y + delta.y * hitT, start.z + delta.z * hitT};
            return true;
        }
        if (tExit >= tMax) break;
        if (tx <= tz) ix += stepX;
        if (tz <= tx) iz += stepZ;
        if (ix < 0 || iz < 0 || ix >= cellsX || iz >= cellsZ) break;
        t = tExit;
    }
    return false;
}
