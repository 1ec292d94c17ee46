#include "units/classes/LandVehicleClass.h"

#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptValue.h"
#include "units/ground/LandVehicle.h"
#include "units/debris/WreckClass.h"

MLandVehicleClass::MLandVehicleClass() : MVehicleClass(VehicleKind::LandVehicle) {}

MLandVehicleClass::~MLandVehicleClass() = default;

void MLandVehicleClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    const cScriptValue explosion = entry.Field("ExplosionEfx");
    explosionEffect.Attach(explosion.IsNumber() ? GetEffectById(explosion.ToInt(), false) : nullptr);
    const cScriptValue wreck = entry.Field("Wreck");
    wreckClassName = cString();
    if (wreck.IsString() && MWreckClass::GetDefined(cString(wreck.ToString()))) wreckClassName = wreck.ToString();
    const cScriptValue smoke = entry.Field("Smoke");
    int32_t smokeId = 0;
    smokeEffect.Attach(smoke.IsNumber() && smoke.GetWholeNumber(smokeId) ? GetEffectById(smokeId, false) : nullptr);
}

void MLandVehicleClass::OnModelDestroyed(SEntity& model) const {
    if (MWreckClass* wreck = WreckClass()) wreck->CreateEntity(&model);
}

MWreckClass* MLandVehicleClass::WreckClass() const {
    return wreckClassName.Length() > 0 ? MWreckClass::Find(wreckClassName) : nullptr;
}

void MLandVehicleClass::InitModelPoints() {
    MVehicleClass::InitModelPoints();
    chimneyPoints.clear();
    const cSceneGeometryResource* model = Model();
    if (!model) return;
    for (int32_t kind = 1;; ++kind) {
        const MAux* chimney = model->GetAux(cString("kemeny"), kind);
        if (!chimney) break;
        if (!chimney->points.empty()) chimneyPoints.push_back(chimney->points.front());
    }
}

std::unique_ptr<SEntity> MLandVehicleClass::CreateInstance(uint16_t netId) {
    auto vehicle = std::make_unique<MLandVehicle>(true, static_cast<int32_t>(netId));
    vehicle->SetVehicleClass(this);
    return vehicle;
}

SEntity* MLandVehicleClass::CreateUnit() {
    return CreateInstance(0).release();
}
