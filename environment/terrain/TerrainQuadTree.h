#pragma once
// The quadtree of a terrain's segment queries: a square of 2^depth x 2^depth nodes split into
// quadrants down to single nodes, each cell with the height range below it, so that a segment
// only visits the cells whose heights it can reach. Coordinates are grid-local.
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class cTerrain;

class cTerrainQuadTree {
public:
    struct sCell {
        float minHeight;
        float maxHeight;
        // The first of four children (child k covers x half k / 2 and z half k mod 2); -1 for a leaf.
        int32_t firstChild;
        int32_t column;
        int32_t row;
    };

    void Build(const cTerrain* terrain, const cVector3& minimum, const cVector3& maximum, int32_t depth);
    void BuildCells();
    void Clear() {
        cells.clear();
        terrain = nullptr;
    }

    // The first point where the segment between two grid-local points meets the ground.
    bool Intersect(const cVector3& from, const cVector3& to, cVector3& hit) const;

    int32_t Depth() const { return depth; }
    int32_t Side() const { return side; }
    const cVector3& Minimum() const { return minimum; }
    const cVector3& Maximum() const { return maximum; }
    const std::vector<sCell>& Cells() const { return cells; }
    // The cells the calling thread's last Intersect visited (for tests). Kept per thread: the
    // units' segment tests run on several workers at once.
    int32_t LastVisited() const;

private:
    struct sSegment {
        cVector3 origin;
        cVector3 direction;
        float length;
        int32_t flags;
        cVector3 hit;
    };

    void RangeOf(int32_t column, int32_t row, int32_t size, float& low, float& high) const;
    int32_t Subdivide(int32_t column, int32_t row, int32_t size);
    int32_t Traverse(int32_t cell, float tx0, float tz0, float tx1, float tz1, sSegment& segment) const;
    bool TestNode(int32_t column, int32_t row, const cVector3& p, const cVector3& q, cVector3& hit) const;

    const cTerrain* terrain = nullptr;
    cVector3 minimum{};
    cVector3 maximum{};
    int32_t depth = 0;
    int32_t side = 1;
    cVector3 extent{};
    cVector3 leafSize{};
    std::vector<sCell> cells;
};
