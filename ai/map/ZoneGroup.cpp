#include "ai/map/ZoneGroup.h"

#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/paths/PathBase.h"

#include <algorithm>
#include <cfloat>

// The corners may come in either order.
cBox2 ZoneGroup::SceneBorder() {
    if (!g_World) return {};
    const cVector3& a = g_World->playfield.NorthWest();
    const cVector3& b = g_World->playfield.SouthEast();
    return {std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z)};
}

void ZoneGroup::AddZoneFromEntity(SEntity* entity) {
    AddZoneFromEntity(entity, SceneBorder());
}

void ZoneGroup::AddZoneFromEntity(SEntity* entity, const cBox2& border) {
    if (!entity || entity->party != Party::kNeutral) return;
    PathBase* path = GetEntityPath(entity);
    if (!path) return;
    std::vector<cVector2> points;
    points.reserve(static_cast<size_t>(path->GetPointCount()));
    for (int32_t i = 0; i < path->GetPointCount(); ++i) {
        const cVector3 p = path->GetWorldPoint(i);
        points.push_back({p.x, p.z});
    }
    auto outline = std::make_unique<ZoneOutline>(key);
    if (!outline->Build(points, border)) return;
    if (entity->firstChild && entity->firstChild->IsType(EntityType::kLandscape)) outline->SetOwner(entity->firstChild);
    outlines.push_back(std::move(outline));
}

void ZoneGroup::AddOutline(std::unique_ptr<ZoneOutline> outline) {
    if (outline && outline->GetCount() > 0) outlines.push_back(std::move(outline));
}

ZoneOutline* ZoneGroup::FindZoneContaining(const cVector2& p) const {
    for (const auto& outline : outlines)
        if (outline->Contains(p)) return outline.get();
    return nullptr;
}

bool ZoneGroup::IsSegmentClear(const cVector2& a, const cVector2& b) const {
    for (const auto& outline : outlines)
        if (!outline->IsSegmentClear(a, b)) return false;
    return true;
}

bool ZoneGroup::SegmentHit(const cVector2& from, const cVector2& to, cVector2& hit, ZoneOutline** zone,
                           int32_t* edge) const {
    hit = to;
    bool found = false;
    for (const auto& outline : outlines) {
        int32_t crossed = -1;
        if (!outline->ClipSegment(from, hit, hit, crossed)) continue;
        found = true;
        if (zone) *zone = outline.get();
        if (edge) *edge = crossed;
    }
    return found;
}

bool ZoneGroup::SegmentHit(const cVector2& from, const cVector2& to, cVector2& hit) const {
    return SegmentHit(from, to, hit, nullptr, nullptr);
}

cVector2 ZoneGroup::PushOut(const cVector2& p, float margin, bool onlyWhenInside) const {
    cVector2 result = p;
    for (const auto& outline : outlines)
        result = outline->PushOut(result, margin, onlyWhenInside);
    return result;
}

float ZoneGroup::Distance(const cVector2& p, float margin) const {
    float best = FLT_MAX;
    for (const auto& outline : outlines)
        best = std::min(best, outline->Distance(p, margin));
    return best;
}

cVector2 ZoneGroup::MoveInside(const cVector2& p, float margin, float depthInside) const {
    float best = FLT_MAX;
    cVector2 result = p;
    for (const auto& outline : outlines) {
        cVector2 away;
        const float c = outline->DistanceAndAway(p, margin, away);
        if (c >= best) continue;
        if (c <= 0.0f) return p;
        best = c;
        result = Sub2(p, Scale2(away, c + depthInside));
    }
    return result;
}
