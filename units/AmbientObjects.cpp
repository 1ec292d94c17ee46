// The buoys, ammunition models and vehicle models, and the entities the ambient classes make.
#include "units/AmmoModel.h"
#include "units/AmmoModelClass.h"
#include "units/AnimClass.h"
#include "units/AnimObject.h"
#include "units/Buoy.h"
#include "units/BuoyClass.h"
#include "units/VehicleModel.h"
#include "units/VehicleModelClass.h"
#include "world/entity/HitRecord.h"

SBuoy::SBuoy(MBuoyClass* buoyClass) : MSceneObject(buoyClass) {
    SetTypeCode(kTypeCode);
}

SAmmoModel::SAmmoModel(MAmmoModelClass* ammoClass) : MSceneObject(ammoClass) {
    SetTypeCode(kTypeCode);
}

SVehicleModel::SVehicleModel(MVehicleModelClass* vehicleClass) : MSceneObject(vehicleClass) {
    SetTypeCode(kTypeCode);
}

void SVehicleModel::Activate() {
    MSceneObject::Activate();
    damage = 0.0f;
}

bool SVehicleModel::HandleHit(HitRecord& hit) {
    // Minimal: vehicle classes carry no armour value yet, so the whole margin counts.
    constexpr float kArmour = 0.0f;
    AddDamage(hit.parts.empty() ? hit.GetDamageMargin(kArmour) : hit.GetMaxPartDamage(kArmour));
    return true;
}

void SVehicleModel::AddDamage(float amount) {
    if (invincible > 0.0f || !(amount > 0.0f)) return;
    damage += amount;
    if (damage < kDestroyedAt) return;
    Remove(KillReason::kHarm);
}

SEntity* MAnimClass::CreateEntity() {
    return new SAnimObject(this);
}

SEntity* MBuoyClass::CreateEntity() {
    return new SBuoy(this);
}

SEntity* MAmmoModelClass::CreateEntity() {
    auto* model = new SAmmoModel(this);
    model->QueueForInit();
    return model;
}

SEntity* MVehicleModelClass::CreateEntity() {
    return new SVehicleModel(this);
}
