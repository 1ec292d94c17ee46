#include "world/OrderTarget.h"

#include "world/ObjectIds.h"
#include "world/entity/Entity.h"

namespace {

// The entity types of path entities ("GamePath", "EntityPath", "NetPath", "CameraPath").
constexpr int32_t kFirstPathType = 71;
constexpr int32_t kLastPathType = 74;

} // namespace

void OrderTarget::SetEntity(SEntity* target, int32_t argument) {
    hasEntity = target != nullptr;
    entity = target;
    entityId = target ? target->Id() : 0;
    hasPoint = false;
    point = cVector3{};
    SetArgument(argument);
}

SEntity* OrderTarget::AsGun(SEntity* entity) {
    // The type code of the gun devices (units/ names it; the world only tests it).
    constexpr int32_t kGunType = 32;
    return entity && entity->IsType(kGunType) ? entity : nullptr;
}

void OrderTarget::SetEntityOffset(SEntity* target, const cVector3& offset, int32_t argument) {
    hasEntity = target != nullptr;
    entity = target;
    entityId = target ? target->Id() : 0;
    hasPoint = true;
    point = offset;
    SetArgument(argument);
}

SEntity* OrderTarget::GetEntity() {
    if (!hasEntity) return nullptr;
    // Entities without a game id (id 0) can only be named by the pointer they were given with.
    if (entityId == 0) return entity;
    // Looked up, not stored: the units of one group read one order's target from several workers.
    return GetObjectById(entityId);
}

cVector3 OrderTarget::GetPosition() {
    SEntity* target = GetEntity();
    if (target) {
        if (!hasPoint) return target->GetWorldPosition();
        cVector3 world;
        TransformPoint(world, point, target->GetWorldMatrix());
        return world;
    }
    if (!hasEntity && hasPoint) return point;
    return cVector3{};
}

bool OrderTarget::IsSamePlace(OrderTarget& other) {
    if (GetEntity() != other.GetEntity()) return false;
    const cVector3 d = GetPoint() - other.GetPoint();
    return d.x * d.x + d.y * d.y + d.z * d.z <= 1.0f;
}

bool OrderTarget::IsPlace() {
    if (!hasEntity) return hasPoint;
    SEntity* target = GetEntity();
    if (!target) return false;
    for (int32_t code = kFirstPathType; code <= kLastPathType; ++code)
        if (target->IsType(code)) return false;
    return true;
}
