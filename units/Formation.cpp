#include "units/Formation.h"

#include "net/messages/FormationAirbaseMsgs.h"

#include "core/link/LinkRegistry.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/air/PlaneSquadron.h"
#include "units/ReconData.h"
#include "units/ReconLevels.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipClass.h"
#include "world/entity/EntityScriptIds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Station numbers 1..24 of the three shape tables, as (x, z); station 0 is the origin. Shape 1
// spreads the stations sideways, shape 2 fore and aft, shape 3 groups them round the leader and
// trails the rest astern.
constexpr float kShapes[3][24][2] = {
    {{1, 0}, {-1, 0}, {2, 0}, {-2, 0}, {3, 0}, {-3, 0}, {4, 0},  {-4, 0},  {5, 0},  {-5, 0},  {6, 0},  {-6, 0},
     {7, 0}, {-7, 0}, {8, 0}, {-8, 0}, {9, 0}, {-9, 0}, {10, 0}, {-10, 0}, {11, 0}, {-11, 0}, {12, 0}, {-12, 0}},
    {{0, 1}, {0, -1}, {0, 2}, {0, -2}, {0, 3}, {0, -3}, {0, 4},  {0, -4},  {0, 5},  {0, -5},  {0, 6},  {0, -6},
     {0, 7}, {0, -7}, {0, 8}, {0, -8}, {0, 9}, {0, -9}, {0, 10}, {0, -10}, {0, 11}, {0, -11}, {0, 12}, {0, -12}},
    {{0, -1},    {-1, -0.5f}, {1, -0.5f}, {0, 1},      {0, -2},  {-1, 0.5f}, {1, 0.5f}, {-1, -1.5f},
     {1, -1.5f}, {-2, -0.5f}, {2, -0.5f}, {-1, -0.5f}, {0, -3},  {0, -4},    {0, -5},   {0, -6},
     {0, -7},    {0, -8},     {0, -9},    {0, -10},    {0, -11}, {0, -12},   {0, -13},  {0, -14}},
};

} // namespace

void MFormation::ShapeEntry(int32_t shapeTable, int32_t station, float& x, float& z) {
    x = z = 0.0f;
    if (shapeTable < 1 || shapeTable > 3 || station < 1 || station > kMaxSlots) return;
    x = kShapes[shapeTable - 1][station - 1][0];
    z = kShapes[shapeTable - 1][station - 1][1];
}

MFormation* MFormation::Create(MVehicle* leader) {
    if (!leader || leader->formation) return nullptr;
    auto* formation = new MFormation();
    formation->leaderId = leader->Id();
    formation->type = leader->IsType(EntityType::kPlaneSquadron) ? kSquadronFormation : kShipFormation;
    formation->AddUnit(leader);
    return formation;
}

int32_t MFormation::SlotOf(const MVehicle* unit) const {
    for (int32_t i = 0; i < count; ++i)
        if (slots[static_cast<size_t>(i)].unitId == unit->Id()) return i;
    return -1;
}

bool MFormation::AddUnit(MVehicle* unit) {
    if (!unit) return false;
    if (SlotOf(unit) >= 0) {
        unit->formation = this;
        if (!GetLinkRegistry()->IsLinked(unit, this)) GetLinkRegistry()->Acquire(unit, this);
        return true;
    }
    // The slots hold 24 members: a 25th would write past them.
    if (count >= kMaxSlots) return false;
    unit->formation = this;
    sSlot& slot = slots[static_cast<size_t>(count)];
    slot = sSlot{};
    slot.unitId = unit->Id();
    ComputeSlotOffsets(count);
    ++count;
    GetLinkRegistry()->Acquire(unit, this);
    UpdateMaxSpeed();
    return true;
}

