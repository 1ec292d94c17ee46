#include "units/buildings/CommandBuilding.h"

#include "world/ObjectIds.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>

SEntity* MLandingPointRecord::GetAssignedUnit() const {
    return assignedId ? GetObjectById(assignedId) : nullptr;
}

void MLandingPointRecord::Assign(SEntity* unit) {
    assignedId = unit ? unit->Id() : 0;
}

MCommandBuilding::MCommandBuilding() {
    SetTypeCode(kTypeCode);
}

void MCommandBuilding::JoinWorldList() {
    MVehicle::JoinWorldList();
    if (!world || inBuildingList) return;
    world->JoinTypeList(kTypeCode, this);
    inBuildingList = true;
}

void MCommandBuilding::LeaveWorldList() {
    MVehicle::LeaveWorldList();
    if (!world || !inBuildingList) return;
    world->LeaveTypeList(kTypeCode, this);
    inBuildingList = false;
}

MCommandBuilding* MCommandBuilding::FindInRange(const WorldOperator& world, const cVector3& point, int32_t party,
                                                int32_t kind, int32_t& error) {
    error = 3;
    MCommandBuilding* nearest = nullptr;
    float nearestSquared = 0.0f;
    for (SEntity* entity : world.TypeList(kTypeCode)) {
        auto* building = dynamic_cast<MCommandBuilding*>(entity);
        if (!building) continue;
        error = std::min(error, 2);
        if (building->party == party) continue;
        error = std::min(error, 1);
        const cVector3 d = building->GetWorldPosition() - point;
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        const float range = building->GetRange(kind);
        if (squared > range * range) continue;
        error = 0;
        if (!nearest || squared < nearestSquared) {
            nearest = building;
            nearestSquared = squared;
        }
    }
    return nearest;
}

MLandingPointRecord* MCommandBuilding::TakeFreeLandingPoint() {
    for (MLandingPointRecord& point : landingPoints)
        if (!point.GetAssignedUnit()) return &point;
    return nullptr;
}
