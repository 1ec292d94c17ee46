#include "ai/map/ZoneOutline.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneEdgeCache.h"
#include "core/LockGuard.h"
#include "core/math/Scalar.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

ZoneVertex::ZoneVertex(const ZoneVertex& other)
    : x(other.x), z(other.z), dirX(other.dirX), dirZ(other.dirZ), normalX(other.normalX), normalZ(other.normalZ),
      edgeLength(other.edgeLength), turn(other.turn), freeDistance(other.freeDistance.load()) {}

ZoneVertex& ZoneVertex::operator=(const ZoneVertex& other) {
    x = other.x;
    z = other.z;
    dirX = other.dirX;
    dirZ = other.dirZ;
    normalX = other.normalX;
    normalZ = other.normalZ;
    edgeLength = other.edgeLength;
    turn = other.turn;
    freeDistance.store(other.freeDistance.load());
    return *this;
}

namespace {

// Unit vector, or zero for a vector without length.
cVector2 UnitOrZero(const cVector2& v) {
    const float squared = LengthSq2(v);
    if (squared <= 1e-10f) return {0.0f, 0.0f};
    return Scale2(v, 1.0f / std::sqrt(squared));
}

float Distance2(const cVector2& a, const cVector2& b) {
    const float squared = LengthSq2(Sub2(a, b));
    return squared <= 1e-10f ? 0.0f : std::sqrt(squared);
}

// One Sutherland-Hodgman pass against the half-plane of points whose coordinate (x or y) lies
// strictly beyond the limit on the kept side.
std::vector<cVector2> ClipHalfPlane(const std::vector<cVector2>& ring, bool onX, float limit, bool keepAbove) {
    auto value = [onX](const cVector2& p) { return onX ? p.x : p.y; };
    auto inside = [&](const cVector2& p) { return keepAbove ? value(p) > limit : value(p) < limit; };
    auto crossing = [&](const cVector2& a, const cVector2& b) {
        const float t = (limit - value(a)) / (value(b) - value(a));
        return Add2(a, Scale2(Sub2(b, a), t));
    };
    std::vector<cVector2> out;
    cVector2 previous = ring.back();
    for (const cVector2& current : ring) {
        if (inside(current)) {
            if (!inside(previous)) out.push_back(crossing(previous, current));
            out.push_back(current);
        } else if (inside(previous)) {
            out.push_back(crossing(previous, current));
        }
        previous = current;
    }
    return out;
}

} // namespace

float PointSegmentDistance(const cVector2& a, const cVector2& b, const cVector2& p) {
    const cVector2 ab = Sub2(b, a);
    const cVector2 d = UnitOrZero(ab);
    float t = 0.0f, s = 0.0f;
    if (!LineIntersect2(a, ab, p, {-d.y, d.x}, t, s)) return Distance2(p, a);
    if (t < 0.0f) return Distance2(p, a);
    if (t > 1.0f) return Distance2(p, b);
    return std::fabs(s);
}

bool ZoneOutline::Build(const std::vector<cVector2>& pathPoints, const cBox2& border) {
    vertices.clear();
    if (pathPoints.empty()) return false;
    std::vector<cVector2> ring{pathPoints.front()};
    bounds = {pathPoints.front().x, pathPoints.front().y, pathPoints.front().x, pathPoints.front().y};
    for (size_t i = 1; i < pathPoints.size(); ++i) {
        const cVector2& p = pathPoints[i];
        if (LengthSq2(Sub2(p, ring.back())) <= 25.0f) continue;
        ring.push_back(p);
        bounds.minX = std::min(bounds.minX, p.x);
        bounds.minY = std::min(bounds.minY, p.y);
        bounds.maxX = std::max(bounds.maxX, p.x);
        bounds.maxY = std::max(bounds.maxY, p.y);
    }
    const float minX = border.minX - 100.0f, maxX = border.maxX + 100.0f;
    const float minZ = border.minY - 100.0f, maxZ = border.maxY + 100.0f;
    if (bounds.minX >= maxX || minX >= bounds.maxX || bounds.minY >= maxZ || minZ >= bounds.maxY) return false;
    ring = ClipHalfPlane(ring, true, minX, true);
    if (ring.size() >= 3) ring = ClipHalfPlane(ring, true, maxX, false);
    if (ring.size() >= 3) ring = ClipHalfPlane(ring, false, minZ, true);
    if (ring.size() >= 3) ring = ClipHalfPlane(ring, false, maxZ, false);
    if (ring.size() < 3) return false;
    vertices.reserve(ring.size());
    for (const cVector2& p : ring)
        vertices.emplace_back(p.x, p.y);
    ComputeEdgeData(true);
    return true;
}

