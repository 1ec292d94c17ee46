#include "physics/collision/Clipping.h"

namespace Dyn {

namespace {

template <class Inside> int32_t Clip(Vec3* out, const Vec3* in, int32_t count, float x, int32_t k, Inside inside) {
    int32_t written = 0;
    if (count <= 0) return 0;
    Vec3 previous = in[count - 1];
    bool previousInside = inside(previous[k]);
    for (int32_t i = 0; i < count; ++i) {
        const Vec3& current = in[i];
        const bool currentInside = inside(current[k]);
        if (currentInside != previousInside) {
            const float t = (x - previous[k]) / (current[k] - previous[k]);
            Vec3 cut = previous + (current - previous) * t;
            cut[k] = x;
            out[written++] = cut;
        }
        if (currentInside) out[written++] = current;
        previous = current;
        previousInside = currentInside;
    }
    return written;
}

} // namespace

int32_t ClipPolygonAtMost(Vec3* out, const Vec3* in, int32_t count, float x, int32_t k) {
    return Clip(out, in, count, x, k, [x](float v) { return v <= x; });
}

int32_t ClipPolygonAtLeast(Vec3* out, const Vec3* in, int32_t count, float x, int32_t k) {
    return Clip(out, in, count, x, k, [x](float v) { return v >= x; });
}

int32_t ClipFaceToRectangle(const Vec3 face[4], Vec3 out[8], int32_t a, float h0, int32_t b, float h1) {
    // Each clip adds at most one point: 4, 5, 6, 7, 8.
    Vec3 scratch[20];
    int32_t n = ClipPolygonAtLeast(scratch, face, 4, -h0, a);
    if (n == 0) return 0;
    n = ClipPolygonAtMost(out, scratch, n, h0, a);
    if (n == 0) return 0;
    n = ClipPolygonAtMost(scratch, out, n, h1, b);
    if (n == 0) return 0;
    return ClipPolygonAtLeast(out, scratch, n, -h1, b);
}

} // namespace Dyn
