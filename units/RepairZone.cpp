#include "units/RepairZone.h"

#include "script/proptree/PropTree.h"
#include "units/ReconLevels.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"
#include "world/scene/PropRead.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kShipType = 6;

std::vector<RepairZoneArea*>& Registry() {
    static std::vector<RepairZoneArea*> areas;
    return areas;
}

float Length(const cVector3& v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    return squared > 1e-10f ? std::sqrt(squared) : 0.0f;
}

// The distance in x and z from the point to the segment a-b.
float PlaneDistanceToSegment(const cVector3& p, const cVector3& a, const cVector3& b) {
    const float abx = b.x - a.x;
    const float abz = b.z - a.z;
    const float len2 = abx * abx + abz * abz;
    float t = len2 > 1e-10f ? ((p.x - a.x) * abx + (p.z - a.z) * abz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = p.x - (a.x + abx * t);
    const float dz = p.z - (a.z + abz * t);
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

RepairZoneArea::RepairZoneArea(SEntity* owner) : owner(owner), ownerId(owner ? owner->Id() : 0) {
    Registry().push_back(this);
}

RepairZoneArea::~RepairZoneArea() {
    std::erase(Registry(), this);
}

SEntity* RepairZoneArea::Owner() const {
    if (!owner || (ownerId != 0 && GetObjectById(ownerId) != owner)) return nullptr;
    return owner;
}

bool RepairZoneArea::Build(PathBase& path) {
    if (path.GetPointCount() < 3) return false;
    const cVector3 p0 = path.GetWorldPoint(0);
    const cVector3 p1 = path.GetWorldPoint(1);
    const cVector3 p2 = path.GetWorldPoint(2);
    radius = Length(p2 - p1);
    end0 = p0;
    end1 = p1;
    centre = (end0 + end1) * 0.5f;
    halfLength = Length(end1 - end0) * 0.5f;
    const float reach = radius + Length(centre - end0);
    reachSq = reach * reach;
    SEntity* pathOwner = path.GetOwner();
    pathOwnerId = pathOwner ? pathOwner->Id() : 0;
    return true;
}

void RepairZoneArea::Update() {
    SEntity* unit = Owner();
    if (!unit || !unit->IsType(kShipType)) return;
    const cMatrix4& world = unit->GetWorldMatrix();
    const cVector3 t = world.Axis(3);
    const cVector3 f = world.Axis(2);
    centre = t;
    end0 = t + f * halfLength;
    end1 = t - f * halfLength;
}

bool RepairZoneArea::Contains(const SEntity* asker, int32_t party, const cVector3& position) const {
    const SEntity* unit = Owner();
    if (!unit || unit == asker || !unit->CheckStateFlags() || unit->frozen) return false;
    if (GetPartyRelation(unit->party, party) != 0) return false;
    const float dx = position.x - centre.x;
    const float dz = position.z - centre.z;
    if (dx * dx + dz * dz > reachSq) return false;
    return PlaneDistanceToSegment(position, end0, end1) <= radius;
}

void RepairZoneHolder::Create(SEntity* unit, SEntity* pathEntity) {
    area.reset();
    PathBase* path = GetEntityPath(pathEntity);
    if (!path) return;
    auto made = std::make_unique<RepairZoneArea>(unit);
    if (made->Build(*path)) area = std::move(made);
}

void RepairZoneHolder::Init(SEntity* unit, const CPropTree& properties) {
    const cString name = PropRead::Text(properties, "RepairZoneArea");
    area.reset();
    if (name.Length() == 0) return;
    const WorldOperator* world = unit && unit->world ? unit->world : nullptr;
    if (!world && g_World) world = g_World->worldObjects.get();
    Create(unit, FindEntityInLists(world, name.CStr()));
}

void RepairZoneHolder::InitFromReference(SEntity* unit, bool valid, uint16_t pathOwnerId) {
    area.reset();
    if (valid) Create(unit, GetObjectById(pathOwnerId));
}

void RepairZoneHolder::Update() {
    if (area) area->Update();
}

RepairZoneArea* FindRepairZone(const SEntity* asker, int32_t party, const cVector3& position) {
    for (RepairZoneArea* area : Registry())
        if (area->Contains(asker, party, position)) return area;
    return nullptr;
}

void SetRepairZoneRef(bool& valid, uint16_t& id, const RepairZoneHolder& holder) {
    valid = holder.Area() != nullptr;
    id = valid ? holder.Area()->PathOwnerId() : 0;
}

int32_t RepairZoneCount() {
    return static_cast<int32_t>(Registry().size());
}
