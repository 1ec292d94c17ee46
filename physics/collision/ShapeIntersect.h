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
