#include "physics/shapes/HullBuilder.h"

#include "physics/Bounds.h"
#include "physics/shapes/HullHelpers.h"

#include <cstring>
#include <memory>

namespace Dyn {

namespace {

constexpr float kDegenerateExtent = 1e-6f;
constexpr int32_t kVertexCandidate = 1;

Vec3 ReadPoint(const void* first, int32_t stride, int32_t i) {
    float xyz[3];
    std::memcpy(xyz, static_cast<const unsigned char*>(first) + static_cast<size_t>(i) * static_cast<size_t>(stride),
                sizeof(xyz));
    return {xyz[0], xyz[1], xyz[2]};
}

// The 8 corners of the box of extents e around c, an extent below 1e-6 replaced by 0.05 of the
// smallest one that passes (strictly above 1e-6, or at least that when atLeast), all of them 0.01
// when none passes.
int32_t WriteBox(Vec3* out, Vec3 c, Vec3 e, bool atLeast) {
    float len = -1.0f;
    for (int32_t k = 0; k < 3; ++k) {
        const bool passes = atLeast ? e[k] >= kDegenerateExtent : e[k] > kDegenerateExtent;
        if (passes && (len < 0.0f || e[k] < len)) len = e[k];
    }
    for (int32_t k = 0; k < 3; ++k) {
        if (len < 0.0f)
            e[k] = 0.01f;
        else if (e[k] < kDegenerateExtent)
            e[k] = 0.05f * len;
    }
    const float x1 = c.x - e.x, x2 = c.x + e.x, y1 = c.y - e.y, y2 = c.y + e.y, z1 = c.z - e.z, z2 = c.z + e.z;
    const Vec3 corners[8] = {{x1, y1, z1}, {x2, y1, z1}, {x2, y2, z1}, {x1, y2, z1},
                             {x1, y1, z2}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z2}};
    for (int32_t i = 0; i < 8; ++i)
        out[i] = corners[i];
    return 8;
}

bool Degenerate(const Vec3& e) {
    return e.x < kDegenerateExtent || e.y < kDegenerateExtent || e.z < kDegenerateExtent;
}

Vec3 TriangleNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 n = Cross(b - a, c - a);
    const float length = n.Length();
    return length > 0.0f ? n / length : Vec3{};
}

// The incremental hull over cleaned points; owns its faces.
class cIncrementalHull {
public:
    cIncrementalHull(const Vec3* points, int32_t count) : p(points), n(count) {}
    ~cIncrementalHull() {
        for (HullFace* f : faces)
            delete f;
    }
    cIncrementalHull(const cIncrementalHull&) = delete;
    cIncrementalHull& operator=(const cIncrementalHull&) = delete;

    bool Grow(int32_t vertexLimit);
    void CollectTriangles(Array<int32_t>& out) const {
        for (const HullFace* f : faces)
            if (f)
                for (int32_t k = 0; k < 3; ++k)
                    out.PushBack(f->v[k]);
    }

private:
    HullFace* Face(int32_t i) const { return i >= 0 ? faces[static_cast<uint32_t>(i)] : nullptr; }
    Vec3 Normal(const HullFace& f) const { return TriangleNormal(p[f.v[0]], p[f.v[1]], p[f.v[2]]); }
    float Above(const HullFace& f, int32_t vertex) const { return Dot(Normal(f), p[vertex] - p[f.v[0]]); }
    HullFace* Make(int32_t a, int32_t b, int32_t c, int32_t n0, int32_t n1, int32_t n2);
    void Remove(HullFace* f);
    void Extrude(HullFace* f, int32_t v);
    void Measure(HullFace& f);
    bool StartTetrahedron();

    const Vec3* p;
    int32_t n;
    float tolerance = 0.0f;
    Vec3 centre;
    Array<int32_t> states;
    PtrArray<HullFace> faces;
    // Faces made since the last measuring: their farthest points are not known yet.
    int32_t firstUnmeasured = 0;
};

HullFace* cIncrementalHull::Make(int32_t a, int32_t b, int32_t c, int32_t n0, int32_t n1, int32_t n2) {
    HullFace* f = new HullFace;
    f->v[0] = a, f->v[1] = b, f->v[2] = c;
    f->n[0] = n0, f->n[1] = n1, f->n[2] = n2;
    f->index = static_cast<int32_t>(faces.Count());
    faces.PushBackDoubling(f);
    return f;
}

void cIncrementalHull::Remove(HullFace* f) {
    faces[static_cast<uint32_t>(f->index)] = nullptr;
    delete f;
}

void cIncrementalHull::Measure(HullFace& f) {
    const Vec3 normal = Normal(f);
    const int32_t farthest = FindExtremeVertex(p, normal, n, states.Data());
    if (farthest < 0 || states[static_cast<uint32_t>(farthest)] == kVertexAccepted) {
        f.farthest = -1;
        f.distance = -1.0f;
        return;
    }
    f.farthest = farthest;
    f.distance = Dot(p[farthest] - p[f.v[0]], normal);
}

