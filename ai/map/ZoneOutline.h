#pragma once
// One avoid zone: a closed ring of vertices in the horizontal plane (x, z), counter-clockwise, so
// that each corner's normal points out of the zone. Built once from a designer's path (thinned to
// points more than 5 units apart and clipped to the scene border grown by 100 units) and then only
// read, from many worker jobs at once. The one value that changes during play is a corner's free
// water distance, computed on first demand under the AI map's lock.
//
// Queries reject by the bounds first: the bounds are those of the path before clipping and count
// as half-open ([min, max)).
#include "ai/map/PlanarGeometry.h"

#include <atomic>
#include <cstdint>
#include <vector>

class SEntity;

struct ZoneVertex {
    float x = 0.0f, z = 0.0f;
    // Unit direction of the edge to the next vertex; zero for an edge without length.
    float dirX = 0.0f, dirZ = 0.0f;
    // Unit corner normal, out of the zone.
    float normalX = 0.0f, normalZ = 0.0f;
    float edgeLength = 0.0f;
    // Outgoing heading minus incoming heading; positive turns right (clockwise).
    float turn = 0.0f;
    // Free water along the normal; -1 until computed. Written once under the AI map's lock while
    // other jobs may read it.
    std::atomic<float> freeDistance{-1.0f};

    ZoneVertex() = default;
    ZoneVertex(float x, float z) : x(x), z(z) {}
    ZoneVertex(const ZoneVertex& other);
    ZoneVertex& operator=(const ZoneVertex& other);

    cVector2 Position() const { return {x, z}; }
    cVector2 Normal() const { return {normalX, normalZ}; }
};

// The distance from p to the segment a-b (the foot of the perpendicular, or the nearer end).
float PointSegmentDistance(const cVector2& a, const cVector2& b, const cVector2& p);

class ZoneOutline {
public:
    explicit ZoneOutline(int32_t depth) : depth(depth) {}

    // Thins the path's points (x, z), clips the ring to the border grown by 100 and computes the
    // edge data, reversing a clockwise ring. False, leaving no vertex, when fewer than 3 points
    // survive or the path lies wholly beyond the grown border.
    bool Build(const std::vector<cVector2>& pathPoints, const cBox2& border);

    // Even-odd rule.
    bool Contains(const cVector2& p) const;
    // Neither end inside and no edge crossed.
    bool IsSegmentClear(const cVector2& a, const cVector2& b) const;
    // Shortens from-to to its first crossing with the outline; edge is the crossed edge's index.
    bool ClipSegment(const cVector2& from, const cVector2& to, cVector2& end, int32_t& edge) const;
    // The nearest point of the outline, moved by margin along the blended corner normals.
    void NearestOutlinePoint(const cVector2& p, cVector2& result, float edgeEnds[4], bool& atVertex,
                             float margin) const;
    // The nearest outline point when p is inside (or whenever onlyWhenInside is false); else p.
    cVector2 PushOut(const cVector2& p, float margin, bool onlyWhenInside) const;
    // 0 inside; the least edge distance; the largest float beyond the bounds grown by margin.
    float Distance(const cVector2& p, float margin) const;
    // Distance, with the unit direction away from the zone (towards its border from inside).
    float DistanceAndAway(const cVector2& p, float margin, cVector2& away) const;

    // Vertex i modulo the count (i >= 0).
    ZoneVertex* GetVertex(int32_t i) { return &vertices[static_cast<size_t>(i) % vertices.size()]; }
    const ZoneVertex* GetVertex(int32_t i) const { return &vertices[static_cast<size_t>(i) % vertices.size()]; }
    int32_t GetCount() const { return static_cast<int32_t>(vertices.size()); }
    // How far the water is free outward from the corner (at most 800, at least 20); computed once.
    void ComputeFreeDistance(ZoneVertex* vertex) const;
    // The corner moved out along its normal by its free distance, at most maxDistance.
    cVector2 GetOffsetVertex(int32_t i, float maxDistance);

    // The corners where a course from p may pass the zone: walking forward (sides >= 0) from vertex
    // start, the first corner whose outgoing edge turns away from p once the walk has swung past
    // it; walking backward (sides < 1) the same on the other side. stop >= 0 limits each walk to
    // the vertices up to stop. A found corner gives its index and a passing point offset (at least
    // 1) out along the corner's bisector, pulled back to the first zone that segment meets when
    // the offset exceeds 10. Answers 1 when only the forward walk found a corner, -1 when only the
    // backward one did, 0 when both or neither did; outputs are written only for a found corner.
    // (backIndex names the vertex before the backward corner.)
    int32_t FindTangentVertices(const cVector2& p, int32_t start, int32_t stop, int32_t sides, float offset,
                                cVector2& backOffset, cVector2& foreOffset, int32_t& backIndex,
                                int32_t& foreIndex) const;

    int32_t GetDepth() const { return depth; }
    const cBox2& GetBounds() const { return bounds; }
    SEntity* GetOwner() const { return owner; }
    void SetOwner(SEntity* entity) { owner = entity; }

private:
    void ComputeEdgeData(bool allowReversal);
    // Vertex i for any i, negative ones counted back from the end.
    const ZoneVertex& Wrapped(int32_t i) const;
    // Corner v moved by offset along e; e is the normalised sum of the two unit vectors, or the
    // fallback direction when they cancel.
    cVector2 PassingPoint(const ZoneVertex& v, const cVector2& towardA, const cVector2& towardB,
                          const cVector2& fallback, float offset) const;

    std::vector<ZoneVertex> vertices;
    int32_t depth = 0;
    SEntity* owner = nullptr;
    cBox2 bounds;
};
