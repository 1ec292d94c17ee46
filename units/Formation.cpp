#include "units/Formation.h"

#include "units/ShipGlobals.h"
#include "units/Vehicle.h"
#include "world/entity/EntityScriptIds.h"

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
    formation->AddUnit(leader);
    return formation;
}

int32_t MFormation::SlotOf(const MVehicle* unit) const {
    for (int32_t i = 0; i < count; ++i)
        if (slots[static_cast<size_t>(i)].unitId == unit->Id()) return i;
    return -1;
}

void MFormation::AddUnit(MVehicle* unit) {
    if (!unit || SlotOf(unit) >= 0 || count >= kMaxSlots) return;
    unit->formation = this;
    const float d = GetShipGlobals()->formationShipDist;
    sSlot& slot = slots[static_cast<size_t>(count)];
    slot = sSlot{};
    slot.unitId = unit->Id();
    for (int32_t table = 1; table <= 3; ++table) {
        ShapeEntry(table, count, slot.x[table], slot.z[table]);
        slot.x[table] *= d;
        slot.z[table] *= d;
    }
    ++count;
}

void MFormation::RemoveUnit(MVehicle* unit) {
    if (!unit) return;
    const int32_t index = SlotOf(unit);
    if (index < 0) return;
    unit->formation = nullptr;
    for (int32_t i = index; i + 1 < count; ++i)
        slots[static_cast<size_t>(i)] = slots[static_cast<size_t>(i) + 1];
    --count;
    if (count == 0) {
        delete this;
        return;
    }
    if (leaderId == unit->Id()) leaderId = slots[0].unitId;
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
    const cMatrix4& pose = leader->GetWorldMatrix();
    for (int32_t i = 0; i < count; ++i) {
        MVehicle* member = Unit(i);
        if (!member || member == leader) continue;
        const sSlot& slot = slots[static_cast<size_t>(i)];
        cVector3 station;
        cVector3(slot.x[shape], 0.0f, slot.z[shape]).Transform(pose, station);
        if ((member->GetWorldPosition() - station).LengthSquared() > radius * radius) return false;
    }
    return true;
}
