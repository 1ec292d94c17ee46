#include "core/view/ScreenProjection.h"

#include "core/math/Vector4.h"
#include "core/random/RandomThreads.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kNearDepth = 0.01f;

cVector4 TransformHomogeneous(const cVector3& point, const cMatrix4& m) {
    cVector4 v;
    cVector4{point.x, point.y, point.z, 1.0f}.Transform(m, v);
    return v;
}

} // namespace

void ProjectPoint(cVector3& out, const cVector3& point, const cMatrix4& m, float* inverseW) {
    cVector4 v = TransformHomogeneous(point, m);
    float invW = 1.0f / v.w;
    out = {v.x * invW, v.y * invW, v.z * invW};
    if (inverseW) *inverseW = invW;
}

uint32_t WorldToScreen(const SScreenView& view, const cVector3& point, cVector3& out, int32_t mode, bool limitDepth) {
    cVector4 v = TransformHomogeneous(point, view.viewProj);
    float x = v.x / v.w;
    float y = v.y / v.w;
    float z = v.z / v.w;

    uint32_t bits = 0;
    if (v.w > 0.0f) {
        if (x >= -1.0f && x < 1.0f) bits |= kScreenInsideX;
        if (y >= -1.0f && y < 1.0f) bits |= kScreenInsideY;
        if (z >= 0.0f && (!limitDepth || z < 1.0f)) bits |= kScreenInsideDepth;
    }

    // Modes 1 and 3 keep x in the unit square and stretch y so a circle stays round on screens
    // whose aspect differs from the one the view was designed for.
    float reference = view.wideScreen ? 16.0f / 9.0f : 4.0f / 3.0f;
    float k = reference / view.aspect;
    switch (mode) {
    case kScreenUnit:
        out = {(x + 1.0f) / 2.0f, (1.0f - y) / 2.0f, z};
        break;
    case kScreenAspect:
        out = {(x + 1.0f) / 2.0f, (1.0f - y * k) / 2.0f, z};
        break;
    case kScreenGui:
        out = {(x + 1.0f) / 2.0f * kGuiReferenceWidth, (1.0f - y) / 2.0f * kGuiReferenceHeight, z};
        break;
    case kScreenAspectScaled:
        out = {(x * view.horizontalScale + 1.0f) / 2.0f, (1.0f - y * k) / 2.0f, z};
        break;
    default:
        out = {x, y, z};
        break;
    }
    return bits;
}

uint32_t WorldToScreen2D(const SScreenView& view, const cVector3& point, float& x, float& y, int32_t mode,
                         bool limitDepth) {
    cVector3 screen;
    uint32_t bits = WorldToScreen(view, point, screen, mode, limitDepth);
    x = screen.x;
    y = screen.y;
    return bits;
}

bool ScreenToWorldRay(const cMatrix4& inverseViewProj, int32_t viewportWidth, int32_t viewportHeight,
                      cVector3& nearPoint, float sx, float sy, cVector3& farPoint) {
    if (viewportWidth <= 0 || viewportHeight <= 0) return false;
    float halfWidth = static_cast<float>(viewportWidth) / 2.0f;
    float halfHeight = static_cast<float>(viewportHeight) / 2.0f;
    float nx = (sx - halfWidth) / halfWidth;
    float ny = (halfHeight - sy) / halfHeight;
    ProjectPoint(farPoint, {nx, ny, 1.0f}, inverseViewProj);
    ProjectPoint(nearPoint, {nx, ny, kNearDepth}, inverseViewProj);
    return true;
}

bool ScreenToHeight(const cMatrix4& inverseViewProj, int32_t viewportWidth, int32_t viewportHeight, cVector3& out,
                    float sx, float sy, float height, cVector3& farPoint) {
    cVector3 nearPoint;
    if (!ScreenToWorldRay(inverseViewProj, viewportWidth, viewportHeight, nearPoint, sx, sy, farPoint)) return false;
    cVector3::Subtract(farPoint, farPoint, nearPoint);
    if (farPoint.y == 0.0f) return false;
    float t = (height - nearPoint.y) / farPoint.y;
    if (t < 0.0f) return false;
    out = nearPoint + farPoint * t;
    return true;
}

void RandomUnitVector(cVector3& out) {
    float z = RandomFloat(1, -1.0f, 1.0f);
    float angle = RandomFloat(1, 0.0f, kTwoPi);
    float r = std::sqrt(1.0f - z * z);
    out = {r * std::cos(angle), r * std::sin(angle), z};
}
