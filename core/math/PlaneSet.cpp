#include "core/math/PlaneSet.h"

#include <cmath>

cPlaneSet::cPlaneSet() {
    Reset();
    count = 6;
    cPlane frustum[6];
    FrustumPlanesFromMatrix(frustum, cMatrix4::Identity());
    SetFrustumPlanes(frustum, 7);
}

void cPlaneSet::Reset() {
    for (cPlane& plane : planes)
        plane = {{0.0f, 1.0f, 0.0f}, 0.0f, 1};
}

void cPlaneSet::SetFrustumPlanes(const cPlane (&frustum)[6], int32_t flags) {
    for (int32_t i = 0; i < 6; ++i) {
        planes[i] = frustum[i];
        planes[i].flags = flags;
    }
}

bool cPlaneSet::AddPlane(const cPlane& plane, int32_t flags) {
    if (count >= kMaxPlanes) return false;
    planes[count] = plane;
    planes[count].flags = flags;
    ++count;
    return true;
}

void cPlaneSet::SetCount(int32_t newCount) {
    count = newCount < 0 ? 0 : (newCount > kMaxPlanes ? kMaxPlanes : newCount);
}

int32_t cPlaneSet::TestSphere(const cVector3& centre, float radius, int32_t code) const {
    for (int32_t i = 0; i < count; ++i) {
        const float g = planes[i].SignedDistance(centre);
        if (g < -radius) return kOutside;
        if (g > radius) code |= 1 << (2 * i);
    }
    return code;
}

int32_t cPlaneSet::TestBox(const cBoundingBox& box, int32_t* rejectingPlane) const {
    const cVector3 centre = (box.min + box.max) * 0.5f;
    const cVector3 half = (box.max - box.min) * 0.5f;
    for (int32_t i = 0; i < count; ++i) {
        const cVector3& n = planes[i].normal;
        const float reach = half.x * std::fabs(n.x) + half.y * std::fabs(n.y) + half.z * std::fabs(n.z);
        if (planes[i].SignedDistance(centre) < -reach) {
            if (rejectingPlane) *rejectingPlane = i;
            return kOutside;
        }
    }
    if (rejectingPlane) *rejectingPlane = count;
    return kInside;
}

namespace {

cPlane PlaneFromRow(const cVector4& v) {
    return {{v.x, v.y, v.z}, -v.w, 0};
}

} // namespace

void FrustumPlanesFromMatrix(cPlane (&out)[6], const cMatrix4& matrix) {
    const auto& m = matrix.m;
    const cVector4 c0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const cVector4 c1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const cVector4 c2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const cVector4 c3{m[0][3], m[1][3], m[2][3], m[3][3]};
    out[0] = PlaneFromRow({c3.x + c0.x, c3.y + c0.y, c3.z + c0.z, c3.w + c0.w}); // left
    out[1] = PlaneFromRow({c3.x - c0.x, c3.y - c0.y, c3.z - c0.z, c3.w - c0.w}); // right
    out[2] = PlaneFromRow({c3.x - c1.x, c3.y - c1.y, c3.z - c1.z, c3.w - c1.w}); // top
    out[3] = PlaneFromRow({c3.x + c1.x, c3.y + c1.y, c3.z + c1.z, c3.w + c1.w}); // bottom
    out[4] = PlaneFromRow({2.0f * c2.x, 2.0f * c2.y, 2.0f * c2.z, 2.0f * c2.w}); // near
    out[5] = PlaneFromRow({c3.x - c2.x, c3.y - c2.y, c3.z - c2.z, c3.w - c2.w}); // far
    for (cPlane& plane : out)
        PlaneNormalize(plane);
}

void PlaneNormalize(cPlane& plane) {
    const float length = plane.normal.Length();
    if (length == 0.0f) {
        plane.normal = plane.normal * 0.0f;
        plane.distance *= 0.0f;
        return;
    }
    plane.normal = {plane.normal.x / length, plane.normal.y / length, plane.normal.z / length};
    plane.distance /= length;
}

void PlaneTransform(cPlane& out, const cPlane& plane, const cMatrix4& m) {
    const cVector4 row{plane.normal.x, plane.normal.y, plane.normal.z, plane.distance};
    cVector4 moved;
    row.Transform(m, moved);
    out = {{moved.x, moved.y, moved.z}, moved.w, plane.flags};
}

void PlaneTransformRigid(cPlane& out, const cPlane& plane, const cMatrix4& matrix) {
    const auto& m = matrix.m;
    const cVector3& n = plane.normal;
    const cVector3 turned{n.x * m[0][0] + n.y * m[1][0] + n.z * m[2][0], n.x * m[0][1] + n.y * m[1][1] + n.z * m[2][1],
                          n.x * m[0][2] + n.y * m[1][2] + n.z * m[2][2]};
    out = {turned, plane.distance - cVector3::Dot(turned, matrix.Translation()), plane.flags};
}
