#pragma once
// The depth-charge launcher's mount (type code 39): a single turning gun that answers a fire
// request with a whole salvo. A request switches continuous fire on; the gun then throws one
// charge from each barrel in turn, and after the last barrel's charge continuous fire goes off
// again. A salvo once begun is not cut short by switching continuous fire off from outside. The
// barrels throw on a cone around the aim, each at its own angle, so the charges land in a ring.
#include "units/devices/TurningGun.h"

class MDepthChargeLauncherEntity : public MSTGunEntity {
public:
    static constexpr int32_t kTypeCode = 39;

    explicit MDepthChargeLauncherEntity(int32_t typeCode = kTypeCode, bool lowRange = true, int32_t wantedId = 0)
        : MSTGunEntity(typeCode, lowRange, wantedId) {}

    // The single turning gun's step, then the salvo's end: after the last barrel's charge
    // continuous fire goes off; once past the first barrel the salvo is running.
    void StepInWorld(float dt) override;
    // One request starts a whole salvo, at once.
    void RequestFire() override { SetContinuousFire(true); }
    // Switching off while a salvo runs is ignored; otherwise the single turning gun's switch, and
    // a salvo starts without the continuous-fire start delay.
    void SetContinuousFire(bool on) override;
    // A thrown charge leaves the launcher at once along its throw: a bomb-type projectile that
    // is not yet flying is released (spread (1, 1, 1) keeps its direction and speed).
    void OnProjectileCreated(SEntity* projectile) override;
    // Barrel b of n: the aim plus MultiBulletConeAngle along the cone at the angle b x 2 pi / n.
    cVector3 BarrelDirection(const cVector3& aim, int32_t barrel) const override;

    bool salvoRunning = false;
};
