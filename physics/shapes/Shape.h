#pragma once
// Collision shapes. Every body carries a list of shapes, newest first; each shape knows its pose in
// the body, its box in the body's frame (with a margin of 0.02), two contact coefficients and two
// filter words. The convex kinds answer the support query (the point of the shape farthest along a
// direction) in float and in double; the contact tests and the ray tests ask nothing else of them.
#include "physics/Array.h"
#include "physics/Bounds.h"

#include <cstdint>

namespace Dyn {

class Body;
struct ConvexHullData;

enum ShapeKind : int32_t {
    kShapeSphere = 0,
    kShapeBox = 1,
    kShapeCylinder = 2,
    // Triangles are made by the terrain test only; a description of this kind makes nothing.
    kShapeTriangle = 3,
    kShapeConvexMesh = 4,
    kShapeTerrain = 5,
    kShapeKindCount = 6,
};

constexpr float kBoundsMargin = 0.02f;

// What a convex mesh description points to: the hull and one further word. Copying a holder copies
// the hull deeply; DeleteHull frees the held hull (the holder does not free it by itself: shapes
// may still point at it).
struct ConvexMeshHolder {
    ConvexHullData* hull = nullptr;
    uint32_t word = 0;

    ConvexMeshHolder() = default;
    // An empty holder, then Rebuild.
    ConvexMeshHolder(int32_t count, const Vec3* points) { Rebuild(count, points); }
    // Frees the held hull and holds the hull of the point cloud instead; false, and the holder
    // empty, when the points span no volume.
    bool Rebuild(int32_t count, const Vec3* points);
    ConvexMeshHolder(const ConvexMeshHolder& other);
    ConvexMeshHolder& operator=(const ConvexMeshHolder& other);
    void DeleteHull();
};

struct ShapeDesc {
    float restitution = 0.0f;
    float friction = 0.5f;
    uint32_t groupBits = 1;
    uint32_t maskBits = 0xFFFFFFFFu;
    int32_t kind = kShapeBox;
    // Sphere: radius and centre.
    float radius = 0.5f;
    Vec3 center;
    // Box, convex mesh and terrain: the pose in the body.
    Matrix34 localPose;
    // Box: half extents.
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    // Cylinder: centre (above), axis of any length, half height and radius (above).
    Vec3 axis{0.0f, 1.0f, 0.0f};
    float halfHeight = 0.5f;
    // Convex mesh.
    const ConvexMeshHolder* hull = nullptr;
    // Terrain: grid points along x and z, their spacing, the height offset and divisor, and the
    // samples (kept alive by the caller) in format 0 (float) or 1 (16-bit).
    int32_t columns = 0;
    int32_t rows = 0;
    float cellX = 1.0f;
    float cellZ = 1.0f;
    float heightOffset = 0.0f;
    float heightDivisor = 1.0f;
    const void* samples = nullptr;
    int32_t sampleFormat = 0;

    static ShapeDesc Sphere(float radius, const Vec3& center = {});
    static ShapeDesc Box(const Vec3& halfExtents, const Matrix34& pose = {});
};

// The pair values of two shapes: a negative friction imposes its size, else the product; the
// restitution is the mean.
float CombinedFriction(float a, float b);
float CombinedRestitution(float a, float b);
// The filter: the mask of either shares a bit with the group of the other.
bool FiltersMatch(uint32_t groupA, uint32_t maskA, uint32_t groupB, uint32_t maskB);

class Shape {
public:
    virtual void UpdateBounds() = 0;
    virtual ~Shape() = default;
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    Body* GetBody() const { return body; }
    int32_t GetKind() const { return kind; }
    const Bounds& GetLocalBounds() const { return localBounds; }
    float GetRestitution() const { return restitution; }
    float GetFriction() const { return friction; }
    void SetRestitution(float value) { restitution = value; }
    void SetFriction(float value) { friction = value; }
    uint32_t GetGroupBits() const { return groupBits; }
    uint32_t GetMaskBits() const { return maskBits; }
    const Matrix34& GetLocalPose() const { return localPose; }
    void SetLocalPose(const Matrix34& pose) {
        localPose = pose;
        UpdateBounds();
    }
    void SetLocalPosition(const Vec3& t) {
        localPose.translation = t;
        UpdateBounds();
    }
    Shape* Next() const { return next; }

