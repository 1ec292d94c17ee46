#include "units/air/bot/PilotRocketAim.h"

#include "world/entity/Entity.h"

void PilotRocketAim::SetTarget(SEntity* entity, float x, float y, float z) {
    if (entity != Target()) {
        target.reset();
        if (entity) target = std::make_unique<cClearingEntityLink>(entity);
    }
    aimOffset = {x, y, z};
    airTarget = entity && entity->IsType(EntityType::kPlane);
}
