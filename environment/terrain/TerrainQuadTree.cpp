#include "environment/terrain/TerrainQuadTree.h"

#include "core/math/FloatToInt.h"
#include "environment/terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

// The cells the last Intersect of the thread visited.
thread_local int32_t visited = 0;

cVector3 Sub(const cVector3& a, const cVector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
cVector3 CrossOf(const cVector3& a, const cVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float DotOf(const cVector3& a, const cVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Triple(const cVector3& a, const cVector3& b, const cVector3& c) {
    return DotOf(a, CrossOf(b, c));
}

// The line through p and q against the convex quadrilateral a-b-c-d, split along a-c (the
// scalar-triple-product test): true and the barycentric point of the triangle it passes through.
bool LineQuad(const cVector3& p, const cVector3& q, const cVector3& a, const cVector3& b, const cVector3& c,
              const cVector3& d, cVector3& r) {
    const cVector3 pq = Sub(q, p), pa = Sub(a, p), pb = Sub(b, p), pc = Sub(c, p);
    const cVector3 m = CrossOf(pc, pq);
    float v = DotOf(pa, m);
    if (v >= 0.0f) {
        float u = -DotOf(pb, m);
        if (u < 0.0f) return false;
        float w = Triple(pq, pb, pa);
        if (w < 0.0f) return false;
        const float sum = u + v + w;
        if (!(sum > 0.0f)) return false;
        u /= sum, v /= sum, w /= sum;
        r = {u * a.x + v * b.x + w * c.x, u * a.y + v * b.y + w * c.y, u * a.z + v * b.z + w * c.z};
        return true;
    }
    const cVector3 pd = Sub(d, p);
    float u = DotOf(pd, m);
    if (u < 0.0f) return false;
    float w = Triple(pq, pa, pd);
    if (w < 0.0f) return false;
    v = -v;
    const float sum = u + v + w;
    if (!(sum > 0.0f)) return false;
    u /= sum, v /= sum, w /= sum;
    r = {u * a.x + v * d.x + w * c.x, u * a.y + v * d.y + w * c.y, u * a.z + v * d.z + w * c.z};
    return true;
}

} // namespace

void cTerrainQuadTree::Build(const cTerrain* owner, const cVector3& low, const cVector3& high, int32_t newDepth) {
    terrain = owner;
    minimum = low;
    maximum = high;
    depth = newDepth;
    side = 1 << depth;
    extent = Sub(maximum, minimum);
    const float n = static_cast<float>(side);
    leafSize = {extent.x / n, extent.y / n, extent.z / n};
    cells.clear();
}

void cTerrainQuadTree::RangeOf(int32_t column, int32_t row, int32_t size, float& low, float& high) const {
    low = 1000.0f;
    high = -1000.0f;
    // Slots without a node hold no ground: they leave the range as it is, so that the sea around
    // an island is pruned like open air.
    for (int32_t c = column; c < column + size; ++c)
        for (int32_t r = row; r < row + size; ++r)
            if (const cTerrainNode* node = terrain->GetNode(c, r)) {
                low = std::min(low, node->MinHeight());
                high = std::max(high, node->MaxHeight());
            }
}

void cTerrainQuadTree::BuildCells() {
    cells.clear();
    if (!terrain) return;
    float low, high;
    RangeOf(0, 0, side, low, high);
    cells.push_back({low, high, 0, 0, 0});
    const int32_t first = Subdivide(0, 0, side);
    cells[0].firstChild = first;
}

int32_t cTerrainQuadTree::Subdivide(int32_t column, int32_t row, int32_t size) {
    const int32_t half = size / 2;
    const int32_t first = static_cast<int32_t>(cells.size());
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t c = column + (k / 2) * half, r = row + (k % 2) * half;
        float low, high;
        RangeOf(c, r, half, low, high);
        cells.push_back({low, high, -1, c, r});
    }
    if (half <= 1) return first;
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t child = Subdivide(column + (k / 2) * half, row + (k % 2) * half, half);
        cells[static_cast<size_t>(first + k)].firstChild = child;
    }
    return first;
}