void ZoneOutline::ComputeEdgeData(bool allowReversal) {
    const size_t count = vertices.size();
    float totalTurn = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        ZoneVertex& v = vertices[i];
        const ZoneVertex& before = vertices[i == 0 ? count - 1 : i - 1];
        const ZoneVertex& after = vertices[i + 1 == count ? 0 : i + 1];
        const cVector2 u = UnitOrZero(Sub2(v.Position(), before.Position()));
        const cVector2 w = Sub2(after.Position(), v.Position());
        v.edgeLength = LengthSq2(w) <= 1e-10f ? 0.0f : std::sqrt(LengthSq2(w));
        // A repeated vertex (clipping can make one) leaves an edge without direction; the queries
        // skip such edges.
        const cVector2 dir = v.edgeLength > 0.0f ? Scale2(w, 1.0f / v.edgeLength) : cVector2{0.0f, 0.0f};
        v.dirX = dir.x;
        v.dirZ = dir.y;
        v.turn = AngleDiff(dir.Heading(), u.Heading());
        const cVector2 normal = UnitOrZero({u.y + dir.y, -(u.x + dir.x)});
        v.normalX = normal.x;
        v.normalZ = normal.y;
        totalTurn += v.turn;
    }
    if (allowReversal && totalTurn > 0.0f) {
        std::reverse(vertices.begin(), vertices.end());
        ComputeEdgeData(false);
    }
}

bool ZoneOutline::Contains(const cVector2& p) const {
    if (p.x < bounds.minX || p.x >= bounds.maxX || p.y < bounds.minY || p.y >= bounds.maxY) return false;
    bool inside = false;
    const ZoneVertex* a = &vertices.back();
    for (const ZoneVertex& b : vertices) {
        // Each edge covers [lower z, upper z) whichever way it runs, so a corner level with the
        // point where the ring turns back (a notch's tip) counts twice or not at all, never once.
        if ((a->z <= p.y) != (b.z <= p.y)) {
            const float edgeX = b.z == a->z ? a->x : a->x + (p.y - a->z) * (b.x - a->x) / (b.z - a->z);
            if (p.x > edgeX) inside = !inside;
        }
        a = &b;
    }
    return inside;
}

bool ZoneOutline::IsSegmentClear(const cVector2& a, const cVector2& b) const {
    if (!bounds.IntersectsSegment(a, b)) return true;
    if (Contains(a) || Contains(b)) return false;
    const ZoneVertex* from = &vertices.back();
    for (const ZoneVertex& to : vertices) {
        cVector2 crossing;
        if (SegmentsIntersect2(a, b, from->Position(), to.Position(), crossing)) return false;
        from = &to;
    }
    return true;
}

bool ZoneOutline::ClipSegment(const cVector2& from, const cVector2& to, cVector2& end, int32_t& edge) const {
    if (!bounds.IntersectsSegment(from, to)) return false;
    end = to;
    bool clipped = false;
    const int32_t count = GetCount();
    const ZoneVertex* a = &vertices.back();
    for (int32_t i = -1; i + 1 < count; ++i) {
        if (LengthSq2(Sub2(from, end)) < 0.01f) break;
        const ZoneVertex& b = vertices[static_cast<size_t>(i + 1)];
        cVector2 crossing;
        if (SegmentsIntersect2(from, end, a->Position(), b.Position(), crossing)) {
            end = crossing;
            edge = i < 0 ? count - 1 : i;
            clipped = true;
        }
        a = &b;
    }
    return clipped;
}

