#pragma once
// The class of a paratrooper (the "Bullets" entries of type "Paratrooper"): a bomb-type projectile
// that a plane's mount drops and that falls under a drag, opens its chute, steers to its landing
// point and, near another party's command building, stands as a soldier figure that counts for
// the building's capture.
#include "core/String.h"
#include "units/weapons/BombEntity.h"

class MSoldierClass;

class MParatrooper : public MBomb {
public:
    MParatrooper(int32_t tableIndex, const cString& name) : MBomb(tableIndex, name, ProjectileType::kParatrooper) {}

    const char* GetClassName() const override { return "MParatrooper"; }
    // A new paratrooper (type 49) with the network id (0: a new one) in the game's world, placed as
    // a bomb is: along the direction at V0, upright; its part.
    MBulletBase* CreateProjectile(int32_t netId, int32_t party, const cVector3& position, const cVector3& direction,
                                  bool tracer, bool nearPlayer, const MBulletGenParam* genParam) override;
    // The keys of every bomb-type projectile, then the paratrooper's own (a missing one reads 0);
    // "SoldierClass" is looked up once and only the class is kept.
    void Load(const cScriptValue& entry) override;

    // Per second, while the chute is closed and open.
    float slowFactorClosed = 0.0f;
    float slowFactorOpened = 0.0f;
    float openDuration = 0.0f;
    float closeDuration = 0.0f;
    // How long a landed paratrooper stays once its chute has closed.
    float captureDuration = 0.0f;
    // The figure that stands where it landed; null when the name names no class (no figure).
    MSoldierClass* soldierClass = nullptr;
    cString soldierAnim;
    // Per second against a hostile command building, before the building's armour.
    float damage = 0.0f;
    float capturePower = 0.0f;
};
