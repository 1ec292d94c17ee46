#pragma once
// The avoid zones of one depth, in the order their entities were found, and the questions asked of
// all of them at once. Made by the AI map's Build and only read while a scene runs.
#include "ai/map/ZoneOutline.h"

#include <cstdint>
#include <memory>
#include <vector>

class SEntity;

class ZoneGroup {
public:
    explicit ZoneGroup(int32_t depth) : key(depth) {}
    virtual ~ZoneGroup() = default;

    // The outline of a neutral path entity, clipped to the scene border; nothing for another
    // party, an entity without a path or an outline that vanishes.
    void AddZoneFromEntity(SEntity* entity);
    // The same against a given scene border.
    void AddZoneFromEntity(SEntity* entity, const cBox2& border);
    // The border of the game's playfield.
    static cBox2 SceneBorder();
    // Appends an outline built elsewhere; an empty one is dropped.
    void AddOutline(std::unique_ptr<ZoneOutline> outline);
    void Clear() { outlines.clear(); }

    ZoneOutline* FindZoneContaining(const cVector2& p) const;
    bool IsSegmentClear(const cVector2& a, const cVector2& b) const;
    // The crossing nearest to from over all outlines, with its outline and edge.
    bool SegmentHit(const cVector2& from, const cVector2& to, cVector2& hit, ZoneOutline** zone, int32_t* edge) const;
    bool SegmentHit(const cVector2& from, const cVector2& to, cVector2& hit) const;
    // The point pushed out of every zone it lies in, in group order.
    cVector2 PushOut(const cVector2& p, float margin, bool onlyWhenInside) const;
    float Distance(const cVector2& p, float margin) const;
    // The point moved depthInside into the nearest zone within margin; unchanged when it is
    // already in a zone or none is within reach.
    cVector2 MoveInside(const cVector2& p, float margin, float depthInside) const;

    int32_t GetDepth() const { return key; }
    int32_t GetOutlineCount() const { return static_cast<int32_t>(outlines.size()); }
    ZoneOutline* GetOutline(int32_t i) const { return outlines[static_cast<size_t>(i)].get(); }

    // The depth, named for the keyed table that orders the groups.
    int32_t key = 0;

private:
    std::vector<std::unique_ptr<ZoneOutline>> outlines;
};
