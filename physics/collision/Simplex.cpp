#include "physics/collision/Simplex.h"

#include "physics/shapes/Shape.h"

namespace Dyn {

namespace {

// The feature a reduction keeps: vertex indices in their new order and the new direction.
struct cFeature {
    int32_t keep[4] = {};
    int32_t count = 0;
    Vec3d v;
    bool inside = false;
};

Vec3d EdgeToOrigin(const Vec3d& p, const Vec3d& q) {
    const Vec3d e = q - p;
    const double t = Dot(e, p) / e.LengthSquared();
    return e * t - p;
}

Vec3d PlaneToOrigin(const Vec3d& n, const Vec3d& w0) {
    return -(n * (Dot(n, w0) / n.LengthSquared()));
}

bool EdgeEnds(const Vec3d& wi, const Vec3d& wk) {
    return Dot(wk - wi, wi) <= 0.0 && Dot(wi - wk, wk) <= 0.0;
}

// Where the origin lies from the plane through the edge (p, q) perpendicular to the triangle with
// third vertex r: positive outside (away from r), 0 on it.
double OutsideEdgePlane(const Vec3d& p, const Vec3d& q, const Vec3d& r) {
    const Vec3d e = q - p;
    const Vec3d toR = r - p;
    const Vec3d inward = toR - e * (Dot(toR, e) / e.LengthSquared());
    return Dot(inward, p);
}

bool VertexRegion(const Vec3d* w, int32_t n) {
    const Vec3d& newest = w[n - 1];
    for (int32_t i = 0; i < n - 1; ++i)
        if (Dot(w[i] - newest, newest) < 0.0) return false;
    return true;
}

void SetVertex(cFeature& f, int32_t i, const Vec3d* w) {
    f.keep[0] = i;
    f.count = 1;
    f.v = -w[i];
}

void SetEdge(cFeature& f, int32_t i, int32_t j, const Vec3d* w) {
    f.keep[0] = i, f.keep[1] = j;
    f.count = 2;
    f.v = EdgeToOrigin(w[i], w[j]);
}

void SetTriangle(cFeature& f, int32_t i, int32_t j, int32_t k, const Vec3d& normal, const Vec3d* w) {
    f.keep[0] = i, f.keep[1] = j, f.keep[2] = k;
    f.count = 3;
    f.v = PlaneToOrigin(normal, w[i]);
}

// The reduction over difference points w (query point: the origin); false for a count outside
// 1..4. f.v is left alone when the origin is inside the tetrahedron.
bool Reduce(const Vec3d* w, int32_t n, cFeature& f) {
    switch (n) {
    case 1:
        SetVertex(f, 0, w);
        return true;
    case 2:
        if (Dot(w[0] - w[1], w[1]) >= 0.0)
            SetVertex(f, 1, w);
        else
            SetEdge(f, 0, 1, w);
        return true;
    case 3:
        if (VertexRegion(w, 3)) {
            SetVertex(f, 2, w);
        } else if (EdgeEnds(w[0], w[2]) && OutsideEdgePlane(w[0], w[2], w[1]) > 0.0) {
            SetEdge(f, 0, 2, w);
        } else if (EdgeEnds(w[1], w[2]) && OutsideEdgePlane(w[1], w[2], w[0]) > 0.0) {
            SetEdge(f, 1, 2, w);
        } else {
            SetTriangle(f, 0, 1, 2, Cross(w[2] - w[0], w[1] - w[0]), w);
        }
        return true;
    case 4: {
        if (VertexRegion(w, 4)) {
            SetVertex(f, 3, w);
            return true;
        }
        // Each older vertex with the newest: outside both faces that share the edge.
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t j = (i + 1) % 3, k = (i + 2) % 3;
            if (EdgeEnds(w[i], w[3]) && OutsideEdgePlane(w[i], w[3], w[j]) >= 0.0 &&
                OutsideEdgePlane(w[i], w[3], w[k]) >= 0.0) {
                SetEdge(f, i, 3, w);
                return true;
            }
        }
        struct cFace {
            int32_t a, b, rest;
        };
        const cFace faces[3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
        for (const cFace& face : faces) {
            const Vec3d& wa = w[face.a];
            const Vec3d& wb = w[face.b];
            const Vec3d& w3 = w[3];
            const Vec3d normal = Cross(w3 - wa, wb - wa);
            if (Dot(normal, wa) * Dot(normal, w[face.rest] - wa) < 0.0) continue;
            if (OutsideEdgePlane(wa, wb, w3) > 0.0 || OutsideEdgePlane(wb, w3, wa) > 0.0 ||
                OutsideEdgePlane(w3, wa, wb) > 0.0)
                continue;
            SetTriangle(f, face.a, face.b, 3, normal, w);
            return true;
        }
        for (int32_t i = 0; i < 4; ++i)
            f.keep[i] = i;
        f.count = 4;
        f.inside = true;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void PairSimplex::Add(const Vec3d& w, const Vec3d& onA, const Vec3d& onB) {
    if (count >= 4) return;
    W[count] = w, A[count] = onA, B[count] = onB;
    ++count;
}

bool PairSimplex::ReduceAndTestInside() {
    cFeature f;
    if (!Dyn::Reduce(W, count, f)) return false;
    if (f.inside) return true;
    Vec3d w[4], pa[4], pb[4];
    for (int32_t i = 0; i < f.count; ++i) {
        w[i] = W[f.keep[i]], pa[i] = A[f.keep[i]], pb[i] = B[f.keep[i]];
    }
    for (int32_t i = 0; i < f.count; ++i)
        W[i] = w[i], A[i] = pa[i], B[i] = pb[i];
    count = f.count;
    v = f.v;
    return false;
}

bool PairSimplex::ContainsPoint(const Vec3d& w) const {
    for (int32_t i = 0; i < count; ++i)
        if ((W[i] - w).LengthSquared() < 2e-6) return true;
    return false;
}

bool PairSimplex::HasDistinctVertices() const {
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = i + 1; j < count; ++j)
            if ((W[i] - W[j]).LengthSquared() < 1e-12) return false;
    return true;
}

void PairSimplex::ComputeWitnessPoints() {
    auto alongEdge = [this]() {
        const Vec3d e = W[0] - W[1];
        const double lambda = Dot(e, W[0]) / e.LengthSquared();
        a = A[0] + (A[1] - A[0]) * lambda;
        b = B[0] + (B[1] - B[0]) * lambda;
    };
    switch (count) {
    case 1:
        a = A[0], b = B[0];
        break;
    case 2:
        alongEdge();
        break;
    case 3: {
        const Vec3d e1 = W[1] - W[0], e2 = W[2] - W[0];
        const double e11 = e1.LengthSquared(), e22 = e2.LengthSquared(), e12 = Dot(e1, e2);
        const double m = e11 * e22 - e12 * e12;
        if (m > -1e-6 && m < 1e-6) {
            alongEdge();
            break;
        }
        const double c = -Dot(W[0], e1);
        const double t = (e11 * -Dot(W[0], e2) - e12 * c) / m;
        const double s = (c - e12 * t) / e11;
        a = A[0] + (A[1] - A[0]) * s + (A[2] - A[0]) * t;
        b = B[0] + (B[1] - B[0]) * s + (B[2] - B[0]) * t;
        break;
    }
    default:
        break;
    }
}

void PairSimplex::RestoreCached() {
    cacheEntry = nullptr;
    if (!shapeA || !shapeB) return;
    if (cacheLock) cacheLock->Enter();
    for (int32_t i = 0; i < shapeA->CacheEntryCount(); ++i) {
        const Shape::SimplexCacheEntry& entry = shapeA->CacheEntry(i);
        if (entry.other != shapeB) continue;
        cacheEntry = &entry;
        count = entry.vertexCount < 0 ? 0 : (entry.vertexCount > 4 ? 4 : entry.vertexCount);
        for (int32_t k = 0; k < count; ++k) {
            A[k] = Vec3d(transformA.TransformPoint(entry.pointsOnThis[k]));
            B[k] = Vec3d(transformB.TransformPoint(entry.pointsOnOther[k]));
            W[k] = A[k] - B[k];
        }
        break;
    }
    if (cacheLock) cacheLock->Leave();
}

const Vec3d& PointSimplex::AddPoint(const Vec3d& w) {
    for (int32_t i = 0; i < count; ++i)
        if ((W[i] - w).LengthSquared() < 1e-12) return W[i];
    if (count == 4) return W[3];
    W[count] = w;
    return W[count++];
}

bool PointSimplex::Reduce() {
    Vec3d shifted[4];
    for (int32_t i = 0; i < count; ++i)
        shifted[i] = W[i] - P;
    cFeature f;
    if (!Dyn::Reduce(shifted, count, f)) return false;
    if (f.inside) return true;
    Vec3d kept[4];
    for (int32_t i = 0; i < f.count; ++i)
        kept[i] = W[f.keep[i]];
    for (int32_t i = 0; i < f.count; ++i)
        W[i] = kept[i];
    count = f.count;
    d = f.v;
    return false;
}

} // namespace Dyn
