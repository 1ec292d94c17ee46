#include "units/weapons/AreaBlast.h"

#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "units/BulletClass.h"
#include "units/Fragile.h"
#include "units/FragileGridItem.h"
#include "units/traffic/TrafficManager.h"
#include "world/SpatialGrid.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/EntityModel.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

// The entity is the skipped one or hangs below it (a gun of the craft that blew up).
bool IsSkipped(const SEntity* entity, const SEntity* skip) {
    if (!skip) return false;
    for (const SEntity* e = entity; e; e = e->parent)
        if (e == skip) return true;
    return false;
}

bool CanBeStruck(SEntity* entity, const WorldOperator* world, const SEntity* skip) {
    return entity && entity->world == world && entity->IsType(EntityType::kFragile) && entity->CheckStateFlags() &&
           !entity->removalPending && !IsSkipped(entity, skip);
}

void Stamp(HitRecord& hit, const cVector3& point, float range, float damage, SEntity* source, bool fullDamage) {
    hit.sourceEntity = source;
    hit.centre = point;
    hit.range = range;
    hit.areaDamage = damage;
    hit.fullDamageInRange = fullDamage;
    // No direct hit: only the blast parts count.
    hit.value = -1;
}

} // namespace

void ImpactStamp::Apply(HitRecord& hit) const {
    hit.spread = spread;
    hit.launcher = launcher;
    hit.hitPoint = point;
    hit.impactKind = kind;
}

int32_t ProjectileHit(WorldOperator* world, const cVector3& point, float range, float damage, SEntity* source,
                      const SEntity* skip, bool fullDamage, const BlastPush& push, const ImpactStamp* stamp) {
    if (!world || !(range > 0.0f) || !(damage > 0.0f) || !std::isfinite(range) || !std::isfinite(damage) ||
        !IsFinite(point))
        return 0;
    std::vector<HitRecord> records;
    if (cSpatialGrid* grid = cSpatialGrid::Instance()) {
        SEntity* skipped = const_cast<SEntity*>(skip);
        grid->QuerySphere(point, range, FragileGridItem(skipped), records);
    }
    std::unordered_set<const SEntity*> found;
    std::vector<HitRecord> strikes;
    for (HitRecord& record : records) {
        SEntity* entity = record.hitEntity;
        if (!CanBeStruck(entity, world, skip) || record.parts.empty()) continue;
        // An entity with several entries (or several records) is struck once, with all its parts.
        if (!found.insert(entity).second) {
            for (HitRecord& strike : strikes)
                if (strike.hitEntity == entity)
                    strike.parts.insert(strike.parts.end(), record.parts.begin(), record.parts.end());
            continue;
        }
        Stamp(record, point, range, damage, source, fullDamage);
        record.hitPoint = point;
        strikes.push_back(std::move(record));
    }
    // The damageable entities the grid does not hold: measured at their origin.
    for (SEntity* entity : world->TypeList(EntityType::kFragile)) {
        if (!CanBeStruck(entity, world, skip) || found.count(entity) || FragileGridItem(entity)) continue;
        const cVector3 at = entity->GetWorldPosition();
        const float distance = (at - point).Length();
        if (!(distance <= range)) continue;
        HitRecord hit;
        hit.hitEntity = entity;
        hit.hitPoint = at;
        Stamp(hit, point, range, damage, source, fullDamage);
        hit.parts.push_back(HitPart{0, 0, 0, distance});
        strikes.push_back(std::move(hit));
    }
    // The soldier figures of the landings are no units: the blast kills those within its range.
    if (TrafficManager* traffic = GetTrafficManager()) traffic->HitSoldiersInSphere(point, range);
    const cVector3 up{0.0f, 1.0f, 0.0f};
    for (HitRecord& hit : strikes) {
        if (stamp) stamp->Apply(hit);
        SEntity::QueueHit(hit, push.direct && hit.hitEntity == push.direct ? push.directDirection : up);
    }
    return static_cast<int32_t>(strikes.size());
}

ClassBlast ClassBlast::Of(const MBulletClass* bulletClass) {
    ClassBlast blast;
    if (!bulletClass || !bulletClass->hasBlast) return blast;
    blast.present = true;
    blast.range = bulletClass->blastRange;
    blast.damageMin = bulletClass->blastDamageMin;
    blast.damageMax = bulletClass->blastDamageMax;
    return blast;
}

float ClassBlast::DrawDamage() const {
    if (!(damageMax > damageMin)) return damageMin;
    return RandomFloat(1, damageMin, damageMax);
}

int32_t ProjectileClassBlast(WorldOperator* world, const MBulletClass* bulletClass, const cVector3& point,
                             SEntity* source, const SEntity* skip, const BlastPush& push, const ImpactStamp* stamp) {
    const ClassBlast blast = ClassBlast::Of(bulletClass);
    if (!blast.Present()) return 0;
    return ProjectileHit(world, point, blast.range, blast.DrawDamage(), source, skip, false, push, stamp);
}
