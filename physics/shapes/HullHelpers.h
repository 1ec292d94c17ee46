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

// Minimal: a face of the hull builder keeps only what choosing the next face reads; the builder
// itself comes with the convex mesh tools.
struct HullFace {
    int32_t index = 0;
    // The farthest point still in front of the face, -1 when none, and its distance.
    int32_t farthest = -1;
    float distance = 0.0f;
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
