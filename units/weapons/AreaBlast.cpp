#include "units/weapons/AreaBlast.h"

#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <cmath>
#include <vector>

int32_t ProjectileHit(WorldOperator* world, const cVector3& point, float range, float damage, SEntity* source,
                      const SEntity* skip) {
    if (!world || !(range > 0.0f) || !(damage > 0.0f) || !std::isfinite(range) || !std::isfinite(damage)) return 0;
    // A struck entity may die and leave the list: the blast walks a copy.
    const std::list<SEntity*>& listed = world->TypeList(EntityType::kFragile);
    const std::vector<SEntity*> candidates(listed.begin(), listed.end());
    int32_t struck = 0;
    for (SEntity* entity : candidates) {
        if (!entity || entity == skip || !entity->CheckStateFlags() || entity->removalPending) continue;
        const cVector3 at = entity->GetWorldPosition();
        const cVector3 d = at - point;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (distance > range) continue;
        HitRecord hit;
        hit.hitEntity = entity;
        hit.sourceEntity = source;
        hit.hitPoint = at;
        hit.centre = point;
        hit.range = range;
        hit.areaDamage = damage;
        // No direct hit: only the blast part counts.
        hit.value = -1;
        hit.parts.push_back(HitPart{0, 0, 0, distance});
        entity->HandleHit(hit);
        ++struck;
    }
    return struck;
}
