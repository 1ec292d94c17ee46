#include "camera/MovieCameraLimitGrid.h"

#include "core/DebugDraw.h"

#include <cmath>

namespace {

constexpr float kRadius = 4.0f;
constexpr int32_t kSegments = 8;
constexpr float kMarkerHalfSize = 0.25f;

// An eighth of the range, a whole turn added when it wraps.
float Step(float from, float to) {
    float step = (to - from) / static_cast<float>(kSegments);
    if (to < from) step += static_cast<float>(M_PI) / 4.0f;
    return step;
}

} // namespace

cVector3 AngleLimitGridPoint(const cVector3& centre, float h, float p, const cMatrix4& m) {
    cMatrix4 pitch, heading, turn;
    MatrixRotationX(pitch, -p);
    MatrixRotationY(heading, -h);
    pitch.Multiply(heading, turn);
    cVector3 ray;
    TransformPoint(ray, {0.0f, 0.0f, kRadius}, turn);
    cVector3 point;
    TransformPoint(point, ray + centre, m);
    return point;
}

void DrawAngleLimitGrid(const cVector3& centre, float h0, float h1, float p0, float p1, const cMatrix4& m,
                        const cVector4& colour) {
    cVector3 origin;
    TransformPoint(origin, centre, m);
    DebugDrawBox(origin, {kMarkerHalfSize, kMarkerHalfSize, kMarkerHalfSize}, colour);
    const auto at = [&](float h, float p) { return AngleLimitGridPoint(centre, h, p, m); };
    for (const float h : {h0, h1})
        for (const float p : {p0, p1})
            DebugDrawLineColor(origin, at(h, p), colour);
    const float dh = Step(h0, h1);
    const float dp = Step(p0, p1);
    for (int32_t i = 0; i < kSegments; ++i) {
        const float ha = h0 + dh * static_cast<float>(i);
        const float hb = ha + dh;
        const float pa = p0 + dp * static_cast<float>(i);
        const float pb = pa + dp;
        DebugDrawLineColor(at(ha, p0), at(hb, p0), colour);
        DebugDrawLineColor(at(ha, p1), at(hb, p1), colour);
        DebugDrawLineColor(at(h0, pa), at(h0, pb), colour);
        DebugDrawLineColor(at(h1, pa), at(h1, pb), colour);
    }
    // The middle: a cross of the segments from 3/8 through 4/8 to 5/8 of each range.
    const float hm = h0 + dh * 4.0f;
    const float pm = p0 + dp * 4.0f;
    for (int32_t k = 3; k < 5; ++k) {
        const float ka = static_cast<float>(k);
        DebugDrawLineColor(at(h0 + dh * ka, pm), at(h0 + dh * (ka + 1.0f), pm), colour);
        DebugDrawLineColor(at(hm, p0 + dp * ka), at(hm, p0 + dp * (ka + 1.0f)), colour);
    }
}