void MFormation::ComputeSlotOffsets(int32_t i) {
    sSlot& slot = slots[static_cast<size_t>(i)];
    auto* unit = dynamic_cast<MVehicle*>(EntityFromGameId(slot.unitId));
    MVehicle* leader = Leader();
    slot.relativePosition = cVector3{};
    if (unit && leader && unit != leader) {
        cVector3 local;
        TransformPoint(local, unit->GetWorldPosition(), leader->GetInverseWorldMatrix());
        const float length = std::sqrt(local.LengthSquared());
        const float maxDist = GetShipGlobals()->formation.followerMaxDist;
        if (length > maxDist) local = local * (maxDist / length);
        slot.relativePosition = local;
    }
    // A leader ship converts the station into coordinates along its track; any other leader's
    // course is a straight line along its heading.
    slot.x[0] = slot.relativePosition.x;
    slot.z[0] = slot.relativePosition.z;
    if (const MShip* ship = leader && unit != leader ? MShip::FromEntity(leader) : nullptr) {
        cVector3 world;
        slot.relativePosition.Transform(leader->GetWorldMatrix(), world);
        GetShipFormationCoords(*ship, world, slot.x[0], slot.z[0]);
    }
    const float d = GetShipGlobals()->formationShipDist;
    for (int32_t table = 1; table <= 3; ++table) {
        ShapeEntry(table, i, slot.x[table], slot.z[table]);
        slot.x[table] *= d;
        slot.z[table] *= d;
    }
}

MVehicle* MFormation::ChooseLeader(const MVehicle* excluded) {
    MVehicle* leader = Leader();
    if (excluded && leader && leader != excluded) return leader;
    if (type == kSquadronFormation) return nullptr;
    shape = 0;
    MVehicle* best = nullptr;
    float bestZ = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        MVehicle* unit = Unit(i);
        if (!unit || unit->deadMeat || unit == excluded) continue;
        if (unit == leader) return best ? best : leader;
        const float z = slots[static_cast<size_t>(i)].z[0];
        if (!best || z < bestZ) {
            best = unit;
            bestZ = z;
        }
    }
    return best;
}

void MFormation::SetLeader(MVehicle* newLeader, MVehicle* oldLeader) {
    if (newLeader == oldLeader) return;
    MShip* next = newLeader ? MShip::FromEntity(newLeader) : nullptr;
    MShip* previous = oldLeader ? MShip::FromEntity(oldLeader) : nullptr;
    if (next && previous) MShip::TakeOverLead(*next, *previous);
    leaderId = newLeader ? newLeader->Id() : 0;
}

void MFormation::RemoveUnit(MVehicle* unit) {
    if (!unit) return;
    const int32_t index = SlotOf(unit);
    if (index < 0) return;
    if (leaderId == unit->Id() && count > 1) {
        MVehicle* candidate = ChooseLeader(unit);
        for (int32_t i = 0; !candidate && i < count; ++i)
            if (Unit(i) != unit) candidate = Unit(i);
        // A leader removed without a successor leaves none rather than a member that is gone.
        if (candidate)
            SetLeader(candidate, unit);
        else
            leaderId = 0;
    }
    unit->formation = nullptr;
    GetLinkRegistry()->ReleaseIfLinked(unit, this);
    for (int32_t i = index; i + 1 < count; ++i)
        slots[static_cast<size_t>(i)] = slots[static_cast<size_t>(i) + 1];
    --count;
    if (count == 0) {
        delete this;
        return;
    }
    UpdateMaxSpeed();
}

void MFormation::OptimiseSlots() {
    MVehicle* leader = Leader();
    if (type == kSquadronFormation || !leader || !leader->IsType(EntityType::kShip)) return;
    // The player steers the unit it controls: its station must not change under it.
    for (int32_t i = 0; i < count; ++i)
        if (MVehicle* member = Unit(i); member && member->controlledUnit) return;
    const MShip* ship = MShip::FromEntity(leader);
    if (!ship) return;
    const auto coords = [ship](MVehicle* unit) {
        cVector3 p;
        GetShipFormationCoords(*ship, unit->GetWorldPosition(), p.x, p.z);
        return p;
    };
    const auto planar = [](const cVector3& p, float x, float z) { return std::hypot(p.x - x, p.z - z); };
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t j = i + 1; j < count; ++j) {
            MVehicle* a = Unit(i);
            MVehicle* b = Unit(j);
            if (!a || !b || !a->VehicleClass() || a->VehicleClass() != b->VehicleClass()) continue;
            sSlot& si = slots[static_cast<size_t>(i)];
            sSlot& sj = slots[static_cast<size_t>(j)];
            const cVector3 pa = coords(a);
            const cVector3 pb = coords(b);
            const float keep = planar(pa, si.x[shape], si.z[shape]) + planar(pb, sj.x[shape], sj.z[shape]);
            const float swap = planar(pa, sj.x[shape], sj.z[shape]) + planar(pb, si.x[shape], si.z[shape]);
            if (keep <= swap) continue;
            std::swap(si.unitId, sj.unitId);
            std::swap(si.dist, sj.dist);
        }
    }
}

