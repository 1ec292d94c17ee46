#include "ai/map/ZoneEdgeCache.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"
#include "core/DebugDraw.h"
#include "core/math/Scalar.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

void ZoneEdgeCache::Clear() {
    storage.clear();
    root = nullptr;
}

void ZoneEdgeCache::SetDepth(int32_t newDepth) {
    if (newDepth != depth) Clear();
    depth = newDepth;
}

void ZoneEdgeCache::Rebuild(const cBox2& rectangle) {
    Clear();
    const ZoneGroup* group = GetAiMap()->FindGroup(depth);
    if (!group) return;
    std::vector<const ZoneOutline*> outlines;
    for (int32_t i = 0; i < group->GetOutlineCount(); ++i)
        outlines.push_back(group->GetOutline(i));
    RebuildFrom(outlines, rectangle);
}

void ZoneEdgeCache::RebuildFrom(const std::vector<const ZoneOutline*>& outlines, const cBox2& r) {
    Clear();
    // Chains of the whole cache in traversal order; closed marks a chain that is a whole outline.
    std::vector<std::vector<ZoneEdge*>> chains;
    std::vector<bool> closed;
    for (const ZoneOutline* outline : outlines) {
        const cBox2& b = outline->GetBounds();
        const int32_t count = outline->GetCount();
        if (count == 0 || b.minX > r.maxX || r.minX > b.maxX || b.minY > r.maxY || r.minY > b.maxY) continue;
        const size_t firstChain = chains.size();
        bool previousKept = false;
        bool closingKept = false;
        int32_t kept = 0;
        // The closing edge (last vertex to vertex 0) first, then edges 0, 1, ...
        for (int32_t step = 0; step < count; ++step) {
            const ZoneVertex* a = outline->GetVertex(step == 0 ? count - 1 : step - 1);
            const ZoneVertex* c = outline->GetVertex(step == 0 ? 0 : step);
            const float minX = std::min(a->x, c->x), maxX = std::max(a->x, c->x);
            const float minZ = std::min(a->z, c->z), maxZ = std::max(a->z, c->z);
            const bool keep = maxX > r.minX && r.maxX > minX && maxZ > r.minY && r.maxY > minZ &&
                              r.IntersectsSegment(a->Position(), c->Position());
            if (keep) {
                storage.push_back(std::make_unique<ZoneEdge>(ZoneEdge{a->x, a->z, c->x, c->z}));
                if (!previousKept) {
                    chains.emplace_back();
                    closed.push_back(false);
                }
                chains.back().push_back(storage.back().get());
                ++kept;
                if (step == 0) closingKept = true;
            }
            previousKept = keep;
        }
        if (closingKept && previousKept) {
            if (kept == count) {
                closed.back() = true;
            } else if (chains.size() - firstChain > 1) {
                // The run across the ring's start: the first chain continues the final one.
                std::vector<ZoneEdge*> head = std::move(chains[firstChain]);
                chains.erase(chains.begin() + static_cast<std::ptrdiff_t>(firstChain));
                closed.erase(closed.begin() + static_cast<std::ptrdiff_t>(firstChain));
                chains.back().insert(chains.back().end(), head.begin(), head.end());
            }
        }
    }
    for (size_t c = 0; c < chains.size(); ++c) {
        std::vector<ZoneEdge*>& chain = chains[c];
        ZoneEdge* following = c + 1 < chains.size() ? chains[c + 1].front() : nullptr;
        for (size_t i = 0; i < chain.size(); ++i) {
            chain[i]->nextChain = following;
            if (i > 0) chain[i]->prev = chain[i - 1];
            if (i + 1 < chain.size()) chain[i]->next = chain[i + 1];
        }
        if (closed[c]) {
            chain.back()->next = chain.front();
            chain.front()->prev = chain.back();
            chain.back()->last = true;
        }
    }
    root = chains.empty() ? nullptr : chains.front().front();
}

ZoneEdge* ZoneEdgeCache::FirstHit(const cVector2& from, const cVector2& to, cVector2& hit) const {
    if (!root) return nullptr;
    ZoneEdge* found = nullptr;
    cVector2 end = to;
    for (ZoneEdge* e = root; e; e = Following(e)) {
        cVector2 crossing;
        if (SegmentsIntersect2(from, end, e->Start(), e->End(), crossing)) {
            end = crossing;
            found = e;
        }
    }
    hit = end;
    return found;
}

float ZoneEdgeCache::MinDistance(const cVector2& p) const {
    float best = FLT_MAX;
    for (const ZoneEdge* e = root; e; e = Following(e))
        best = std::min(best, PointSegmentDistance(e->Start(), e->End(), p));
    return best;
}

