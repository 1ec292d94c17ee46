#include "units/OrderTarget.h"

#include "world/entity/Entity.h"

void OrderTarget::SetEntity(SEntity* target, int32_t argument) {
    hasEntity = target != nullptr;
    entity = target;
    entityId = target ? target->Id() : 0;
    hasPoint = false;
    point = cVector3{};
    SetArgument(argument);
}

void OrderTarget::SetEntityAt(SEntity* target, const cVector3& local, int32_t argument) {
    hasEntity = target != nullptr;
    entity = target;
    entityId = target ? target->Id() : 0;
    hasPoint = true;
    point = local;
    SetArgument(argument);
}

void OrderTarget::SetPoint(const cVector3& worldPoint) {
    hasEntity = false;
    entity = nullptr;
    entityId = 0;
    hasPoint = true;
    point = worldPoint;
    valueBits = 0;
}