void MFormation::GetSlotPose(const MVehicle* unit, FormationSlotPose& out, float lateralScale,
                             float longitudinalScale) const {
    out = FormationSlotPose{};
    MVehicle* leader = Leader();
    const int32_t index = unit ? SlotOf(unit) : -1;
    if (!unit) return;
    if (index < 0 || unit == leader || !leader) {
        auto* self = const_cast<MVehicle*>(unit);
        const cVector3 position = self->GetWorldPosition();
        float a = 1.5707964f - self->GetWorldHeading();
        a = std::fmod(a, 6.2831855f);
        if (a < 0.0f) a += 6.2831855f;
        out.x = position.x;
        out.z = position.z;
        out.dirX = std::cos(a);
        out.dirZ = std::sin(a);
        return;
    }
    const sSlot& slot = slots[static_cast<size_t>(index)];
    out.lateral = slot.x[shape] * lateralScale;
    out.longitudinal = slot.z[shape] * longitudinalScale;
    cVector3 origin;
    cVector3 dir;
    CoursePoint(*leader, out.longitudinal, origin, dir);
    out.dirX = dir.x;
    out.dirZ = dir.z;
    out.x = origin.x - dir.z * out.lateral;
    out.z = origin.z + dir.x * out.lateral;
}

void MFormation::CoursePoint(MVehicle& leader, float longitudinal, cVector3& point, cVector3& dir) {
    if (const MShip* ship = MShip::FromEntity(&leader)) {
        float turnRate = 0.0f;
        GetShipCoursePoint(*ship, longitudinal, point, dir, turnRate);
        const float length = std::hypot(dir.x, dir.z);
        dir = length > 0.0f ? cVector3{dir.x / length, 0.0f, dir.z / length} : cVector3{0.0f, 0.0f, 1.0f};
        return;
    }
    // Any other leader's course runs straight along its heading.
    const cMatrix4& pose = leader.GetWorldMatrix();
    dir = pose.Axis(2);
    const float length = std::hypot(dir.x, dir.z);
    dir = length > 0.0f ? cVector3{dir.x / length, 0.0f, dir.z / length} : cVector3{0.0f, 0.0f, 1.0f};
    const cVector3 origin = pose.Translation();
    point = {origin.x + dir.x * longitudinal, origin.y, origin.z + dir.z * longitudinal};
}

void MFormation::SetSlotDist(const MVehicle* unit, float value) {
    for (int32_t i = 0; unit && i < count; ++i)
        if (slots[static_cast<size_t>(i)].unitId == unit->Id()) slots[static_cast<size_t>(i)].dist = value;
}

float MFormation::GetMinSlotDist() {
    float best = 9999999.0f;
    for (int32_t i = 0; i < kMaxSlots; ++i) {
        sSlot& slot = slots[static_cast<size_t>(i)];
        if (i >= count || !Unit(i)) {
            slot.dist = 999.0f;
            continue;
        }
        best = std::min(best, slot.dist);
    }
    return best;
}

void MFormation::Save(cPropertySink& sink) const {
    sink.WriteField("leader", cTypedValue::Entity(Leader()));
    sink.WriteField("type", cTypedValue::Int(type));
    sink.WriteField("shape", cTypedValue::Int(shape));
    sink.WriteField("maxSpeed", cTypedValue::Float(maxSpeed));
    sink.BeginTable("unitList");
    for (int32_t i = 0; i < count; ++i) {
        const sSlot& slot = slots[static_cast<size_t>(i)];
        sink.BeginTable(cPropertyKey::Index(i));
        sink.WriteField("unitID", cTypedValue::Entity(Unit(i)));
        sink.WriteField("relativePosition", cTypedValue::Pointer(kTypeVector3, &slot.relativePosition));
        sink.BeginTable("dist");
        for (int32_t k = 0; k < kLayouts; ++k) {
            sink.BeginTable(cPropertyKey::Index(k));
            sink.WriteField("x", cTypedValue::Float(slot.x[k]));
            sink.WriteField("z", cTypedValue::Float(slot.z[k]));
            sink.EndTable();
        }
        sink.EndTable();
        sink.EndTable();
    }
    sink.EndTable();
}

