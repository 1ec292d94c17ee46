#include "physics/collision/Clipping.h"
#include "physics/collision/ShapeIntersect.h"

namespace Dyn {

namespace {

// An edge axis must beat the best face axis by more than this to win, so that resting boxes keep
// their face contacts.
constexpr float kEdgeBias = 0.001f;
constexpr float kParallelEdges = 0.00001f;
// Clipped points up to this far outside the reference face are kept.
constexpr float kDepthTolerance = -0.01f;

struct BoxFrame {
    Vec3 axis[3];
    Vec3 center;
    Vec3 h;
};

BoxFrame FrameOf(const BoxShape& box, const Matrix34& transform) {
    const Matrix34 frame = box.WorldFrame(transform);
    return {{frame.rotation.r0, frame.rotation.r1, frame.rotation.r2}, frame.translation, box.GetHalfExtents()};
}

// The index of the largest of three values; a later one wins only when strictly larger.
int32_t LargestOf(float v0, float v1, float v2) {
    int32_t k = v1 > v0 ? 1 : 0;
    if (v2 > (k == 1 ? v1 : v0)) k = 2;
    return k;
}

void FaceContact(ContactResult& out, const BoxFrame& A, const BoxFrame& B, const Matrix34& transformA,
                 const Matrix34& transformB, int32_t best, const Vec3& normal) {
    const bool referenceIsA = best < 3;
    const BoxFrame& ref = referenceIsA ? A : B;
    const BoxFrame& inc = referenceIsA ? B : A;
    const int32_t r = referenceIsA ? best : best - 3;
    const float s = referenceIsA ? -1.0f : 1.0f;
    const int32_t k =
        LargestOf(Abs(Dot(normal, inc.axis[0])), Abs(Dot(normal, inc.axis[1])), Abs(Dot(normal, inc.axis[2])));
    const Vec3 faceCenter = inc.center + inc.axis[k] * (s * Sign(Dot(normal, inc.axis[k])) * inc.h[k]);
    const int32_t u = k == 0 ? 1 : 0;
    const int32_t w = k == 2 ? 1 : 2;
    Vec3 quad[4];
    quad[0] = faceCenter - inc.axis[u] * inc.h[u] - inc.axis[w] * inc.h[w];
    quad[1] = quad[0] + inc.axis[u] * (2.0f * inc.h[u]);
    quad[2] = quad[1] + inc.axis[w] * (2.0f * inc.h[w]);
    quad[3] = quad[0] + inc.axis[w] * (2.0f * inc.h[w]);
    for (Vec3& c : quad) {
        const Vec3 d = c - ref.center;
        c = {Dot(ref.axis[0], d), Dot(ref.axis[1], d), Dot(ref.axis[2], d)};
    }
    const int32_t e = r == 0 ? 1 : 0;
    const int32_t f = r == 2 ? 1 : 2;
    Vec3 clipped[8];
    const int32_t n = ClipFaceToRectangle(quad, clipped, e, ref.h[e], f, ref.h[f]);
    // The reference face is the one that looks at the incident box; depth is measured from it
    // towards the incident box, so that it grows as the boxes sink into each other.
    const float faceSide = referenceIsA ? Sign(Dot(normal, ref.axis[r])) : Sign(-Dot(normal, ref.axis[r]));
    out.count = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Vec3& q = clipped[i];
        const float depth = ref.h[r] - faceSide * q[r];
        if (depth < kDepthTolerance) continue;
        const Vec3 p = ref.axis[0] * q.x + ref.axis[1] * q.y + ref.axis[2] * q.z + ref.center;
        if (referenceIsA)
            out.Add(p + normal * depth, transformA, p, transformB, normal);
        else
            out.Add(p, transformA, p - normal * depth, transformB, normal);
    }
}

void EdgeContact(ContactResult& out, const BoxFrame& A, const BoxFrame& B, const Matrix34& transformA,
                 const Matrix34& transformB, int32_t best, const Vec3& n) {
    const int32_t i = (best - 6) / 3;
    const int32_t j = (best - 6) % 3;
    Vec3 pA = A.center, pB = B.center;
    for (int32_t k = 0; k < 3; ++k) {
        pA += A.axis[k] * (Sign(Dot(n, A.axis[k])) * A.h[k]);
        pB -= B.axis[k] * (Sign(Dot(n, B.axis[k])) * B.h[k]);
    }
    const Vec3& ua = A.axis[i];
    const Vec3& ub = B.axis[j];
    const Vec3 p = pB - pA;
    const float uaub = Dot(ua, ub);
    const float q1 = Dot(ua, p);
    const float q2 = -Dot(ub, p);
    const float det = 1.0f - uaub * uaub;
    float alpha = 0.0f, beta = 0.0f;
    if (det >= 0.0001f) {
        alpha = (q1 + uaub * q2) / det;
        beta = (uaub * q1 + q2) / det;
    }
    out.count = 0;
    out.Add(pA + ua * alpha, transformA, pB + ub * beta, transformB, n);
}

} // namespace

const BoxBoxIntersect BoxBoxIntersect::instance;

bool BoxBoxIntersect::Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                                const Matrix34& transformB) const {
    const BoxFrame A = FrameOf(static_cast<const BoxShape&>(a), transformA);
    const BoxFrame B = FrameOf(static_cast<const BoxShape&>(b), transformB);
    float C[3][3], absC[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            C[i][j] = Dot(A.axis[i], B.axis[j]);
            absC[i][j] = Abs(C[i][j]);
        }
    const Vec3 d = B.center - A.center;
    float bestSeparation = -kMaxFloat;
    int32_t best = 0;
    Vec3 normal;
    for (int32_t i = 0; i < 3; ++i) {
        const float dA = Dot(d, A.axis[i]);
        const float separation = Abs(dA) - (A.h[i] + absC[i][0] * B.h.x + absC[i][1] * B.h.y + absC[i][2] * B.h.z);
        if (separation > 0.0f) return false;
        if (separation > bestSeparation) {
            bestSeparation = separation, best = i;
            normal = dA < 0.0f ? -A.axis[i] : A.axis[i];
        }
    }
    for (int32_t j = 0; j < 3; ++j) {
        const float dB = Dot(d, B.axis[j]);
        const float separation = Abs(dB) - (B.h[j] + absC[0][j] * A.h.x + absC[1][j] * A.h.y + absC[2][j] * A.h.z);
        if (separation > 0.0f) return false;
        if (separation > bestSeparation) {
            bestSeparation = separation, best = 3 + j;
            normal = dB < 0.0f ? -B.axis[j] : B.axis[j];
        }
    }
    bestSeparation += kEdgeBias;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            const Vec3 n = Cross(A.axis[i], B.axis[j]);
            const float lengthSquared = n.LengthSquared();
            if (lengthSquared < kParallelEdges) continue;
            const float nd = Dot(n, d);
            float reach = 0.0f;
            for (int32_t k = 0; k < 3; ++k)
                reach += Abs(Dot(n, A.axis[k])) * A.h[k];
            for (int32_t k = 0; k < 3; ++k)
                reach += Abs(Dot(n, B.axis[k])) * B.h[k];
            const float separation = Abs(nd) - reach;
            if (separation > 0.0f) return false;
            const float length = Sqrt(lengthSquared);
            if (separation / length > bestSeparation) {
                bestSeparation = separation / length, best = 6 + 3 * i + j;
                normal = (nd < 0.0f ? -n : n) / length;
            }
        }
    if (best < 6)
        FaceContact(out, A, B, transformA, transformB, best, normal);
    else
        EdgeContact(out, A, B, transformA, transformB, best, normal);
    return true;
}

} // namespace Dyn
