#pragma once
// The visible ammunition of a projectile class (type 57): a bomb under a wing, a torpedo on its
// launcher. It is queued for the world's initialisation when made.
#include "units/SceneObject.h"

class MAmmoModelClass;

class SAmmoModel : public MSceneObject {
public:
    static constexpr int32_t kTypeCode = 57;

    explicit SAmmoModel(MAmmoModelClass* ammoClass);

    bool IsType(int32_t code) const override { return code == kTypeCode || MSceneObject::IsType(code); }
};