    // The filter setters drop every manifold of the body, so that contacts the new filter forbids
    // go at once and allowed ones are found again by the next step.
    void ClearMaskBits(uint32_t bits);
    void SetMaskBits(uint32_t bits);
    void ClearGroupBits(uint32_t bits);
    void SetGroupBits(uint32_t bits);
    void AssignMask(uint32_t value);
    void AssignGroup(uint32_t value);

    // The shape's frame in the world: its pose in the body, then the body's transform.
    Matrix34 WorldFrame(const Matrix34& bodyTransform) const { return Compose(localPose, bodyTransform); }

    // Up to four pairs tested by the convex distance search; the collision step keeps it empty.
    struct SimplexCacheEntry {
        const Shape* other = nullptr;
        Vec3 pointsOnThis[4];
        Vec3 pointsOnOther[4];
        int32_t vertexCount = 0;
    };
    // Drops the oldest entry when all four are in use, appends one for `other` and returns it for
    // the caller to fill. The caller holds the cache's lock.
    SimplexCacheEntry* PushCacheEntry(const Shape* other);
    int32_t CacheEntryCount() const { return cacheCount; }
    const SimplexCacheEntry& CacheEntry(int32_t i) const { return cache[i]; }

protected:
    Shape(Body* body, const ShapeDesc& desc);
    // Stores the box and refreshes the body's bounds.
    void StoreBounds(const Bounds& bounds);
    // The box of centre c and half extents e in the shape's frame, carried into the body's frame.
    Bounds PoseBox(const Vec3& c, const Vec3& e) const;
    void DropBodyManifolds();

    Body* body;
    int32_t kind;
    Bounds localBounds;
    float restitution;
    float friction;
    uint32_t groupBits;
    uint32_t maskBits;
    Matrix34 localPose;
    SimplexCacheEntry cache[4];
    int32_t cacheCount = 0;

private:
    friend class Body;
    Shape* next = nullptr;
    Shape* prev = nullptr;
};

class ConvexShape : public Shape {
public:
    // The point of the shape farthest along the unit direction d, both in the space that frame
    // carries the shape into.
    virtual void GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const = 0;
    virtual void GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const = 0;

protected:
    using Shape::Shape;
};

class SphereShape : public ConvexShape {
public:
    SphereShape(Body* body, const ShapeDesc& desc);
    void UpdateBounds() override;
    void GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const override;
    void GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const override;

    float GetRadius() const { return radius; }
    // Stores the radius only; UpdateBounds makes the box follow.
    void SetRadiusOnly(float r) { radius = r; }
    void SetRadius(float r) {
        radius = r;
        UpdateBounds();
    }

private:
    float radius;
};

class BoxShape : public ConvexShape {
public:
    BoxShape(Body* body, const ShapeDesc& desc);
    void UpdateBounds() override;
    void GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const override;
    void GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const override;

    const Vec3& GetHalfExtents() const { return halfExtents; }
    void SetHalfExtents(const Vec3& h) {
        halfExtents = h;
        UpdateBounds();
    }

private:
    Vec3 halfExtents;
};

// The axis is the pose's second row; the first row is the axis crossed with z, and an axis along z
// takes the x axis as its first row.
class CylinderShape : public ConvexShape {
public:
    CylinderShape(Body* body, const ShapeDesc& desc);
    void UpdateBounds() override;
    void GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const override;
    void GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const override;

    float GetHalfHeight() const { return halfHeight; }
    float GetRadius() const { return radius; }
    void SetHalfHeight(float h) { halfHeight = h; }
    void SetRadius(float r) { radius = r; }

private:
    float halfHeight;
    float radius;
};

} // namespace Dyn
