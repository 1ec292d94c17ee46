#include "units/devices/DepthChargeLauncherEntity.h"

#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "units/Bullet.h"
#include "units/devices/DeviceClass.h"

#include <cmath>

void MDepthChargeLauncherEntity::StepInWorld(float dt) {
    MSTGunEntity::StepInWorld(dt);
    if (!continuousFire) return;
    if (lastFiredBarrel + 1 == BarrelCount()) {
        // The salvo's own end: the guard in SetContinuousFire must not swallow it.
        salvoRunning = false;
        SetContinuousFire(false);
    } else if (lastFiredBarrel != 0) {
        salvoRunning = true;
    }
}

void MDepthChargeLauncherEntity::SetContinuousFire(bool on) {
    if (!on && salvoRunning) return;
    MSTGunEntity::SetContinuousFire(on);
    // A salvo ends by the barrel count alone: a start delay would let a one-barrel projector's
    // salvo end before its charge went. The depth-charge gunner keeps its own fire delay.
    if (on) contFireStartDelay = 0.0f;
}

cVector3 MDepthChargeLauncherEntity::BarrelDirection(const cVector3& aim, int32_t barrel) const {
    const MDeviceClass* deviceClass = DeviceClass();
    const int32_t count = BarrelCount();
    if (!deviceClass || count < 1) return aim;
    cMatrix4 look;
    MatrixLookAt(look, cVector3(), aim, cVector3{0.0f, 1.0f, 0.0f});
    // The view matrix's columns are the two axes across the aim.
    const cVector3 right{look.m[0][0], look.m[1][0], look.m[2][0]};
    const cVector3 up{look.m[0][1], look.m[1][1], look.m[2][1]};
    const float angle = static_cast<float>(barrel) * kTwoPi / static_cast<float>(count);
    // Not normalised: the cone widens the throw as well as turning it.
    return aim + (up * std::sin(angle) + right * std::cos(angle)) * deviceClass->multiBulletConeAngle;
}

void MDepthChargeLauncherEntity::OnProjectileCreated(SEntity* projectile) {
    MSTGunEntity::OnProjectileCreated(projectile);
    MBullet* thrown = MBullet::FromEntity(projectile);
    if (thrown && thrown->IsBombType() && !thrown->IsFlying()) thrown->part.Release(cVector3{1.0f, 1.0f, 1.0f}, {});
}
