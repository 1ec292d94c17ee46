#include "units/weapons/DebugShapes.h"

#include "world/GameWorld.h"
#include "render/RenderBatchManager.h"
#include "scene/Camera.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;

int32_t SegmentCount(float sweep, int32_t segmentsPerTurn) {
    const float n = sweep / kFullTurn * static_cast<float>(segmentsPerTurn);
    // Bounded, so a hostile sweep cannot ask for billions of lines or an undefined conversion.
    if (!(n >= 1.0f)) return 1;
    return n > 65536.0f ? 65536 : static_cast<int32_t>(n);
}

cVector3 Transform(const cVector3& p, const cMatrix4& m) {
    cVector3 out;
    TransformPoint(out, p, m);
    return out;
}

// The matrix whose forward row is the direction, orthonormal, at the origin given.
cMatrix4 ForwardFrame(const cVector3& forward, const cVector3& origin) {
    cMatrix4 m;
    m.SetAxis(2, forward);
    MatrixOrthonormalizeForward(m);
    m.SetTranslation(origin);
    return m;
}

} // namespace

bool IsNearZero(const cVector3& v) {
    return std::fabs(v.x) < 0.0001f && std::fabs(v.y) < 0.0001f && std::fabs(v.z) < 0.0001f;
}

void DebugDrawArrowFacing(const cVector3& p0, const cVector3& p1, const cVector4& colour0, const cVector4& colour1,
                          const cVector3& viewForward) {
    DebugDrawLine(p0, p1, colour0, colour1);
    const cVector3 d = p1 - p0;
    const float lengthSquared = d.LengthSquared();
    if (lengthSquared <= 1e-10f) return;
    const float length = std::sqrt(lengthSquared);
    const cVector3 u = d * (1.0f / length);
    cVector3 side;
    cVector3::Cross(side, viewForward, u);
    const float sideLength = side.Length();
    if (sideLength <= 1e-10f || sideLength <= 0.01f) return;
    side = side * (0.01f * length / sideLength);
    const cVector3 base = p1 - u * (0.1f * length);
    DebugDrawLine(base + side, p1, colour1, colour1);
    DebugDrawLine(base - side, p1, colour1, colour1);
}

void DebugDrawArrow(const cVector3& p0, const cVector3& p1, const cVector4& colour0, const cVector4& colour1) {
    const cCamera* camera = g_World ? g_World->camera.Get() : nullptr;
    if (!camera) {
        DebugDrawLine(p0, p1, colour0, colour1);
        return;
    }
    DebugDrawArrowFacing(p0, p1, colour0, colour1, const_cast<cCamera*>(camera)->GetWorldMatrix().Axis(2));
}

void DebugDrawArrowColor(const cVector3& p0, const cVector3& p1, const cVector4& colour) {
    DebugDrawArrow(p0, p1, colour, colour);
}

void DebugDrawArc(const cMatrix4& matrix, const cVector4& colour, float radius, float start, float sweep,
                  int32_t segmentsPerTurn) {
    const int32_t n = SegmentCount(std::fabs(sweep), segmentsPerTurn);
    const float step = sweep / static_cast<float>(n);
    auto at = [&](float a) { return Transform({radius * std::sin(a), radius * std::cos(a), 0.0f}, matrix); };
    for (int32_t i = 0; i < n; ++i)
        DebugDrawLineColor(at(start + static_cast<float>(i) * step), at(start + static_cast<float>(i + 1) * step),
                           colour);
}

void DebugDrawEllipseArc(const cVector3& centre, const cVector3& axisA, const cVector3& axisB, float start, float sweep,
                         const cVector4& colour, int32_t segmentsPerTurn) {
    const int32_t n = SegmentCount(sweep, segmentsPerTurn);
    const float step = sweep / static_cast<float>(n);
    auto at = [&](float a) { return centre + axisA * std::sin(a) + axisB * std::cos(a); };
    for (int32_t i = 0; i < n; ++i)
        DebugDrawLineColor(at(start + static_cast<float>(i) * step), at(start + static_cast<float>(i + 1) * step),
                           colour);
}

void DebugDrawEllipse(const cVector3& centre, const cVector3& axisA, const cVector3& axisB, const cVector4& colour,
                      int32_t segmentsPerTurn) {
    DebugDrawEllipseArc(centre, axisA, axisB, 0.0f, kFullTurn, colour, segmentsPerTurn);
}

void DebugDrawCircleArc(const cVector3& centre, const cVector3& normal, float radius, float start, float sweep,
                        const cVector4& colour, int32_t segmentsPerTurn) {
    DebugDrawArc(ForwardFrame(normal, centre), colour, radius, start, sweep, segmentsPerTurn);
}

