#pragma once
// Minimal: only the projectile kind (its type code) and a torpedo's run value; flight, hits,
// damage and the projectile's messages are not there yet.
//
// A projectile in flight: a bullet (41), a bomb (42), a torpedo (43) or a rocket (51).
#include "world/entity/GameEntity.h"

#include <cstdint>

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
};
