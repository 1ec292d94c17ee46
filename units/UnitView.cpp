#include "units/UnitView.h"

#include "world/entity/Entity.h"

bool IsLiveUnit(const SEntity* entity) {
    return entity && entity->IsType(EntityType::kVehicle) && entity->CheckStateFlags();
}

SEntity* GetViewEntity(SEntity* entity) {
    return entity;
}
