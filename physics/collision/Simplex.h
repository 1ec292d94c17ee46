#pragma once
// The simplices of the convex distance searches. After each new support point the simplex is cut
// down to the vertex, edge, triangle or tetrahedron whose Voronoi region holds the query point, and
// the next search direction points from that feature's closest point to the query point. The pair
// simplex works on the difference of two shapes (query point: the origin) and also yields the
// closest points on both shapes; the point simplex works on one shape and a query point. All in
// double precision.
#include "physics/Matrix.h"
#include "platform/sync/SysCriticalSection.h"

#include <cstdint>

namespace Dyn {

class Shape;

class PairSimplex {
public:
    const Shape* shapeA = nullptr;
    const Shape* shapeB = nullptr;
    const void* cacheEntry = nullptr;
    Matrix34 transformA;
    Matrix34 transformB;
    double margin = 0.0;
    // Minus the closest point of the simplex to the origin.
    Vec3d v;
    // W = A - B, with the support points on either shape; the newest vertex is the last.
    Vec3d W[4];
    Vec3d A[4];
    Vec3d B[4];
    int32_t count = 0;
    // The closest points on the first and the second shape.
    Vec3d a;
    Vec3d b;
    platform::cSysCriticalSection* cacheLock = nullptr;

    // Appends a vertex (up to four).
    void Add(const Vec3d& w, const Vec3d& onA, const Vec3d& onB);
    // Keeps the feature whose region holds the origin and sets v; a count outside 1..4 changes
    // nothing.
    void Reduce() { ReduceAndTestInside(); }
    // The same; true exactly when the origin is inside the tetrahedron (four vertices kept).
    bool ReduceAndTestInside();
    // Some vertex lies within a squared distance of 2e-6 of w.
    bool ContainsPoint(const Vec3d& w) const;
    // No two vertices closer than 1e-6.
    bool HasDistinctVertices() const;
    // Fills a and b from the simplex; nothing for four vertices.
    void ComputeWitnessPoints();
    // Takes the vertices of this pair from the first shape's cache of simplices, when it has an
    // entry for the second shape; records the entry found (or none).
    void RestoreCached();

private:
    void Keep(int32_t i);
    void Keep(int32_t i, int32_t j);
    void Keep(int32_t i, int32_t j, int32_t k);
    void EdgeDirection();
    void TriangleDirection(const Vec3d& normal);
};

class PointSimplex {
public:
    Vec3d W[4];
    int32_t count = 0;
    Vec3d P;
    // From the simplex's feature toward P, not normalised.
    Vec3d d;

    // Appends w unless a vertex lies within a squared distance of 1e-12 of it; returns the stored
    // vertex.
    const Vec3d& AddPoint(const Vec3d& w);
    // Keeps the feature whose region holds P and sets d; true when P is inside the tetrahedron.
    bool Reduce();
};

} // namespace Dyn