void MFormation::Load(cPropertyVisitor& visitor) {
    void* leader = nullptr;
    visitor.Read("leader", cTypedRef::Entity(&leader));
    visitor.Read("type", cTypedRef::Int(&type));
    if (type != kSquadronFormation) type = kShipFormation;
    visitor.Read("shape", cTypedRef::Int(&shape));
    if (shape < 0 || shape >= kLayouts) shape = 0;
    visitor.Read("maxSpeed", cTypedRef::Float(&maxSpeed));
    count = 0;
    if (visitor.HasField("unitList")) {
        visitor.EnterTable("unitList");
        for (int32_t i = 0; count < kMaxSlots && visitor.HasField(cPropertyKey::Index(i)); ++i) {
            visitor.EnterTable(cPropertyKey::Index(i));
            void* entity = nullptr;
            visitor.Read("unitID", cTypedRef::Entity(&entity));
            auto* unit = dynamic_cast<MVehicle*>(static_cast<SEntity*>(entity));
            if (unit && SlotOf(unit) < 0) {
                sSlot& slot = slots[static_cast<size_t>(count++)];
                slot = sSlot{};
                slot.unitId = unit->Id();
                visitor.Read("relativePosition", cTypedRef::Vector3(&slot.relativePosition));
                if (visitor.HasField("dist")) {
                    visitor.EnterTable("dist");
                    for (int32_t k = 0; k < kLayouts; ++k) {
                        if (!visitor.HasField(cPropertyKey::Index(k))) continue;
                        visitor.EnterTable(cPropertyKey::Index(k));
                        visitor.Read("x", cTypedRef::Float(&slot.x[k]));
                        visitor.Read("z", cTypedRef::Float(&slot.z[k]));
                        visitor.LeaveTable();
                    }
                    visitor.LeaveTable();
                }
                unit->formation = this;
                GetLinkRegistry()->Acquire(unit, this);
            }
            visitor.LeaveTable();
        }
        visitor.LeaveTable();
    }
    auto* saved = dynamic_cast<MVehicle*>(static_cast<SEntity*>(leader));
    leaderId = saved && SlotOf(saved) >= 0 ? saved->Id() : (count > 0 ? slots[0].unitId : 0);
}

MFormation* MFormation::CreateFromSave(cPropertyVisitor& visitor) {
    auto* formation = new MFormation();
    formation->Load(visitor);
    if (formation->count == 0) {
        delete formation;
        return nullptr;
    }
    return formation;
}

void MFormation::LayoutSlots(int32_t shapeTable) {
    if (shapeTable < 1 || shapeTable > 3) return;
    const float d = GetShipGlobals()->formationShipDist;
    int32_t station = 1;
    for (int32_t i = 0; i < count; ++i) {
        sSlot& slot = slots[static_cast<size_t>(i)];
        if (slot.unitId == leaderId) {
            slot.x[0] = slot.z[0] = 0.0f;
            continue;
        }
        float x = 0.0f, z = 0.0f;
        ShapeEntry(shapeTable, station++, x, z);
        slot.x[0] = d * x;
        slot.z[0] = 1.5f * d * z;
    }
}

float MFormation::Extent(float sign) const {
    float reach = 1.0f;
    for (int32_t i = 0; i < count; ++i)
        reach = std::max(reach, std::clamp(sign * slots[static_cast<size_t>(i)].x[shape], 0.0f, 1200.0f));
    return std::clamp(reach, 5.0f, 400.0f);
}

namespace {

// A member's own top speed, or a negative value when its class gives none.
float MemberMaxSpeed(MVehicle* unit) {
    if (const auto* ship = dynamic_cast<const MShipClass*>(unit->VehicleClass())) return ship->maxSpeed;
    if (auto* squadron = MPlaneSquadron::FromEntity(unit)) {
        if (const auto* plane = dynamic_cast<const MPlaneClass*>(squadron->VehicleClass())) return plane->maxSpd;
        for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place) {
            auto* member = dynamic_cast<MVehicle*>(squadron->Plane(place));
            if (const auto* plane = member ? dynamic_cast<const MPlaneClass*>(member->VehicleClass()) : nullptr)
                return plane->maxSpd;
        }
    }
    return -1.0f;
}

} // namespace