void cIncrementalHull::Extrude(HullFace* f, int32_t v) {
    const int32_t b = static_cast<int32_t>(faces.Count());
    const int32_t v0 = f->v[0], v1 = f->v[1], v2 = f->v[2];
    const int32_t n0 = f->n[0], n1 = f->n[1], n2 = f->n[2];
    HullFace* made[3] = {Make(v, v1, v2, n0, b + 1, b + 2), Make(v, v2, v0, n1, b + 2, b + 0),
                         Make(v, v0, v1, n2, b + 0, b + 1)};
    if (HullFace* o = Face(n0)) o->Neighbour(v1, v2) = b + 0;
    if (HullFace* o = Face(n1)) o->Neighbour(v2, v0) = b + 1;
    if (HullFace* o = Face(n2)) o->Neighbour(v0, v1) = b + 2;
    Remove(f);
    // A new face whose outer neighbour also holds v is that neighbour turned over: both go.
    for (HullFace* m : made) {
        if (!faces[static_cast<uint32_t>(m->index)]) continue;
        HullFace* o = Face(m->n[0]);
        if (!o || !o->HasVertex(v)) continue;
        HullFace::FixBackToBack(faces, *m, *o);
        Remove(m);
        Remove(o);
    }
}

bool cIncrementalHull::StartTetrahedron() {
    const Vec3 up{0.01f, 0.02f, 1.0f};
    const int32_t i0 = FindRobustExtremeVertex(up, p, n, states.Data());
    const int32_t i1 = FindRobustExtremeVertex(-up, p, n, states.Data());
    if (i0 < 0 || i1 < 0 || i0 == i1) return false;
    const Vec3 d = p[i0] - p[i1];
    if (d.LengthSquared() == 0.0f) return false;
    const Vec3 a = Cross({1.0f, 0.02f, 0.0f}, d);
    const Vec3 b = Cross({-0.02f, 1.0f, 0.0f}, d);
    Vec3 u = a.LengthSquared() > b.LengthSquared() ? a : b;
    u.Normalize();
    int32_t i2 = FindRobustExtremeVertex(u, p, n, states.Data());
    if (i2 == i0 || i2 == i1) i2 = FindRobustExtremeVertex(-u, p, n, states.Data());
    if (i2 < 0 || i2 == i0 || i2 == i1) return false;
    const Vec3 plane = TriangleNormal(p[i0], p[i1], p[i2]);
    if (plane.LengthSquared() == 0.0f) return false;
    int32_t i3 = FindRobustExtremeVertex(plane, p, n, states.Data());
    if (i3 == i0 || i3 == i1 || i3 == i2) i3 = FindRobustExtremeVertex(-plane, p, n, states.Data());
    if (i3 < 0 || i3 == i0 || i3 == i1 || i3 == i2) return false;
    // All points in one plane leave no volume to grow from.
    if (Abs(Dot(p[i3] - p[i0], plane)) <= 0.01f * tolerance) return false;

    // The first face (a, b, c) with the fourth point d below it; the others wound the same way.
    int32_t ta = i0, tb = i1, tc = i2;
    const int32_t td = i3;
    if (Dot(TriangleNormal(p[ta], p[tb], p[tc]), p[td] - p[ta]) > 0.0f) std::swap(tb, tc);
    centre = (p[ta] + p[tb] + p[tc] + p[td]) / 4.0f;
    // Faces 0 (a, b, c), 1 (a, d, b), 2 (b, d, c), 3 (c, d, a); neighbour k across the edge
    // opposite vertex k.
    Make(ta, tb, tc, 2, 3, 1);
    Make(ta, td, tb, 2, 0, 3);
    Make(tb, td, tc, 3, 0, 1);
    Make(tc, td, ta, 1, 0, 2);
    for (int32_t i : {ta, tb, tc, td})
        states[static_cast<uint32_t>(i)] = kVertexAccepted;
    for (HullFace* f : faces)
        Measure(*f);
    firstUnmeasured = static_cast<int32_t>(faces.Count());
    return true;
}

bool cIncrementalHull::Grow(int32_t vertexLimit) {
    if (n <= 3) return false;
    Bounds box;
    for (int32_t i = 0; i < n; ++i)
        box.Include(p[i]);
    tolerance = (box.max - box.min).Length() * 0.001f;
    states.Resize(static_cast<uint32_t>(n));
    for (int32_t& s : states)
        s = kVertexCandidate;
    if (!StartTetrahedron()) return false;

    const float above = 0.01f * tolerance;
    for (int32_t round = 0; round < vertexLimit - 4; ++round) {
        HullFace* top = SelectFarthestFace(faces, tolerance);
        if (!top) break;
        const int32_t v = top->farthest;
        states[static_cast<uint32_t>(v)] = kVertexAccepted;
        const int32_t before = static_cast<int32_t>(faces.Count());
        for (int32_t j = before - 1; j >= 0; --j) {
            HullFace* f = Face(j);
            if (f && !f->HasVertex(v) && Above(*f, v) > above) Extrude(f, v);
        }
        // Faces around v that fold inwards (the centre not clearly below them) or are slivers
        // take in their outer neighbour as well.
        int32_t guard = 4 * static_cast<int32_t>(faces.Count()) + 16;
        for (int32_t j = static_cast<int32_t>(faces.Count()) - 1; j >= 0 && guard > 0; --j) {
            HullFace* f = Face(j);
            if (!f) continue;
            if (!f->HasVertex(v)) break;
            const Vec3& a = p[f->v[0]];
            const float area = Cross(p[f->v[1]] - a, p[f->v[2]] - a).Length();
            const bool folds = Dot(Normal(*f), centre - a) > -above;
            if (!folds && area >= 0.1f * tolerance * tolerance) continue;
            HullFace* outer = Face(f->n[0]);
            if (!outer || outer->HasVertex(v)) continue;
            Extrude(outer, v);
            --guard;
            j = static_cast<int32_t>(faces.Count());
        }
        for (int32_t j = static_cast<int32_t>(faces.Count()) - 1; j >= firstUnmeasured; --j)
            if (HullFace* f = Face(j)) Measure(*f);
        firstUnmeasured = static_cast<int32_t>(faces.Count());
    }
    return true;
}

} // namespace

