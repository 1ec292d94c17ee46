#pragma once
// The class of the visible ammunition of one projectile class (a bomb under a wing, a torpedo
// on its launcher), built from the projectile class's entry of the script table "Bullets".
#include "units/SceneObjectClass.h"

class MBulletClass;

class MAmmoModelClass : public MSceneObjectClass {
public:
    explicit MAmmoModelClass(MBulletClass* bulletClass) : bulletClass(bulletClass) {}

    // A new ammunition model of this class, queued for the world's initialisation.
    SEntity* CreateEntity() override;

    MBulletClass* BulletClass() const { return bulletClass; }

private:
    MBulletClass* bulletClass;
};
