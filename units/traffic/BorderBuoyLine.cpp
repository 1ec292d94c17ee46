#include "units/traffic/BorderBuoyLine.h"

#include "units/ClassRegistries.h"
#include "units/SceneObject.h"
#include "units/debris/DebrisPiece.h"
#include "units/traffic/TrafficView.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kNeutralParty = 2;

class cWorldBorderSource : public cBorderSource {
public:
    void MapCorners(cVector3& northWest, cVector3& southEast) const override {
        northWest = g_World ? g_World->playfield.NorthWest() : cVector3{};
        southEast = g_World ? g_World->playfield.SouthEast() : cVector3{};
    }
    int32_t ZonePartyAt(const cVector3& point) const override {
        const BorderZone* zone = g_World ? g_World->GetBorderZoneAt(point) : nullptr;
        return zone ? zone->party : kNeutralParty;
    }
};

cBoundingBox Grown(const cVector3& a, const cVector3& b, float by) {
    cBoundingBox box;
    box.min = {std::min(a.x, b.x) - by, std::min(a.y, b.y) - by, std::min(a.z, b.z) - by};
    box.max = {std::max(a.x, b.x) + by, std::max(a.y, b.y) + by, std::max(a.z, b.z) + by};
    return box;
}

} // namespace

const cBorderSource& cBorderSource::World() {
    static const cWorldBorderSource world;
    return world;
}

int32_t BorderBuoyLine::RelationToLocal(int32_t zoneParty, int32_t localParty) {
    if (localParty == kNeutralParty) return zoneParty == kNeutralParty ? 0 : 2;
    if (zoneParty == localParty) return 0;
    return zoneParty == kNeutralParty ? 2 : 1;
}

BorderBuoyLine::BorderBuoyLine(TrafficItem* parent, const cTrafficView& view, const cDebrisSurface& surface,
                               const cBorderSource& border)
    : TrafficItem(parent), view(view), surface(surface), border(border) {
    classes = {GetBuoyClass(cString("OwnBuoy")), GetBuoyClass(cString("EnemyBuoy")),
               GetBuoyClass(cString("NeutralBuoy"))};
    Layout();
}

BorderBuoyLine::~BorderBuoyLine() {
    RemoveAll();
}

void BorderBuoyLine::Layout() {
    RemoveAll();
    cVector3 a, b;
    border.MapCorners(a, b);
    const cVector3 x{1.0f, 0.0f, 0.0f};
    const cVector3 z{0.0f, 0.0f, 1.0f};
    const cVector3 c{a.x, a.y, b.z};
    const cVector3 d{b.x, a.y, a.z};
    const float depth = a.z - b.z;
    const float width = b.x - a.x;
    const cVector3 boxFrom[4] = {a, c, c, b};
    const cVector3 boxTo[4] = {d, a, b, d};
    const cVector3 starts[4] = {a, c, b, d};
    const cVector3 dirs[4] = {x, z, x * -1.0f, z * -1.0f};
    const cVector3 offsets[4] = {z, x * -1.0f, z * -1.0f, x};
    // Each side runs its own extent, corner to corner: the east-west sides the width, the
    // north-south ones the depth (taking the other direction's, as the zones' layout does, would
    // end the row short of its far corner or run it past, on a map that is not square).
    const float lengths[4] = {width, depth, width, depth};
    const float s = std::trunc(std::min(depth, width) / kSpacingTarget / static_cast<float>(kSectionDivisor));
    sections = s > 0.0f && std::isfinite(s) ? static_cast<int32_t>(std::min(s, 1e6f)) : 0;
    for (int32_t i = 0; i < 4; ++i) {
        Side& side = sides[size_t(i)];
        side.box = Grown(boxFrom[i], boxTo[i], 2.0f);
        side.start = starts[i];
        side.dir = dirs[i];
        side.offset = offsets[i];
        side.length = lengths[i];
        const float count = std::trunc(side.length / kSpacingTarget);
        // A side under the spacing would space its buoys infinitely apart: it carries none.
        side.count = count >= 1.0f && std::isfinite(count) ? static_cast<int32_t>(std::min(count, 1e6f)) : 0;
        side.spacing = side.count > 0 ? side.length / static_cast<float>(side.count) : 0.0f;
        side.shown = false;
        side.buoys.assign(size_t(side.count), nullptr);
        side.sectionShown.assign(size_t(sections), false);
        side.sectionBoxes.clear();
        for (int32_t j = 0; j < sections; ++j) {
            const cVector3 p = side.start + side.dir * (side.spacing * static_cast<float>(SectionFirst(side, j)));
            const cVector3 q = side.start + side.dir * (side.spacing * static_cast<float>(SectionLast(side, j)));
            side.sectionBoxes.push_back(Grown(p, q, 2.0f));
        }
    }
}

