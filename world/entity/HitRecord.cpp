#include "world/entity/HitRecord.h"

#include "world/PowerupManager.h"
#include "world/entity/Entity.h"
#include "world/entity/ShotInfo.h"

#include <algorithm>

namespace {

// The power-up kind that raises the damage of a shooter's hits.
constexpr int32_t kDamagePowerup = 1;

} // namespace

void HitRecord::SetSource(SEntity* entity) {
    sourceEntity = entity;
    if (entity) damage = entity->GetHitDamage();
}

SEntity* HitRecord::GetShooter() const {
    if (!sourceEntity) return nullptr;
    const cShotInfo* shot = sourceEntity->GetShotInfo();
    return shot ? shot->firingUnit : nullptr;
}

float HitRecord::Factor() const {
    return sourceEntity ? sourceEntity->GetHitDamageFactor() : 1.0f;
}

float HitRecord::Boost() const {
    SEntity* shooter = GetShooter();
    if (!shooter) return 1.0f;
    return MPowerupManager::GetMultiplierChecked(kDamagePowerup, shooter);
}

float HitRecord::GetDamageMargin(float armour) const {
    return (damage * Boost() - armour) * Factor();
}

float HitRecord::GetPartDamage(float armour, int32_t partIndex) const {
    if (partIndex < 0 || partIndex >= static_cast<int32_t>(parts.size())) return 0.0f;
    // A range of 0 or less has no inside: its parts get no share of the area damage (rather than
    // the infinity or NaN of the division).
    float c = range > 0.0f ? 1.0f - parts[static_cast<size_t>(partIndex)].distance / range : 0.0f;
    if (fullDamageInRange && c > 0.0f) c = 1.0f;
    const float y = c * areaDamage * Boost() - armour;
    return Factor() * std::max(y, 0.0f);
}

float HitRecord::GetBestPart(int32_t& index, float armour) const {
    index = -1;
    float best = 0.0f;
    for (int32_t i = 0; i < static_cast<int32_t>(parts.size()); ++i) {
        const float d = GetPartDamage(armour, i);
        if (d > best) {
            index = i;
            best = d;
        }
    }
    return best;
}

float HitRecord::GetMaxPartDamage(float armour) const {
    int32_t index = -1;
    return GetBestPart(index, armour);
}