ZoneEdge* ZoneEdgeCache::CircleCrossingNearHeading(const cVector2& p, float r, float h, float& bestHeading) const {
    ZoneEdge* result = nullptr;
    const float r2 = r * r;
    for (ZoneEdge* e = root; e; e = Following(e)) {
        const cVector2 s = e->Start(), t = e->End();
        if (LengthSq2(Sub2(s, p)) < r2 && LengthSq2(Sub2(t, p)) < r2) continue;
        const cVector2 st = Sub2(t, s);
        const float length = std::sqrt(LengthSq2(st));
        cVector2 nearest = s;
        if (length > 0.0f) {
            const cVector2 d = Scale2(st, 1.0f / length);
            const float along = Dot2(Sub2(p, s), d);
            nearest = along < 0.0f ? s : along < length ? Add2(s, Scale2(d, along)) : t;
        }
        if (LengthSq2(Sub2(nearest, p)) > r2) continue;
        cVector2 crossings[2];
        const int count = SegmentCircleIntersect2(p, s, r, t, crossings);
        if (count == 0) continue;
        const float c = AngleDiff(bestHeading, h);
        for (int i = 0; i < count; ++i) {
            const float k = AngleDiff(Sub2(crossings[i], p).Heading(), h);
            if ((c <= 0.0f && c < k && k < 0.0f) || (c > 0.0f && 0.0f < k && k < c)) {
                result = e;
                bestHeading = AngleSum(h, k);
            }
        }
    }
    return result;
}

float ZoneEdgeCache::WedgeClearance(const cVector2& p, float r, const cVector2& a, const cVector2& b) const {
    float result = FLT_MAX;
    for (const ZoneEdge* e = root; e; e = Following(e)) {
        cVector2 s = e->Start(), t = e->End();
        bool skip = false;
        for (const cVector2& direction : {a, b}) {
            const float ps = Dot2(direction, Sub2(s, p));
            const float pt = Dot2(direction, Sub2(t, p));
            if (ps > 1.0f || pt > 1.0f) {
                // Keep only the part of the edge ahead along the direction.
                if (ps < 0.0f)
                    s = Add2(t, Scale2(Sub2(s, t), pt / (pt - ps)));
                else if (pt < 0.0f)
                    t = Add2(s, Scale2(Sub2(t, s), ps / (ps - pt)));
            } else {
                skip = true;
                break;
            }
        }
        if (skip) continue;
        const float ds = LengthSq2(Sub2(s, p)), dt = LengthSq2(Sub2(t, p));
        if (ds > r * r || dt > r * r) result = std::min(result, std::sqrt(std::min(ds, dt)) - r);
    }
    return result;
}

bool ZoneEdgeCache::ChainExit(const ZoneEdge* start, const cVector2& p, float r, bool forward, bool keepGoing,
                              cVector2& exit) const {
    // A closed chain lying wholly inside the circle would be walked for ever: one lap is enough.
    int32_t chainLength = 0;
    for (const ZoneEdge* e = start; e && (chainLength == 0 || e != start); e = forward ? e->next : e->prev)
        ++chainLength;
    const ZoneEdge* e = start;
    float previousFar = -1.0f;
    for (int32_t step = 0;; ++step) {
        const cVector2 nearEnd = forward ? e->Start() : e->End();
        const cVector2 farEnd = forward ? e->End() : e->Start();
        const float farDistance = LengthSq2(Sub2(farEnd, p));
        if (!keepGoing && step > 0 && farDistance < previousFar) {
            exit = nearEnd;
            return true;
        }
        const cVector2 f = Sub2(farEnd, nearEnd), q = Sub2(p, nearEnd);
        const float side = f.y * q.x - f.x * q.y;
        if (forward ? side < 0.0f : side > 0.0f) {
            exit = nearEnd;
            return true;
        }
        if (farDistance > r * r) {
            cVector2 crossings[2];
            const int count = SegmentCircleIntersect2(p, nearEnd, r, farEnd, crossings);
            if (count == 0)
                exit = farEnd;
            else if (count == 1)
                exit = crossings[0];
            else
                exit = LengthSq2(Sub2(crossings[0], farEnd)) < LengthSq2(Sub2(crossings[1], farEnd)) ? crossings[0]
                                                                                                     : crossings[1];
            return true;
        }
        const ZoneEdge* following = forward ? e->next : e->prev;
        if (!following || step + 1 >= chainLength) {
            exit = farEnd;
            return true;
        }
        previousFar = farDistance;
        e = following;
    }
}

void ZoneEdgeCache::DebugDraw(float r, float g, float b, float a) const {
    for (const ZoneEdge* e = root; e; e = Following(e))
        DebugDrawLineColor({e->x0, 0.0f, e->z0}, {e->x1, 0.0f, e->z1}, {r, g, b, a});
}