bool HullBuilder::CleanupPoints(Vec3* out, int32_t count, const void* first, int32_t stride, int32_t& outCount,
                                float tolerance, Vec3* scale) {
    outCount = 0;
    if (scale) *scale = {1.0f, 1.0f, 1.0f};
    Bounds box;
    for (int32_t i = 0; i < count; ++i)
        box.Include(ReadPoint(first, stride, i));
    Vec3 extent = box.max - box.min;
    Vec3 centre = box.min + extent * 0.5f;
    if (count < 3 || Degenerate(extent)) {
        // No points at all: a box around the origin.
        if (count == 0) extent = centre = Vec3{};
        outCount = WriteBox(out, centre, extent, false);
        return true;
    }
    Vec3 inverse{1.0f, 1.0f, 1.0f};
    if (scale) {
        *scale = extent;
        inverse = {1.0f / extent.x, 1.0f / extent.y, 1.0f / extent.z};
        centre = {centre.x * inverse.x, centre.y * inverse.y, centre.z * inverse.z};
    }
    for (int32_t i = 0; i < count; ++i) {
        const Vec3 raw = ReadPoint(first, stride, i);
        const Vec3 point{raw.x * inverse.x, raw.y * inverse.y, raw.z * inverse.z};
        int32_t j = 0;
        for (; j < outCount; ++j) {
            const Vec3& q = out[j];
            if (Abs(q.x - point.x) < tolerance && Abs(q.y - point.y) < tolerance && Abs(q.z - point.z) < tolerance) {
                if ((point - centre).LengthSquared() > (q - centre).LengthSquared()) out[j] = point;
                break;
            }
        }
        if (j == outCount) out[outCount++] = point;
    }
    Bounds written;
    for (int32_t i = 0; i < outCount; ++i)
        written.Include(out[i]);
    extent = written.max - written.min;
    centre = written.min + extent * 0.5f;
    if (outCount < 3 || Degenerate(extent)) outCount = WriteBox(out, centre, extent, true);
    return true;
}

int32_t HullBuilder::CreateHull(const HullRequest& request, HullResult& result) {
    result = HullResult();
    result.triangles = (request.flags & 1u) != 0;
    if (request.pointCount <= 0 || !request.points || request.stride < 12) return 1;
    const int32_t room = request.pointCount > 8 ? request.pointCount : 8;
    std::unique_ptr<Vec3[]> cleaned(new Vec3[static_cast<size_t>(room)]);
    int32_t count = 0;
    Vec3 scale;
    if (!CleanupPoints(cleaned.get(), request.pointCount, request.points, request.stride, count,
                       request.normalTolerance, &scale) ||
        count == 0)
        return 1;
    for (int32_t i = 0; i < count; ++i)
        cleaned[i] = {cleaned[i].x * scale.x, cleaned[i].y * scale.y, cleaned[i].z * scale.z};

    Array<int32_t> triangles;
    {
        cIncrementalHull hull(cleaned.get(), count);
        if (!hull.Grow(request.maxVertices)) return 1;
        hull.CollectTriangles(triangles);
    }
    if (triangles.IsEmpty()) return 1;
    int32_t used = 0;
    result.vertices.Resize(static_cast<uint32_t>(count));
    CompactVertices(count, used, cleaned.get(), result.vertices.Data(), triangles.Data(),
                    static_cast<int32_t>(triangles.Count()));
    result.vertices.Resize(static_cast<uint32_t>(used));
    result.faceCount = static_cast<int32_t>(triangles.Count() / 3);
    const bool reverse = (request.flags & 2u) != 0;
    for (uint32_t t = 0; t < triangles.Count(); t += 3) {
        if (!result.triangles) result.indices.PushBack(3);
        if (reverse) {
            result.indices.PushBack(triangles[t + 2]);
            result.indices.PushBack(triangles[t + 1]);
            result.indices.PushBack(triangles[t]);
        } else {
            for (uint32_t k = 0; k < 3; ++k)
                result.indices.PushBack(triangles[t + k]);
        }
    }
    return 0;
}

} // namespace Dyn