void ZoneOutline::NearestOutlinePoint(const cVector2& p, cVector2& result, float edgeEnds[4], bool& atVertex,
                                      float margin) const {
    float best = FLT_MAX;
    const ZoneVertex* a = &vertices.back();
    for (const ZoneVertex& b : vertices) {
        const ZoneVertex& start = *a;
        a = &b;
        if (start.edgeLength <= 0.0f) continue;
        float t = Dot2(Sub2(p, start.Position()), {start.dirX, start.dirZ}) / start.edgeLength;
        bool corner = true;
        cVector2 candidate;
        if (t <= 0.0f) {
            t = 0.0f;
            candidate = start.Position();
        } else if (t >= 1.0f) {
            t = 1.0f;
            candidate = b.Position();
        } else {
            corner = false;
            candidate = Add2(start.Position(), Scale2(Sub2(b.Position(), start.Position()), t));
        }
        const float squared = LengthSq2(Sub2(candidate, p));
        if (squared >= best) continue;
        best = squared;
        if (margin != 0.0f)
            candidate = Add2(candidate, Scale2(Add2(Scale2(start.Normal(), 1.0f - t), Scale2(b.Normal(), t)), margin));
        result = candidate;
        edgeEnds[0] = start.x;
        edgeEnds[1] = start.z;
        edgeEnds[2] = b.x;
        edgeEnds[3] = b.z;
        atVertex = corner;
    }
}

cVector2 ZoneOutline::PushOut(const cVector2& p, float margin, bool onlyWhenInside) const {
    if (onlyWhenInside && !Contains(p)) return p;
    cVector2 result = p;
    float ends[4];
    bool atVertex = false;
    NearestOutlinePoint(p, result, ends, atVertex, margin);
    return result;
}

float ZoneOutline::Distance(const cVector2& p, float margin) const {
    if (p.x < bounds.minX - margin || p.x >= bounds.maxX + margin || p.y < bounds.minY - margin ||
        p.y >= bounds.maxY + margin)
        return FLT_MAX;
    if (Contains(p)) return 0.0f;
    float best = FLT_MAX;
    const ZoneVertex* a = &vertices.back();
    for (const ZoneVertex& b : vertices) {
        best = std::min(best, PointSegmentDistance(a->Position(), b.Position(), p));
        a = &b;
    }
    return best;
}

float ZoneOutline::DistanceAndAway(const cVector2& p, float margin, cVector2& away) const {
    away = {0.0f, 0.0f};
    if (p.x < bounds.minX - margin || p.x >= bounds.maxX + margin || p.y < bounds.minY - margin ||
        p.y >= bounds.maxY + margin)
        return FLT_MAX;
    if (Contains(p)) {
        const cVector2 q = PushOut(p, 1.0f, false);
        away = Normalized2(Sub2(q, p));
        return 0.0f;
    }
    float best = FLT_MAX;
    const ZoneVertex* a = &vertices.back();
    for (const ZoneVertex& b : vertices) {
        const float distance = PointSegmentDistance(a->Position(), b.Position(), p);
        if (distance < best) {
            best = distance;
            away = Normalized2(Sub2(p, ClosestPointOnSegment2(a->Position(), b.Position(), p)));
        }
        a = &b;
    }
    return best;
}

void ZoneOutline::ComputeFreeDistance(ZoneVertex* vertex) const {
    if (vertex->freeDistance.load() > 0.0f) return;
    AiMap* map = GetAiMap();
    cLockGuard guard(map->GetLock());
    // Another job may have finished the same corner while this one waited for the lock.
    if (vertex->freeDistance.load() > 0.0f) return;
    const cVector2 n = vertex->Normal();
    const cVector2 s = Add2(vertex->Position(), n);
    const cVector2 centre = Add2(s, Scale2(n, 800.0f));
    ZoneEdgeCache cache;
    cache.SetDepth(depth);
    cache.Rebuild({centre.x - 800.0f, centre.y - 800.0f, centre.x + 800.0f, centre.y + 800.0f});
    float d = 800.0f;
    cVector2 hit;
    if (cache.FirstHit(s, Add2(s, Scale2(n, 1600.0f)), hit)) d = Distance2(s, hit) / 2.0f;
    float b = cache.MinDistance(Add2(s, Scale2(n, d)));
    while (d - 1.0f > b) {
        d = std::min(d - 50.0f, (d + b) / 2.0f);
        if (d < 25.0f) {
            d = 20.0f;
            break;
        }
        b = cache.MinDistance(Add2(s, Scale2(n, d)));
    }
    vertex->freeDistance.store(d);
}

cVector2 ZoneOutline::GetOffsetVertex(int32_t i, float maxDistance) {
    ZoneVertex* v = GetVertex(i);
    ComputeFreeDistance(v);
    return Add2(v->Position(), Scale2(v->Normal(), std::min(v->freeDistance.load(), maxDistance)));
}

const ZoneVertex& ZoneOutline::Wrapped(int32_t i) const {
    const int32_t count = GetCount();
    const int32_t k = i % count;
    return vertices[static_cast<size_t>(k < 0 ? k + count : k)];
}

