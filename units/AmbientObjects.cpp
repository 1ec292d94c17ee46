// The buoys, ammunition models and vehicle models, and the entities the ambient classes make.
#include "units/AmmoModel.h"
#include "units/AmmoModelClass.h"
#include "units/AnimClass.h"
#include "units/AnimObject.h"
#include "units/Buoy.h"
#include "units/BuoyClass.h"
#include "units/VehicleModel.h"
#include "units/VehicleModelClass.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/PlayOutEffect.h"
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
    MVehicleModelClass* modelClass = static_cast<MVehicleModelClass*>(classRecord);
    const MVehicleClass* vehicle = modelClass ? modelClass->VehicleClass() : nullptr;
    const float armour = vehicle ? vehicle->Armour() : 0.0f;
    AddDamage(hit.parts.empty() ? hit.GetDamageMargin(armour) : hit.GetMaxPartDamage(armour));
    return true;
}

void SVehicleModel::AddDamage(float amount) {
    if (invincible > 0.0f || !(amount > 0.0f)) return;
    damage += amount;
    if (damage < kDestroyedAt) return;
    // Blown apart: the class's explosion plays out where the model stood, and the class's
    // destruction handler (a land vehicle's wreck) has the model before it leaves.
    const auto* modelClass = static_cast<const MVehicleModelClass*>(classRecord);
    const MVehicleClass* vehicle = modelClass ? modelClass->VehicleClass() : nullptr;
    UpdateWorldMatrix();
    if (vehicle) {
        PlayOutEffectAt(vehicle->ExplosionEffect(), GetWorldPosition());
        vehicle->OnModelDestroyed(*this);
    }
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
