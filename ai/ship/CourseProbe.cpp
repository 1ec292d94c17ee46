#include "ai/ship/CourseProbe.h"

#include "ai/map/AiMap.h"

#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>

bool CourseProbe::RefreshCache(const Request& r) {
    if (!enabled) return false;
    const float minX = r.centre.x - r.halfX;
    const float maxX = r.centre.x + r.halfX;
    const float minZ = r.centre.y - r.halfZ;
    const float maxZ = r.centre.y + r.halfZ;
    if (built && r.layer == layer && minX >= area.minX && maxX <= area.maxX && minZ >= area.minY && maxZ <= area.maxY)
        return true;
    const float cachedHalfX = built ? (area.maxX - area.minX) * 0.5f : 0.0f;
    const float cachedHalfZ = built ? (area.maxY - area.minY) * 0.5f : 0.0f;
    const float halfX = std::max({cachedHalfX, kGrowth * r.halfX, kMinHalfSize});
    const float halfZ = std::max({cachedHalfZ, kGrowth * r.halfZ, kMinHalfSize});
    area = {r.centre.x - halfX, r.centre.y - halfZ, r.centre.x + halfX, r.centre.y + halfZ};
    layer = r.layer;
    built = true;
    ++rebuilds;
    cache.SetDepth(layer);
    AiMap* map = GetAiMap();
    if (!map || !map->FindGroup(layer)) {
        cache.Clear();
        return false;
    }
    cache.Rebuild(area);
    return true;
}

bool CourseProbe::CircleCrossing(const cVector2& point, float radius, float heading, float& crossing) const {
    if (!enabled) return false;
    return cache.CircleCrossingNearHeading(point, radius, heading, crossing) != nullptr;
}

void CourseProbe::SetEnabled(bool on) {
    if (enabled && !on) {
        cache.Clear();
        segmentIndex = -1;
        built = false;
    }
    enabled = on;
}

namespace {

struct Variant {
    bool accepted = false;
    float angle = 0.0f;
    float heading = 0.0f;
};

// Where the shore's chain from edge leaves the circle, and the heading to it when within limit.
Variant FollowShore(const ZoneEdgeCache& cache, const ZoneEdge* edge, const CourseProbe::Course& c, bool forward,
                    bool keepGoing, float limit) {
    Variant v;
    cVector2 exit;
    if (!cache.ChainExit(edge, c.origin, c.lookAhead, forward, keepGoing, exit)) return v;
    cVector2 point = Sub2(exit, c.direction);
    cVector2 hit;
    if (const ZoneEdge* blocking = cache.FirstHit(c.origin, point, hit)) {
        cVector2 beyond;
        if (cache.ChainExit(blocking, c.origin, c.lookAhead, !forward, true, beyond)) point = beyond;
    }
    const cVector2 to = Sub2(point, c.origin);
    if (LengthSq2(to) <= 0.0f) return v;
    v.heading = to.Heading();
    v.angle = std::fabs(AngleDiff(v.heading, c.direction.Heading()));
    v.accepted = v.angle < limit;
    return v;
}

} // namespace

bool CourseProbe::Check(Course& c) {
    if (!enabled || c.lookAhead < 10.0f) return false;
    const float side = std::max(c.left, c.right);
    Request request;
    request.centre = c.origin;
    request.halfX = request.halfZ = std::sqrt(side * side + c.lookAhead * c.lookAhead);
    request.layer = c.depth;
    if (!RefreshCache(request) || !cache.GetRoot()) return false;

    const cVector2 u = c.direction;
    const cVector2 far = Add2(c.origin, Scale2(u, c.lookAhead));
    cVector2 windowEnd = far;
    cVector2 windowDirection = u;
    bool deflected = false;
    cVector2 hit;
    if (const ZoneEdge* edge = cache.FirstHit(c.origin, far, hit)) {
        windowEnd = Sub2(hit, u);
        Variant forward = FollowShore(cache, edge, c, true, true, kWideTurn);
        Variant backward = FollowShore(cache, edge, c, false, true, kWideTurn);
        if (!forward.accepted && !backward.accepted) {
            forward = FollowShore(cache, edge, c, true, false, kNarrowTurn);
            backward = FollowShore(cache, edge, c, false, false, kNarrowTurn);
        }
        const Variant* best = nullptr;
        if (forward.accepted) best = &forward;
        if (backward.accepted && (!best || backward.angle < best->angle)) best = &backward;
        if (best) {
            c.resultHeading = best->heading;
            deflected = true;
            windowDirection = {std::sin(best->heading), std::cos(best->heading)};
            const cVector2 end = Add2(c.origin, Scale2(windowDirection, c.lookAhead));
            windowEnd = cache.FirstHit(c.origin, end, hit) ? Sub2(hit, windowDirection) : end;
        }
    }
    if (c.left < 1.0f && c.right < 1.0f) return deflected;

    // The corridor: edges inside it push the course away from their side.
    const float n = std::sqrt(LengthSq2(Sub2(windowEnd, c.origin)));
    if (n < 10.0f) return false;
    const cVector2 w = windowDirection;
    const cVector2 leftNormal{-w.y, w.x};
    float pushLeft = 0.0f;
    float pushRight = 0.0f;
    const ZoneEdge* root = cache.GetRoot();
    int32_t guard = 0;
    for (const ZoneEdge* e = root; e && guard < 1000000; ++guard) {
        const cVector2 a = Sub2(e->Start(), c.origin);
        const cVector2 b = Sub2(e->End(), c.origin);
        float f0 = Dot2(a, w), s0 = Dot2(a, leftNormal);
        float f1 = Dot2(b, w), s1 = Dot2(b, leftNormal);
        const bool forwardOverlap = std::max(f0, f1) > 0.0f && std::min(f0, f1) < n;
        const bool lateralOverlap = std::max(s0, s1) > -c.right && std::min(s0, s1) < c.left;
        if (forwardOverlap && lateralOverlap) {
            // Clip to 0 <= f <= n along the edge.
            // An edge across the course (f0 == f1) lies wholly inside the range: never clipped.
            const auto at = [&](float f, float& s) { s = s0 + (s1 - s0) * (f - f0) / (f1 - f0); };
            float cf0 = f0, cs0 = s0, cf1 = f1, cs1 = s1;
            if (cf0 < 0.0f) {
                cf0 = 0.0f;
                at(0.0f, cs0);
            }
            if (cf0 > n) {
                cf0 = n;
                at(n, cs0);
            }
            if (cf1 < 0.0f) {
                cf1 = 0.0f;
                at(0.0f, cs1);
            }
            if (cf1 > n) {
                cf1 = n;
                at(n, cs1);
            }
            f0 = cf0;
            s0 = cs0;
            f1 = cf1;
            s1 = cs1;
            const float maxS = std::max(s0, s1);
            const float minS = std::min(s0, s1);
            if (maxS <= 0.0f || maxS < -minS)
                pushLeft = std::max(pushLeft, (s0 + std::min(c.right, f0 / 1.25f)) / std::max(f0, 1.0f));
            else
                pushRight = std::min(pushRight, (s1 - std::min(c.left, f1 / 1.25f)) / std::max(f1, 1.0f));
        }
        const ZoneEdge* next = ZoneEdgeCache::Following(e);
        if (next == root) break;
        e = next;
    }
    const float total = pushLeft + pushRight;
    if (std::fabs(total) > 0.001f) {
        c.resultHeading = AngleDiff(w.Heading(), std::atan(total));
        return true;
    }
    return deflected;
}
