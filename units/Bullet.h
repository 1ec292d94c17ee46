#pragma once
// Minimal: the projectile kind (its type code), its class, launcher, velocity, water flag, the
// damage its hits carry and the end of its flight (units/weapons/ProjectileSegment.h); its flight
// step and save are not there yet.
//
// A projectile in flight: a bullet (41), a bomb (42), a torpedo (43) or a rocket (51).
#include "world/entity/GameEntity.h"

#include "core/math/Vector3.h"

#include <cstdint>

class MBulletClass;

namespace EntityType {
constexpr int32_t kTorpedo = 43;
constexpr int32_t kRocket = 51;
} // namespace EntityType

class MBullet : public SGameEntity {
public:
    explicit MBullet(int32_t typeCode = EntityType::kBullet, bool lowRange = true, int32_t wantedId = 0)
        : SGameEntity(lowRange, wantedId) {
        SetTypeCode(typeCode);
    }

    // The projectile of the entity, or null when it is none.
    static MBullet* FromEntity(SEntity* entity) { return dynamic_cast<MBullet*>(entity); }

    // A torpedo's run: above 0 once it runs in the water.
    float runValue = 0.0f;

    // The surface an impact of this projectile shows: 0 above the water, 1 under it, 2 deep.
    virtual int32_t ImpactSurface() const { return underWater ? 1 : 0; }

    // A hit's damage, drawn in the class's [DamageMin, DamageMax] (random stream 1) each time a hit
    // record takes this projectile as its source; 0 without a class.
    float GetHitDamage() override;
    // The weapon's scaling of that damage.
    float GetHitDamageFactor() override { return hitDamageMul; }

    MBulletClass* bulletClass = nullptr;
    // The game id of the entity that fired it (0 for none).
    int32_t launcherId = 0;
    cVector3 velocity;
    // Damage scaling set by the weapon that fired it.
    float hitDamageMul = 1.0f;
    bool underWater = false;
    // The flight ended: the projectile waits for its removal.
    bool ended = false;
    // The last impact: its kind (0 none) and point.
    int32_t impactKind = 0;
    cVector3 impactPoint;
};