int32_t cTerrainQuadTree::LastVisited() const {
    return visited;
}

bool cTerrainQuadTree::Intersect(const cVector3& from, const cVector3& to, cVector3& hit) const {
    visited = 0;
    if (cells.empty()) return false;
    sSegment segment;
    cVector3 direction = Sub(to, from);
    segment.length = std::sqrt(DotOf(direction, direction));
    if (!(segment.length > 0.0f) || !std::isfinite(segment.length)) return false;
    direction = {direction.x / segment.length, direction.y / segment.length, direction.z / segment.length};
    segment.origin = from;
    segment.direction = direction;
    segment.flags = 0;
    cVector3 origin = from;
    if (direction.x < 0.0f) {
        direction.x = -direction.x;
        segment.flags |= 4;
        origin.x = minimum.x + maximum.x - origin.x;
    }
    if (direction.z < 0.0f) {
        direction.z = -direction.z;
        segment.flags |= 2;
        origin.z = minimum.z + maximum.z - origin.z;
    }
    direction.x = std::max(direction.x, 0.001f);
    direction.z = std::max(direction.z, 0.001f);
    const float tx0 = (minimum.x - origin.x) / direction.x, tx1 = (maximum.x - origin.x) / direction.x;
    const float tz0 = (minimum.z - origin.z) / direction.z, tz1 = (maximum.z - origin.z) / direction.z;
    if (std::min(tx1, tz1) <= std::max(tx0, tz0)) return false;
    if (Traverse(0, tx0, tz0, tx1, tz1, segment) != 1) return false;
    hit = segment.hit;
    return true;
}

int32_t cTerrainQuadTree::Traverse(int32_t index, float tx0, float tz0, float tx1, float tz1, sSegment& segment) const {
    ++visited;
    if (tx1 <= 0.0f || tz1 <= 0.0f) return 0;
    const float tEnter = std::max({tx0, tz0, 0.0f});
    const float tExit = std::min({tx1, tz1, segment.length});
    if (tExit <= tEnter) return -1;
    const sCell& cell = cells[static_cast<size_t>(index)];
    const float y0 = segment.origin.y + tEnter * segment.direction.y;
    const float y1 = segment.origin.y + tExit * segment.direction.y;
    if (std::min(y0, y1) > cell.maxHeight || cell.minHeight > std::max(y0, y1)) return 0;
    if (cell.firstChild < 0) {
        const cVector3 p{segment.origin.x + tEnter * segment.direction.x, y0,
                         segment.origin.z + tEnter * segment.direction.z};
        const cVector3 q{segment.origin.x + tExit * segment.direction.x, y1,
                         segment.origin.z + tExit * segment.direction.z};
        return TestNode(cell.column, cell.row, p, q, segment.hit) ? 1 : 0;
    }
    const float txm = 0.5f * (tx0 + tx1), tzm = 0.5f * (tz0 + tz1);
    const int32_t m = segment.flags / 2;
    int32_t state;
    if (tx0 >= tz0)
        state = tx0 > tzm ? 2 : 0;
    else
        state = tz0 > txm ? 4 : 0;
    const int32_t first = cell.firstChild;
    for (;;) {
        int32_t result = 0;
        switch (state) {
        case 0:
            result = Traverse(first + (0 ^ m), tx0, tz0, txm, tzm, segment);
            state = tzm >= txm ? 4 : 2;
            break;
        case 2:
            result = Traverse(first + (1 ^ m), tx0, tzm, txm, tz1, segment);
            state = tz1 >= txm ? 6 : 8;
            break;
        case 4:
            result = Traverse(first + (2 ^ m), txm, tz0, tx1, tzm, segment);
            state = tzm >= tx1 ? 8 : 6;
            break;
        case 6:
            return Traverse(first + (3 ^ m), txm, tzm, tx1, tz1, segment);
        default:
            return 0;
        }
        if (result != 0) return result;
    }
}

