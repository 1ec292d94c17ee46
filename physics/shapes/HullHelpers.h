#pragma once
// Helpers of the convex hull builder: the extreme vertex of a point set in a direction (plain, and
// robust against points inside faces or on edges), the face to expand next, and the compaction of
// a vertex array to the vertices an index list uses.
//
// Vertex states: 0 excluded, 3 accepted as an extreme vertex, anything else a candidate.
#include "physics/Array.h"
#include "physics/Vec3.h"

#include <cstdint>

namespace Dyn {

constexpr int32_t kVertexExcluded = 0;
constexpr int32_t kVertexAccepted = 3;

// A triangle of the hull builder: three vertex indices, the faces across its edges (neighbour k
// lies across the edge opposite vertex k: n[2] across (v0, v1), n[0] across (v1, v2), n[1] across
// (v2, v0); -1 for none), its place in the builder's face table and the farthest point still in
// front of it.
struct HullFace {
    int32_t v[3] = {};
    int32_t n[3] = {-1, -1, -1};
    int32_t index = 0;
    // The farthest point still in front of the face, -1 when none, and its distance.
    int32_t farthest = -1;
    float distance = 0.0f;

    bool HasVertex(int32_t vertex) const { return v[0] == vertex || v[1] == vertex || v[2] == vertex; }
    // The neighbour slot across the edge (a, b), in either order; a shared slot holding -1 when
    // the face has no such edge.
    int32_t& Neighbour(int32_t a, int32_t b);
    // Before the back-to-back faces s and t (the same vertices in opposite cycles) are removed
    // together: the faces around them are linked to each other across each of the three edges.
    static void FixBackToBack(PtrArray<HullFace>& table, HullFace& s, HullFace& t);
};

// Three vertex indices, as the first three fields of a face.
struct IndexTriple {
    int32_t a = 0, b = 0, c = 0;

    static IndexTriple Roll(const IndexTriple& t) { return {t.b, t.c, t.a}; }
    static bool Equals(const IndexTriple& p, const IndexTriple& q) { return p.a == q.a && p.b == q.b && p.c == q.c; }
    // The same cycle: equal, or equal after one roll of either.
    static bool SameCycle(const IndexTriple& p, const IndexTriple& q) {
        return Equals(p, q) || Equals(p, Roll(q)) || Equals(Roll(p), q);
    }
};

// The candidate with the largest dot product with the direction (the first of equals); -1 when
// there is none.
int32_t FindExtremeVertex(const Vec3* points, const Vec3& direction, int32_t count, const int32_t* states);
// The first candidate that two successive directions tilted 0.025 off the given one also see as
// extreme; it is marked accepted and every candidate rejected on the way excluded. -1 when every
// candidate is rejected.
int32_t FindRobustExtremeVertex(const Vec3& direction, const Vec3* points, int32_t count, int32_t* states);
// The face with the largest distance (null entries skipped, the first of equals) when that
// distance is greater than the tolerance; null otherwise.
HullFace* SelectFarthestFace(const PtrArray<HullFace>& faces, float tolerance);
// Copies the vertices the index list uses to dest, in order of first use, and rewrites the list to
// the new places; newCount receives the number copied.
void CompactVertices(int32_t sourceCount, int32_t& newCount, const Vec3* source, Vec3* dest, int32_t* indices,
                     int32_t indexCount);

} // namespace Dyn
