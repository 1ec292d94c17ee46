#include "physics/shapes/Shape.h"

#include "physics/dynamics/Body.h"
#include "physics/shapes/ConvexHull.h"

#include <mutex>

namespace Dyn {

namespace {

// The filter setters of every scene take it, so that a setter on one thread never drops manifolds
// while another drops those of a body they share.
std::mutex& FilterLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

ShapeDesc ShapeDesc::Sphere(float radius, const Vec3& center) {
    ShapeDesc desc;
    desc.kind = kShapeSphere;
    desc.radius = radius;
    desc.center = center;
    return desc;
}

ShapeDesc ShapeDesc::Box(const Vec3& halfExtents, const Matrix34& pose) {
    ShapeDesc desc;
    desc.kind = kShapeBox;
    desc.halfExtents = halfExtents;
    desc.localPose = pose;
    return desc;
}

float CombinedFriction(float a, float b) {
    if (a < 0.0f) return -a;
    if (b < 0.0f) return -b;
    return a * b;
}

float CombinedRestitution(float a, float b) {
    return (a + b) * 0.5f;
}

bool FiltersMatch(uint32_t groupA, uint32_t maskA, uint32_t groupB, uint32_t maskB) {
    return ((maskB & groupA) | (maskA & groupB)) != 0;
}

Shape::Shape(Body* body, const ShapeDesc& desc)
    : body(body), kind(desc.kind), restitution(desc.restitution), friction(desc.friction), groupBits(desc.groupBits),
      maskBits(desc.maskBits) {}

void Shape::StoreBounds(const Bounds& bounds) {
    localBounds = bounds;
    if (body) body->UpdateBounds();
}

Bounds Shape::PoseBox(const Vec3& c, const Vec3& e) const {
    const Matrix33& r = localPose.rotation;
    const Vec3 center = localPose.TransformPoint(c);
    Vec3 extent;
    for (int k = 0; k < 3; ++k)
        extent[k] = Abs(r.r0[k]) * e.x + Abs(r.r1[k]) * e.y + Abs(r.r2[k]) * e.z;
    return Bounds::FromCorners(center - extent, center + extent);
}

void Shape::DropBodyManifolds() {
    std::lock_guard<std::mutex> guard(FilterLock());
    if (body) body->DropManifolds();
}

void Shape::ClearMaskBits(uint32_t bits) {
    maskBits &= ~bits;
    DropBodyManifolds();
}
void Shape::SetMaskBits(uint32_t bits) {
    maskBits |= bits;
    DropBodyManifolds();
}
void Shape::ClearGroupBits(uint32_t bits) {
    groupBits &= ~bits;
    DropBodyManifolds();
}
void Shape::SetGroupBits(uint32_t bits) {
    groupBits |= bits;
    DropBodyManifolds();
}
void Shape::AssignMask(uint32_t value) {
    maskBits = value;
    DropBodyManifolds();
}
void Shape::AssignGroup(uint32_t value) {
    groupBits = value;
    DropBodyManifolds();
}

Shape::SimplexCacheEntry* Shape::PushCacheEntry(const Shape* other) {
    if (cacheCount == 4) {
        for (int32_t i = 0; i < 3; ++i)
            cache[i] = cache[i + 1];
        cacheCount = 3;
    }
    SimplexCacheEntry* entry = &cache[cacheCount++];
    *entry = SimplexCacheEntry();
    entry->other = other;
    return entry;
}

SphereShape::SphereShape(Body* body, const ShapeDesc& desc) : ConvexShape(body, desc), radius(desc.radius) {
    localPose = Matrix34::Translation(desc.center);
    UpdateBounds();
}

void SphereShape::UpdateBounds() {
    const float r = radius + kBoundsMargin;
    const Vec3 e{r, r, r};
    StoreBounds(Bounds::FromCorners(localPose.translation - e, localPose.translation + e));
}

void SphereShape::GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const {
    out = frame.translation + d * radius;
}

void SphereShape::GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const {
    out = Vec3d(frame.translation) + d * static_cast<double>(radius);
}

BoxShape::BoxShape(Body* body, const ShapeDesc& desc) : ConvexShape(body, desc), halfExtents(desc.halfExtents) {
    localPose = desc.localPose;
    UpdateBounds();
}

void BoxShape::UpdateBounds() {
    const Vec3 m{kBoundsMargin, kBoundsMargin, kBoundsMargin};
    StoreBounds(PoseBox({}, halfExtents + m));
}

void BoxShape::GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const {
    const Matrix33& r = frame.rotation;
    out = frame.translation + r.r0 * (Sign(Dot(d, r.r0)) * halfExtents.x) +
          r.r1 * (Sign(Dot(d, r.r1)) * halfExtents.y) + r.r2 * (Sign(Dot(d, r.r2)) * halfExtents.z);
}

void BoxShape::GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const {
    const Matrix33& r = frame.rotation;
    out = Vec3d(frame.translation);
    for (int i = 0; i < 3; ++i) {
        const Vec3d axis(r[i]);
        out = out + axis * (Sign(Dot(d, axis)) * static_cast<double>(halfExtents[i]));
    }
}

CylinderShape::CylinderShape(Body* body, const ShapeDesc& desc)
    : ConvexShape(body, desc), halfHeight(desc.halfHeight), radius(desc.radius) {
    Vec3 axis = desc.axis;
    axis.Normalize();
    Vec3 first{axis.y, -axis.x, 0.0f};
    // An axis along z has no defined cross product with z: its first row is x.
    if (first.LengthSquared() > 0.0f)
        first.Normalize();
    else
        first = {1.0f, 0.0f, 0.0f};
    localPose.rotation.r1 = axis;
    localPose.rotation.r0 = first;
    localPose.rotation.r2 = Cross(first, axis);
    localPose.translation = desc.center;
    UpdateBounds();
}

void CylinderShape::UpdateBounds() {
    StoreBounds(PoseBox({}, {radius + kBoundsMargin, halfHeight + kBoundsMargin, radius + kBoundsMargin}));
}

void CylinderShape::GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const {
    const Matrix33& r = frame.rotation;
    Vec3 w = r.r0 * Dot(d, r.r0) + r.r2 * Dot(d, r.r2);
    const float lengthSquared = w.LengthSquared();
    if (lengthSquared > 1e-6f)
        w /= Sqrt(lengthSquared);
    else
        w.SetZero();
    out = frame.translation + r.r1 * (Sign(Dot(d, r.r1)) * halfHeight) + w * radius;
}

void CylinderShape::GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const {
    const Vec3d r0(frame.rotation.r0), r1(frame.rotation.r1), r2(frame.rotation.r2);
    Vec3d w = r0 * Dot(d, r0) + r2 * Dot(d, r2);
    w.SafeNormalize();
    out = Vec3d(frame.translation) + r1 * (Sign(Dot(d, r1)) * static_cast<double>(halfHeight)) +
          w * static_cast<double>(radius);
}

} // namespace Dyn