bool cTerrainQuadTree::TestNode(int32_t column, int32_t row, const cVector3& p, const cVector3& q,
                                cVector3& hit) const {
    const cTerrainNode* node = terrain->GetNode(column, row);
    if (!node || !node->GetGrid()) return false;
    const cVector3 pq = Sub(q, p);
    const float lengthSquared = DotOf(pq, pq);
    if (lengthSquared < 1e-6f) return false;
    const cHeightGrid& grid = *node->GetGrid();
    constexpr float s = cTerrain::kSampleSpacing;
    const float cornerX = cTerrain::kNodeSize * static_cast<float>(column);
    const float cornerZ = cTerrain::kNodeSize * static_cast<float>(row);
    const float px = p.x - cornerX, pz = p.z - cornerZ, qx = q.x - cornerX, qz = q.z - cornerZ;
    // Cells of points far off the node (or not numbers) are held a long way off: the walk below
    // stops after a few steps anyway, and its cell numbers never overflow.
    constexpr int32_t kFar = 1 << 24;
    const auto cellOf = [](float v) { return FloatToInt(std::floor(v / s), -kFar, kFar); };
    int32_t i = cellOf(px), j = cellOf(pz);
    const int32_t endI = cellOf(qx), endJ = cellOf(qz);
    const int32_t stepI = qx > px ? 1 : -1, stepJ = qz > pz ? 1 : -1;
    const float dx = std::fabs(qx - px), dz = std::fabs(qz - pz);
    float tMaxX = dx > 0.0f ? (stepI < 0 ? (px - s * static_cast<float>(i)) : (s * static_cast<float>(i + 1) - px)) / dx
                            : INFINITY;
    float tMaxZ = dz > 0.0f ? (stepJ < 0 ? (pz - s * static_cast<float>(j)) : (s * static_cast<float>(j + 1) - pz)) / dz
                            : INFINITY;
    const float tDeltaX = dx > 0.0f ? s / dx : INFINITY, tDeltaZ = dz > 0.0f ? s / dz : INFINITY;
    // A walk through one node crosses at most 64 cell edges; the bound also stops a walk whose
    // end cell rounding made unreachable.
    for (int32_t guard = 0; guard < 80; ++guard) {
        if (i >= 0 && i < cTerrain::kNodeCells && j >= 0 && j < cTerrain::kNodeCells) {
            float ha, hb, hc, hd;
            grid.Get(ha, i, j);
            grid.Get(hb, i + 1, j);
            grid.Get(hc, i + 1, j + 1);
            grid.Get(hd, i, j + 1);
            const float x0 = cornerX + s * static_cast<float>(i), x1 = x0 + s;
            const float z0 = cornerZ + s * static_cast<float>(j), z1 = z0 + s;
            const cVector3 a{x0, ha, z0}, b{x1, hb, z0}, c{x1, hc, z1}, d{x0, hd, z1};
            cVector3 r;
            // Split along b-d; either side of the surface is hit, and only within the piece: the
            // line beyond its ends may cross ground the segment never reaches.
            if (LineQuad(p, q, b, c, d, a, r) || LineQuad(q, p, b, c, d, a, r)) {
                const float t = DotOf(Sub(r, p), pq) / lengthSquared;
                if (t >= -1e-4f && t <= 1.0f + 1e-4f) {
                    hit = r;
                    return true;
                }
            }
        }
        if (tMaxZ >= tMaxX) {
            if (i == endI) return false;
            i += stepI;
            tMaxX += tDeltaX;
        } else {
            if (j == endJ) return false;
            j += stepJ;
            tMaxZ += tDeltaZ;
        }
    }
    return false;
}
