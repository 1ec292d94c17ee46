#pragma once
// A vehicle that stands in a scene as decoration (type 56): it counts the damage of the hits it
// takes and is removed once they reach 100.
#include "units/SceneObject.h"

class MVehicleModelClass;

class SVehicleModel : public MSceneObject {
public:
    static constexpr int32_t kTypeCode = 56;
    static constexpr float kDestroyedAt = 100.0f;

    explicit SVehicleModel(MVehicleModelClass* vehicleClass);

    bool IsType(int32_t code) const override { return code == kTypeCode || MSceneObject::IsType(code); }
    // The base phase with the damage cleared.
    void Activate() override;
    // The hit's margin over the class's armour (the best part's for an area hit); always true.
    bool HandleHit(HitRecord& hit) override;

    // Adds damage above 0 unless the entity is held; at 100 or more the vehicle is removed.
    void AddDamage(float amount);
    float Damage() const { return damage; }

private:
    float damage = 0.0f;
};
