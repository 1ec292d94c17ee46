#include "units/air/bot/BotCondition.h"

#include "core/math/Matrix4.h"
#include "world/entity/Entity.h"

#include <cmath>

bool BotTurnAwayCondition::Test() {
    SEntity* plane = Entity();
    if (!plane) return true;
    cVector3 local;
    TransformPoint(local, point, plane->GetInverseWorldMatrix());
    if (local.x == 0.0f && local.z == 0.0f) return false;
    return std::fabs(local.x) > local.z;
}

bool BotFarAwayCondition::Test() {
    SEntity* plane = Entity();
    if (!plane) return true;
    const cVector3 at = plane->GetWorldPosition();
    const float dx = point.x - at.x;
    const float dz = point.z - at.z;
    return dx * dx + dz * dz >= dist2;
}