namespace {

// Directions this short are too uncertain to give a heading: they count as heading 0.
float CoarseHeading(const cVector2& v) {
    return LengthSq2(v) <= 1.0f ? 0.0f : v.Heading();
}

// The number of vertices a walk from `from` to `to` covers; 0 (no limit) without a stop.
int32_t WalkLimit(int32_t from, int32_t to, int32_t stop, int32_t count) {
    if (stop < 0) return 0;
    const int32_t span = to - from;
    return span < 0 ? span + count : span;
}

} // namespace

cVector2 ZoneOutline::PassingPoint(const ZoneVertex& v, const cVector2& towardA, const cVector2& towardB,
                                   const cVector2& fallback, float offset) const {
    const cVector2 sum = Add2(UnitOrZero(towardA), UnitOrZero(towardB));
    const cVector2 e = LengthSq2(sum) <= 1e-6f ? UnitOrZero(fallback) : UnitOrZero(sum);
    const cVector2 corner = v.Position();
    cVector2 point = Add2(corner, Scale2(e, offset));
    // A far passing point may lie behind another zone of the same depth: stop at it.
    if (offset > 10.0f) {
        cVector2 hit;
        if (GetAiMap()->SegmentHitPoint(depth, Add2(corner, e), point, hit)) point = hit;
    }
    return point;
}

int32_t ZoneOutline::FindTangentVertices(const cVector2& p, int32_t start, int32_t stop, int32_t sides, float offset,
                                         cVector2& backOffset, cVector2& foreOffset, int32_t& backIndex,
                                         int32_t& foreIndex) const {
    const int32_t count = GetCount();
    if (count == 0) return 0;
    offset = std::max(offset, 1.0f);
    bool foundFore = false;
    bool foundBack = false;
    if (sides >= 0) {
        const cVector2 a = Wrapped(start).Position();
        const cVector2 b = Wrapped(start + 1).Position();
        float angle = AngleDiff(CoarseHeading(Sub2(p, a)), CoarseHeading(Sub2(b, a)));
        bool armed = angle < 0.1f;
        const int32_t limit = WalkLimit(start, stop, stop, count);
        for (int32_t k = 1; k <= count + 1; ++k) {
            if (limit > 0 && k > limit) break;
            const ZoneVertex& v = Wrapped(start + k);
            const cVector2 w = Wrapped(start + k + 1).Position();
            const cVector2 u = Wrapped(start + k - 1).Position();
            angle -= v.turn;
            if (angle < 0.0f) armed = true;
            if (angle >= 0.0f && armed &&
                AngleDiff(CoarseHeading(Sub2(w, v.Position())), CoarseHeading(Sub2(p, v.Position()))) < 0.0f) {
                foreIndex = ((start + k) % count + count) % count;
                foreOffset = PassingPoint(v, Sub2(v.Position(), w), Sub2(v.Position(), u),
                                          {u.y - v.z, v.x - u.x}, offset);
                foundFore = true;
                break;
            }
        }
    }
    if (sides < 1) {
        const cVector2 a = Wrapped(start + 1).Position();
        const cVector2 b = Wrapped(start).Position();
        float angle = AngleDiff(CoarseHeading(Sub2(p, a)), CoarseHeading(Sub2(b, a)));
        bool armed = angle > -0.1f;
        const int32_t limit = WalkLimit(stop, start, stop, count);
        for (int32_t k = 1; k <= count + 1; ++k) {
            if (limit > 0 && k > limit) break;
            const ZoneVertex& v = Wrapped(start - k + 1);
            const cVector2 u = Wrapped(start - k).Position();
            const cVector2 w = Wrapped(start - k + 2).Position();
            angle += v.turn;
            if (angle > 0.0f) armed = true;
            if (angle <= 0.0f && armed &&
                AngleDiff(CoarseHeading(Sub2(u, v.Position())), CoarseHeading(Sub2(p, v.Position()))) > 0.0f) {
                backIndex = ((start - k) % count + count) % count;
                backOffset = PassingPoint(v, Sub2(v.Position(), u), Sub2(v.Position(), w),
                                          {v.z - w.y, w.x - v.x}, offset);
                foundBack = true;
                break;
            }
        }
    }
    if (foundFore == foundBack) return 0;
    return foundFore ? 1 : -1;
}
