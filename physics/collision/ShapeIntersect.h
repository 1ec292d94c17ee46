#pragma once
// The families of the pair tests and ray tests. Each test is one global object with no state, so
// the narrow-phase tasks call it from several threads at once; the collision system's tables pick
// the test by the shapes' kinds.
#include "physics/collision/ContactPoint.h"
#include "physics/shapes/Shape.h"

namespace Dyn {

class ShapeIntersect {
public:
    // True when the shapes touch or overlap; out is written only then (its count may be 0).
    virtual bool Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                           const Matrix34& transformB) const = 0;

protected:
    ~ShapeIntersect() = default;
};

struct RayHit {
    Vec3 point;
    Vec3 normal;
};

class RayIntersection {
public:
    // The segment runs from start to end in world space; out is written only on a hit.
    virtual bool Intersect(RayHit& out, const Shape& shape, const Vec3& start, const Vec3& end) const = 0;

protected:
    ~RayIntersection() = default;
};

class SphereSphereIntersect final : public ShapeIntersect {
public:
    bool Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                   const Matrix34& transformB) const override;
    static const SphereSphereIntersect instance;
};

// Either order: the box may be A or B.
class BoxSphereIntersect final : public ShapeIntersect {
public:
    bool Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                   const Matrix34& transformB) const override;
    static const BoxSphereIntersect instance;
};

class BoxBoxIntersect final : public ShapeIntersect {
public:
    bool Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                   const Matrix34& transformB) const override;
    static const BoxBoxIntersect instance;
};

// Any two convex shapes through their support mappings: a distance search reports one contact when
// they are apart by at most 0.02; overlapping ones are pulled apart along the direction of least
// overlap and searched again. A's frame is moved 0.01 along world x for the whole test, and its
// contact point keeps that offset.
class GeneralConvexIntersect final : public ShapeIntersect {
public:
    bool Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                   const Matrix34& transformB) const override;
    static const GeneralConvexIntersect instance;
};

// A terrain against a convex mesh, in either order: the mesh's vertices below the bilinear height
// surface, up to 8, each pushed up along its cell's normal. Points name the terrain as A; when the
// terrain is B they are swapped and the normal turned.
class TerrainConvexMeshIntersect final : public ShapeIntersect {
public:
    bool Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                   const Matrix34& transformB) const override;
    static const TerrainConvexMeshIntersect instance;
};

// A terrain against any convex shape, through the general test on each triangle of the cells under
// the shape's box, up to 8 points. Not in the pair table: spheres, boxes and cylinders never meet
// terrain there.
class TerrainConvexIntersect final : public ShapeIntersect {
public:
    bool Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                   const Matrix34& transformB) const override;
    static const TerrainConvexIntersect instance;
};

// Any convex shape through its support mapping: the segment advances to the supporting plane of
// the shape along the current search direction until the support points' simplex reaches its
// point. A segment starting inside hits at its start with a zero normal. Its working state is
// per call, so several threads may cast at once.
class ConvexRayIntersection final : public RayIntersection {
public:
    bool Intersect(RayHit& out, const Shape& shape, const Vec3& start, const Vec3& end) const override;
    static const ConvexRayIntersection instance;
};

class SphereRayIntersection final : public RayIntersection {
public:
    bool Intersect(RayHit& out, const Shape& shape, const Vec3& start, const Vec3& end) const override;
    static const SphereRayIntersection instance;
};

class BoxRayIntersection final : public RayIntersection {
public:
    bool Intersect(RayHit& out, const Shape& shape, const Vec3& start, const Vec3& end) const override;
    static const BoxRayIntersection instance;
};

} // namespace Dyn
