#pragma once
// A copy of the zone edges of one depth that lie in a rectangle, so that an AI object's many
// questions per decision touch a few edges instead of every outline. Edges are linked in chains
// that follow the outlines: a chain is a run of consecutive outline edges inside the rectangle;
// a whole outline inside it is one closed chain whose final edge is marked last. Traversal: from
// root, next unless the edge is last or next is null, then nextChain. The cache holds copies of
// coordinates only, so it stays valid after the AI map is reset. One owner thread uses it.
#include "ai/map/PlanarGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZoneOutline;

struct ZoneEdge {
    float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
    ZoneEdge* next = nullptr;
    ZoneEdge* prev = nullptr;
    ZoneEdge* nextChain = nullptr;
    bool last = false;

    cVector2 Start() const { return {x0, z0}; }
    cVector2 End() const { return {x1, z1}; }
};

class ZoneEdgeCache {
public:
    ZoneEdgeCache() = default;
    ZoneEdgeCache(const ZoneEdgeCache&) = delete;
    ZoneEdgeCache& operator=(const ZoneEdgeCache&) = delete;

    void Clear();
    // Clears the cache when the depth changes.
    void SetDepth(int32_t newDepth);
    // The edges of the depth's group (AiMap::FindGroup) in the rectangle.
    void Rebuild(const cBox2& rectangle);
    // The edges of the given outlines in the rectangle (Rebuild's work, for an explicit list).
    void RebuildFrom(const std::vector<const ZoneOutline*>& outlines, const cBox2& rectangle);

    // The edge whose crossing is nearest to from, with that crossing; null (hit untouched) when none.
    ZoneEdge* FirstHit(const cVector2& from, const cVector2& to, cVector2& hit) const;
    // The least distance from p to the edges; the largest float for an empty cache.
    float MinDistance(const cVector2& p) const;
    // The edge where the circle (p, r) crosses a border nearest to heading h on the side of h that
    // bestHeading gives, narrowing bestHeading to that crossing's heading.
    ZoneEdge* CircleCrossingNearHeading(const cVector2& p, float r, float h, float& bestHeading) const;
    // The room beyond the circle (p, r) to the edges lying ahead along both directions a and b.
    float WedgeClearance(const cVector2& p, float r, const cVector2& a, const cVector2& b) const;
    // Walks the chain from start (forward along next, else along prev) to where it leaves the
    // circle (p, r) or turns away from p; the walk never takes more steps than the chain has edges.
    bool ChainExit(const ZoneEdge* start, const cVector2& p, float r, bool forward, bool keepGoing,
                   cVector2& exit) const;
    void DebugDraw(float r, float g, float b, float a) const;

    ZoneEdge* GetRoot() const { return root; }
    int32_t GetDepth() const { return depth; }
    // The edge after e in traversal order, or null.
    static ZoneEdge* Following(const ZoneEdge* e) { return (e->last || !e->next) ? e->nextChain : e->next; }

private:
    ZoneEdge* root = nullptr;
    int32_t depth = 0;
    std::vector<std::unique_ptr<ZoneEdge>> storage;
};
