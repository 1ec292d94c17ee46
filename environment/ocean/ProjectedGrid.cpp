#include "environment/ocean/ProjectedGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kEdges[12][2] = {{0, 1}, {0, 2}, {2, 3}, {1, 3}, {0, 4}, {2, 6},
                               {3, 7}, {1, 5}, {4, 6}, {4, 5}, {5, 7}, {6, 7}};

cVector3 TransformDivide(const cVector3& p, const cMatrix4& m) {
    cVector4 out;
    cVector4{p.x, p.y, p.z, 1.0f}.Transform(m, out);
    const float w = out.w != 0.0f ? out.w : 1.0f;
    return {out.x / w, out.y / w, out.z / w};
}

} // namespace

cVector3 cProjectedGrid::PlaneLineIntersection(const cVector3& normal, float d, const cVector3& a, const cVector3& b) {
    const float da = cVector3::Dot(normal, a) - d;
    const float db = cVector3::Dot(normal, b) - d;
    const float t = da / (da - db);
    return a + (b - a) * t;
}

bool cProjectedGrid::CrossesLevel(float level, const cVector3& a, const cVector3& b, cVector3& out) {
    const bool crosses = (a.y > level && level > b.y) || (a.y < level && level < b.y);
    if (!crosses || std::fabs(a.y - b.y) <= kMinEdgeDrop) return false;
    out = PlaneLineIntersection({0.0f, 1.0f, 0.0f}, level, a, b);
    return true;
}

cVector4 cProjectedGrid::GridRay(float u, float v, const cMatrix4& m) {
    cVector4 p0, p1;
    cVector4{u, v, -1.0f, 1.0f}.Transform(m, p0);
    cVector4{u, v, 1.0f, 1.0f}.Transform(m, p1);
    const float t = -p0.y / (p1.y - p0.y);
    return {p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t, p0.z + (p1.z - p0.z) * t, p0.w + (p1.w - p0.w) * t};
}

bool cProjectedGrid::Update(const sGridCamera& camera, float hs) {
    const cVector3 c = camera.world.Translation();
    const cVector3 f = camera.world.Axis(2);
    const float fov = camera.fovY * kFovWidening;
    const float nearPlane = std::max(camera.nearPlane, kMinNear);
    cMatrix4 projection;
    MatrixPerspectiveFov(projection, fov, camera.aspect, nearPlane, camera.farPlane);

    // The frustum's corners: bit 0 is x, bit 1 is y, bit 2 near (0) or far (1).
    cMatrix4 invProjection;
    MatrixInverse(invProjection, projection);
    cVector3 corners[8];
    for (int i = 0; i < 4; ++i) {
        const cVector3 ndc{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, 0.0f};
        corners[i] = TransformDivide(ndc, invProjection);
        corners[i + 4] = corners[i] * (camera.farPlane / nearPlane);
    }
    for (cVector3& corner : corners)
        TransformPoint(corner, corner, camera.world);

    cVector3 found[12 * 2 + 8];
    int count = 0;
    for (const auto& edge : kEdges)
        for (const float level : {hs, -hs}) {
            cVector3 point;
            if (CrossesLevel(level, corners[edge[0]], corners[edge[1]], point)) found[count++] = point;
        }
    for (const cVector3& corner : corners)
        if (corner.y > -hs && corner.y < hs) found[count++] = corner;

    // The projector: above the waves, aimed between the point the view meets the water and a
    // point ahead of the camera.
    cVector3 eye = c;
    if (eye.y < hs + kProjectorLift) eye.y = eye.y < 0.0f ? hs + kProjectorLift - eye.y : hs + kProjectorLift;
    cVector3 d = f;
    if (std::fabs(d.y) <= std::cos(1.553343f)) {
        d.y = d.y < 0.0f ? d.y - 0.01f : d.y + 0.01f;
        Vec3NormalizeTo(d, d);
    }
    const cVector3 up{0.0f, 1.0f, 0.0f};
    const cVector3 towards = (c.y <= 0.0f) != (d.y <= 0.0f) ? d : cVector3{d.x, -d.y, d.z};
    const cVector3 a1 = PlaneLineIntersection(up, 0.0f, c, c + towards);
    cVector3 a2 = c + d * 10.0f;
    a2.y = 0.0f;
    const float weight = std::fabs(d.y);
    aimPoint = a1 * weight + a2 * (1.0f - weight);
    projectorEye = eye;
    projectorDirection = d;

    if (count == 0) return false;
    MatrixLookAt(projectorView, eye, aimPoint, up);
    projectorProj = projection;

    float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
    for (int i = 0; i < count; ++i) {
        cVector3 p = found[i];
        p.y = 0.0f;
        p = TransformDivide(TransformDivide(p, projectorView), projectorProj);
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    cMatrix4 range;
    range.m[0][0] = xMax - xMin;
    range.m[1][1] = yMax - yMin;
    range.m[3][0] = xMin;
    range.m[3][1] = yMin;

    cMatrix4 viewProj, invViewProj, invRange;
    projectorView.Multiply(projectorProj, viewProj);
    MatrixInverse(invViewProj, viewProj);
    range.Multiply(invViewProj, projectorMatrix);
    MatrixInverse(projectorMatrixInv, projectorMatrix);
    MatrixInverse(invRange, range);
    viewProj.Multiply(invRange, mapProjection);
    return true;
}

void cProjectedGrid::UpdateCorners() {
    constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        gridCorners[static_cast<size_t>(i)] = GridRay(kUv[i][0], kUv[i][1], projectorMatrix);
        gridCorners[static_cast<size_t>(i)].y = 0.0f;
    }
}
