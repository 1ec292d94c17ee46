#include "net/messages/CreateMsg.h"

#include "core/math/Matrix4.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/entity/Entity.h"

MCreateMsg::MCreateMsg(uint8_t type) : MNetEntMsg(type) {
    channel = 1;
}

MCreateMsg::MCreateMsg(uint8_t type, int32_t classId, SEntity* unit, bool carryName) : MCreateMsg(type) {
    FillFrom(classId, unit, carryName);
}

void MCreateMsg::FillFrom(int32_t classId, SEntity* unit, bool carryName) {
    this->classId = static_cast<uint32_t>(classId);
    if (!unit) return;
    unitId = unit->Id();
    const cMatrix4& world = unit->GetWorldMatrix();
    position = world.Translation();
    MatrixToAngles(world, rotation);
    const cVector3 firstRow = world.Axis(0);
    const float length = std::sqrt(firstRow.x * firstRow.x + firstRow.y * firstRow.y + firstRow.z * firstRow.z);
    scale = length < 1e-10f ? 0.0f : length;
    active = unit->active;
    hasControllers = !unit->IsType(42);
    isType5 = unit->IsType(5);
    if (carryName) {
        hasName = true;
        name = cString(unit->GetName());
    }
    if (unit->parent) parentId = unit->parent->Id();
}

std::unique_ptr<SEntity> MCreateMsg::CreateStandardEntity() {
    MVehicleClass* vehicleClass = GetVehicleClass(static_cast<int32_t>(classId), true);
    if (!vehicleClass) return nullptr;
    std::unique_ptr<SEntity> entity = vehicleClass->CreateInstance(unitId);
    if (entity && hasName) entity->SetName(name.CStr());
    return entity;
}

MULTIMSG_DEFINE_IO(MCreateMsg)