cVector3 BorderBuoyLine::BuoyPosition(int32_t i, int32_t k) const {
    const Side& side = sides[size_t(i)];
    return side.start + side.dir * (side.spacing * static_cast<float>(k)) + side.offset;
}

MSceneObject* BorderBuoyLine::GetOrCreateBuoy(int32_t i, int32_t k) {
    MSceneObject*& slot = sides[size_t(i)].buoys[size_t(k)];
    if (slot) return slot;
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return nullptr;
    const cVector3 at = BuoyPosition(i, k);
    MSceneObjectClass* cls = classes[size_t(RelationToLocal(border.ZonePartyAt(at), view.LocalParty()))];
    SEntity* made = cls ? cls->CreateEntity() : nullptr;
    if (!made) return nullptr;
    auto* entity = static_cast<MSceneObject*>(made);
    entity->AddToScene(nullptr, world, cMatrix4::Identity());
    entity->SetOwner(this);
    entity->Activate();
    entity->localMatrix.SetTranslation(at);
    slot = entity;
    return entity;
}

void BorderBuoyLine::RemoveBuoy(int32_t i, int32_t k) {
    MSceneObject*& slot = sides[size_t(i)].buoys[size_t(k)];
    RemoveTrafficEntity(slot);
    slot = nullptr;
}

void BorderBuoyLine::RemoveAll() {
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t k = 0; k < sides[size_t(i)].count; ++k)
            RemoveBuoy(i, k);
}

void BorderBuoyLine::OnMemberDestroyed(MSceneObject* member) {
    TrafficItem::OnMemberDestroyed(member);
    if (!member) return;
    for (Side& side : sides)
        for (MSceneObject*& slot : side.buoys)
            if (slot == member) slot = nullptr;
}

void BorderBuoyLine::Update(float) {
    for (int32_t i = 0; i < 4; ++i) {
        Side& side = sides[size_t(i)];
        if (view.IsBoxVisible(side.box)) {
            for (int32_t j = 0; j < sections; ++j) {
                const int32_t first = SectionFirst(side, j);
                const int32_t last = SectionLast(side, j);
                if (view.IsBoxVisible(side.sectionBoxes[size_t(j)])) {
                    for (int32_t k = first; k <= last; ++k) {
                        MSceneObject* buoy = GetOrCreateBuoy(i, k);
                        if (!buoy) continue;
                        cVector3 at = buoy->localMatrix.Translation();
                        at.y = surface.WaterHeight(at.x, at.z);
                        buoy->localMatrix.SetTranslation(at);
                        buoy->UpdateModel();
                    }
                    side.sectionShown[size_t(j)] = true;
                } else if (side.sectionShown[size_t(j)]) {
                    for (int32_t k = first; k <= last; ++k)
                        RemoveBuoy(i, k);
                    side.sectionShown[size_t(j)] = false;
                }
            }
            side.shown = true;
        } else if (side.shown) {
            for (int32_t k = 0; k < side.count; ++k)
                RemoveBuoy(i, k);
            side.shown = false;
        }
    }
}
