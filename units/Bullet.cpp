#include "units/Bullet.h"

#include "core/random/RandomThreads.h"
#include "units/BulletClass.h"

float MBullet::GetHitDamage() {
    if (!bulletClass) return 0.0f;
    return RandomFloat(1, bulletClass->damageMin, bulletClass->damageMax);
}
