#pragma once
// Up to 16 planes that classify spheres and boxes: a camera's view frustum plus any user clip
// planes. A point p is on a plane's inner side when n.p - s > 0. The answers are codes with two
// bits per plane: kOutside when some plane rejects the object, kInside (01 for each of six planes)
// when the object is wholly inside; from the sphere test, bit 2i is set for each plane i the
// sphere lies wholly inside.
#include "core/math/BoundingBox.h"
#include "core/math/Matrix4.h"

#include <cstdint>

struct cPlane {
    cVector3 normal;
    float distance = 0.0f;
    int32_t flags = 0;

    float SignedDistance(const cVector3& p) const { return cVector3::Dot(normal, p) - distance; }
};

class cPlaneSet {
public:
    static constexpr int32_t kMaxPlanes = 16;
    static constexpr int32_t kInside = 1365;  // 0x555
    static constexpr int32_t kOutside = 2730; // 0xAAA

    // Six planes of the identity matrix's frustum with flags 7.
    cPlaneSet();

    // Every plane becomes (0, 1, 0, 0) with flags 1; the count is kept.
    void Reset();
    // Stores six planes in slots 0 to 5 with the given flags; the count is kept.
    void SetFrustumPlanes(const cPlane (&frustum)[6], int32_t flags);
    // Stores a plane at the end; false (and nothing stored) when all 16 slots are in use.
    bool AddPlane(const cPlane& plane, int32_t flags);
    const cPlane& GetPlane(int32_t index) const { return planes[index]; }
    int32_t GetPlaneFlags(int32_t index) const { return planes[index].flags; }
    // Counts outside 0 to 16 are clamped.
    void SetCount(int32_t newCount);
    int32_t GetCount() const { return count; }

    // kOutside at the first plane that has the sphere wholly outside; else code with bit 2i set for
    // each plane i that has it wholly inside (callers pass 0).
    int32_t TestSphere(const cVector3& centre, float radius, int32_t code) const;
    // kOutside, with the rejecting plane's index, or kInside with the count as the index; a box
    // that straddles a plane counts as inside.
    int32_t TestBox(const cBoundingBox& box, int32_t* rejectingPlane = nullptr) const;

private:
    cPlane planes[kMaxPlanes];
    int32_t count = 0;
};

// The six frustum planes (left, right, top, bottom, near, far) of a view-projection matrix,
// normalised, flags 0. Points the matrix maps inside the depth range [0, 1] are inside all six.
void FrustumPlanesFromMatrix(cPlane (&out)[6], const cMatrix4& m);
// Divides normal and distance by the normal's length (zeroes them when that length is 0).
void PlaneNormalize(cPlane& plane);
// The row (n, s) times the matrix; flags are kept.
void PlaneTransform(cPlane& out, const cPlane& plane, const cMatrix4& m);
// The plane moved by a rotation R plus translation t: n' = n R, s' = s - n'.t; flags are kept.
void PlaneTransformRigid(cPlane& out, const cPlane& plane, const cMatrix4& m);