void DebugDrawCircle(const cVector3& centre, const cVector3& normal, float radius, const cVector4& colour,
                     int32_t segmentsPerTurn) {
    DebugDrawCircleArc(centre, normal, radius, 0.0f, kFullTurn, colour, segmentsPerTurn);
}

void DebugDrawCircleXZ(const cVector3& centre, const cVector4& colour, float radius) {
    constexpr float kStep = std::numbers::pi_v<float> / 32.0f;
    auto at = [&](int32_t i) {
        const float a = static_cast<float>(i) * kStep;
        return centre + cVector3{radius * std::sin(a), 0.0f, radius * std::cos(a)};
    };
    for (int32_t i = 0; i < 64; ++i)
        DebugDrawLineColor(at(i), at(i + 1), colour);
}

void DebugDrawRangeMarker(const cVector3& centre, float radius, const cVector3& target) {
    static const cVector4 kOrange{1.0f, 0.5f, 0.0f, 1.0f};
    DebugDrawCircleXZ(centre, kOrange, radius);
    cVector3 d{centre.x - target.x, 0.0f, centre.z - target.z};
    if (std::fabs(d.x) < 0.0001f && std::fabs(d.z) < 0.0001f) return;
    d = d * (radius / d.Length());
    DebugDrawLineColor(centre, centre - d, kOrange);
}

void DebugDrawBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ, const cVector4& colour) {
    DebugDrawOrientedBox({minX, minY, minZ}, {maxX - minX, 0.0f, 0.0f}, {0.0f, maxY - minY, 0.0f},
                         {0.0f, 0.0f, maxZ - minZ}, colour);
}

void DebugDrawOrientedBox(const cVector3& corner, const cVector3& edge1, const cVector3& edge2, const cVector3& edge3,
                          const cVector4& colour) {
    const cVector3 edges[3] = {edge1, edge2, edge3};
    for (int32_t k = 0; k < 3; ++k) {
        const cVector3& ei = edges[(k + 1) % 3];
        const cVector3& ej = edges[(k + 2) % 3];
        for (const cVector3& from : {corner, corner + ei, corner + ej, corner + ei + ej})
            DebugDrawLineColor(from, from + edges[k], colour);
    }
}

void DebugDrawCross(const cVector3& centre, const cVector4& colour, float size, bool fine) {
    const float b = 2.0f * size;
    DebugDrawLineColor(centre - cVector3{0.0f, b, 0.0f}, centre + cVector3{0.0f, b, 0.0f}, colour);
    DebugDrawLineColor(centre - cVector3{b, 0.0f, 0.0f}, centre + cVector3{b, 0.0f, 0.0f}, colour);
    DebugDrawLineColor(centre - cVector3{0.0f, 0.0f, b}, centre + cVector3{0.0f, 0.0f, b}, colour);
    const int32_t segments = fine ? 64 : 4;
    DebugDrawCircle(centre, {1.0f, 0.0f, 0.0f}, size, colour, segments);
    DebugDrawCircle(centre, {0.0f, 1.0f, 0.0f}, size, colour, segments);
    DebugDrawCircle(centre, {0.0f, 0.0f, 1.0f}, size, colour, segments);
}

void DebugDrawCorridor(float halfWidth, float halfHeight, const cVector3& origin, const cVector3& direction, float step,
                       float length) {
    if (!(step > 0.0f)) return;
    static const cVector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    cMatrix4 m = ForwardFrame(direction, origin);
    m.SetAxis(0, m.Axis(0) * halfWidth);
    m.SetAxis(1, m.Axis(1) * halfHeight);
    m.SetAxis(2, m.Axis(2) * step);
    const float slices = length / step;
    const int32_t n = slices >= 1.0f ? (slices > 65536.0f ? 65536 : static_cast<int32_t>(slices)) : 0;
    for (int32_t i = 1; i <= n; ++i) {
        const float z = static_cast<float>(i);
        const cVector3 c[4] = {Transform({-1, -1, z}, m), Transform({1, -1, z}, m), Transform({1, 1, z}, m),
                               Transform({-1, 1, z}, m)};
        for (int32_t k = 0; k < 4; ++k)
            DebugDrawLineColor(c[k], c[(k + 1) % 4], kWhite);
    }
}

void DebugDrawText3D(const cVector3& point, const char* text) {
    cRenderBatchManager* manager = GetRenderBatchManager();
    if (manager) manager->AddDebugLabel(point, cString(text ? text : ""));
}
