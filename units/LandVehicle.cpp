#include "units/LandVehicle.h"

#include "core/properties/PropertySink.h"
#include "core/properties/TypedValue.h"
#include "environment/EffectDef.h"
#include "script/ScriptValue.h"
#include "units/LandConvoy.h"
#include "units/classes/LandVehicleClass.h"
#include "units/naval/PlayOutEffect.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/EntityScriptIds.h"

#include <algorithm>

MLandVehicle::MLandVehicle(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

void MLandVehicle::SetConvoy(MLandConvoy* convoy, int32_t slot) {
    convoyId = convoy ? convoy->Id() : 0;
    convoyPosition = convoy ? slot : -1;
}

MLandConvoy* MLandVehicle::Convoy() const {
    return convoyId != 0 ? MLandConvoy::FromEntity(EntityFromGameId(convoyId)) : nullptr;
}

void MLandVehicle::TakeDamage(float amount) {
    MLandConvoy* convoy = Convoy();
    const bool handedOn = convoy && convoy->IsForwardingDamage();
    if (!convoy || handedOn || !(convoy->Layout().hp > 0.0f)) MVehicle::TakeDamage(amount);
    if (convoy && !handedOn) convoy->OnMemberDamaged(amount);
}

void MLandVehicle::OnDeath() {
    if (killReason == KillReason::kHarm) {
        const auto* landClass = dynamic_cast<const MLandVehicleClass*>(VehicleClass());
        if (landClass) PlayOutEffectAt(landClass->explosionEffect.Get(), GetWorldPosition());
    }
    MVehicle::OnDeath();
    if (MLandConvoy* convoy = Convoy()) convoy->OnMemberLost(this);
    convoyId = 0;
    Remove(killReason);
}

void MLandVehicle::Load() {
    MVehicle::Load();
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindSaved)
        ReadSaveRecord(GetSaveTable().Field("_landVehicle"));
}

void MLandVehicle::Save(cPropertySink& sink) const {
    MVehicle::Save(sink);
    sink.BeginTable("_landVehicle");
    sink.WriteField("convoyID", cTypedValue::Int(convoyId));
    sink.WriteField("convoyPosition", cTypedValue::Int(convoyPosition));
    sink.EndTable();
}

void MLandVehicle::ReadSaveRecord(const cScriptValue& record) {
    if (!record.IsTable()) return;
    const int32_t id = record.Field("convoyID").ToIntOr(0);
    MLandConvoy* convoy = id != 0 ? MLandConvoy::FromEntity(EntityFromGameId(id)) : nullptr;
    // A saved id naming another kind would make that entity take convoy calls.
    if (!convoy) {
        SetConvoy(nullptr, -1);
        return;
    }
    const int32_t slot = record.Field("convoyPosition").ToIntOr(-1);
    SetConvoy(convoy, slot >= 0 && slot < convoy->MemberCount() ? slot : -1);
}

int32_t MLandVehicle::SyncSteps(uint16_t messageTick, int32_t currentTick) {
    const auto difference = static_cast<int16_t>(static_cast<uint16_t>(currentTick) - messageTick);
    return std::clamp<int32_t>(difference, 0, kMaxSyncSteps);
}
