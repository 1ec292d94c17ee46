#include "ai/ship/GunThreat.h"

#include "ai/ship/EngagementRecord.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "world/entity/Entity.h"

#include <cmath>

bool GunThreat::InRange(const cVector3& point, float reach, float margin) const {
    SEntity* enemy = Enemy();
    if (!enemy || !enemy->CheckStateFlags()) return false;
    const cVector3 at = enemy->GetWorldPosition();
    const float dx = point.x - at.x;
    const float dz = point.z - at.z;
    const float r = reach + margin;
    return dx * dx + dz * dz <= r * r;
}

void GunThreat::Update(float dt, const cVector3& point, EngagementRecord& record, const Evaluation& evaluate) {
    SEntity* enemy = Enemy();
    if (!enemy) return;
    timer -= dt;
    if (timer > 0.0f) return;
    const cVector3 at = enemy->GetWorldPosition();
    const float dx = point.x - at.x;
    const float dy = point.y - at.y;
    const float dz = point.z - at.z;
    const float full = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float flat = std::sqrt(dx * dx + dz * dz);
    length = full;
    direction = full > 0.0f ? cVector2{dx / full, dz / full} : cVector2{0.0f, 0.0f};
    elevation = std::atan2(dy, flat > 0.0f ? flat : 1.0f);
    record[EngagementRecord::kDistance] = full;
    record[EngagementRecord::kElevation] = elevation;
    factor = FloatMax(1.0f, evaluate ? evaluate(enemy, record) : 1.0f);
    timer = RandomFloat(1, 2.0f, 3.0f);
}
