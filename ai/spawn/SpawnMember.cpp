#include "ai/spawn/SpawnMember.h"

#include "script/ScriptValue.h"
#include "script/proptree/PropValue.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameWorld.h"

SpawnMember::SpawnMember(int32_t party, MVehicleClass* vehicleClass) : vehicleClass(vehicleClass) {
    if (vehicleClass) name = vehicleClass->Name();
    SetDefaults(party, vehicleClass != nullptr);
}

SpawnMember::SpawnMember(int32_t party, const cScriptValue& table) {
    SetDefaults(party, false);
    properties->LoadScriptTable(table);
    const CPropValue* type = properties->Find("Type");
    const CPropValue* text = properties->Find("Name");
    valid = type && type->Type() == kPropInt && text && text->Type() == kPropString;
    if (type && type->Type() == kPropInt) vehicleClass = GetVehicleClass(type->GetInt(), true);
    if (text) text->GetText(name);
}

void SpawnMember::SetDefaults(int32_t party, bool withType) {
    const bool session = g_World && g_World->session.Mode() != 0;
    properties->SetInt("Party", party);
    properties->SetInt("Race", party == 0 ? 2 : 1);
    properties->SetInt("Skill", session ? 3 : 1);
    properties->SetInt("OwnerPlayer", 9);
    properties->SetInt("Behaviour", 1);
    if (withType && vehicleClass) properties->SetInt("Type", vehicleClass->ClassIndex());
}

float SpawnMember::ResourceUsage() const {
    const CPropValue* value = properties ? properties->Find("ResourceUsage") : nullptr;
    if (!value) return 0.0f;
    if (value->Type() == kPropInt) return static_cast<float>(value->GetInt());
    return value->Type() == kPropFloat ? value->GetFloat() : 0.0f;
}

int32_t SpawnMember::OwnerPlayer() const {
    const CPropValue* value = properties ? properties->Find("OwnerPlayer") : nullptr;
    return value && value->Type() == kPropInt ? value->GetInt() : -1;
}