void MFormation::UpdateMaxSpeed() {
    maxSpeed = 9999999.0f;
    for (int32_t i = 0; i < kMaxSlots; ++i) {
        MVehicle* unit = Unit(i);
        if (!unit) {
            slots[static_cast<size_t>(i)].dist = 999.0f;
            continue;
        }
        const float speed = MemberMaxSpeed(unit);
        if (speed >= 0.0f) maxSpeed = std::min(maxSpeed, speed);
    }
}

float MFormation::GetMaxClearance() const {
    float clearance = 100.0f;
    MVehicle* leader = Leader();
    for (int32_t i = 0; i < count; ++i) {
        MVehicle* unit = Unit(i);
        if (!unit || unit == leader) continue;
        if (const auto* ship = dynamic_cast<const MShipClass*>(unit->VehicleClass()))
            clearance = std::max(clearance, ship->GetTurnRadius());
    }
    return clearance;
}

int32_t MFormation::GetMaxMemberValue() const {
    int32_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
        MVehicle* unit = Unit(i);
        if (!unit || !unit->IsType(EntityType::kShip)) continue;
        // A ship without its network part has no recon data and adds nothing.
        if (const MReconData* data = GetReconData(unit)) value = std::max(value, data->GetReconKind());
    }
    return value;
}

float MFormation::GetRightExtent() const {
    return Extent(1.0f);
}

float MFormation::GetLeftExtent() const {
    return Extent(-1.0f);
}

void MFormation::OnSubjectDeleted(cLinkHandle* subject) {
    auto* unit = dynamic_cast<MVehicle*>(subject);
    if (unit && SlotOf(unit) >= 0) RemoveUnit(unit);
}

MVehicle* MFormation::Leader() const {
    return dynamic_cast<MVehicle*>(EntityFromGameId(leaderId));
}

MVehicle* MFormation::Unit(int32_t i) const {
    if (i < 0 || i >= count) return nullptr;
    return dynamic_cast<MVehicle*>(EntityFromGameId(slots[static_cast<size_t>(i)].unitId));
}

bool IsFormationLeader(SEntity* unit) {
    const auto* vehicle = dynamic_cast<MVehicle*>(unit);
    return vehicle && vehicle->formation && vehicle->formation->Leader() == vehicle;
}

bool IsFormationFollower(SEntity* unit) {
    const auto* vehicle = dynamic_cast<MVehicle*>(unit);
    return vehicle && vehicle->formation && vehicle->formation->Leader() != vehicle;
}

MVehicle* GetFormationLeader(SEntity* unit) {
    const auto* vehicle = dynamic_cast<MVehicle*>(unit);
    return vehicle && vehicle->formation ? vehicle->formation->Leader() : nullptr;
}

bool MFormation::IsInPosition(float radius) const {
    MVehicle* leader = Leader();
    if (!leader || !leader->IsType(EntityType::kShip)) return false;
    for (int32_t i = 0; i < count; ++i) {
        MVehicle* member = Unit(i);
        if (!member || member == leader) continue;
        // The point of the leader's course at z, moved by x along (dir.z, -dir.x): the side the
        // mission scripts that ask expect.
        const sSlot& slot = slots[static_cast<size_t>(i)];
        cVector3 point;
        cVector3 dir;
        CoursePoint(*leader, slot.z[shape], point, dir);
        const cVector3 at = member->GetWorldPosition();
        const float dx = at.x - (point.x + dir.z * slot.x[shape]);
        const float dz = at.z - (point.z - dir.x * slot.x[shape]);
        if (dx * dx + dz * dz > radius * radius) return false;
    }
    return true;
}

void MFormation::SetSlotValues(int32_t slotCount, const float* x, const float* z) {
    const int32_t n = std::min(slotCount, count);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < 4; ++k) {
            slots[static_cast<size_t>(i)].x[k] = x[i * 4 + k];
            slots[static_cast<size_t>(i)].z[k] = z[i * 4 + k];
        }
}

void FillFormationSetMsg(const MFormation& formation, MFormationSetMsg& message) {
    message.kind = static_cast<uint32_t>(std::clamp(formation.shape, 0, MFormation::kLayouts - 1));
    message.first.clear();
    message.second.clear();
    for (int32_t i = 0; i < formation.Count(); ++i)
        for (int32_t layout = 0; layout < MFormation::kLayouts; ++layout) {
            message.first.push_back(formation.Slot(i).x[layout]);
            message.second.push_back(formation.Slot(i).z[layout]);
        }
}
