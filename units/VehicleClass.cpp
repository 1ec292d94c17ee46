#include "units/VehicleClass.h"

#include "app/Game.h"
#include "app/IdReplacementTable.h"
#include "script/ClassTableRelease.h"
#include "units/ClassRegistries.h"
#include "world/GameEntity.h"

MVehicleModelClass* MVehicleClass::GetVehicleModelClass() {
    return GetVehicleModelClassRegistry()->GetByDescriptor(this, "VehicleClass", tableIndex, name);
}

std::unique_ptr<SEntity> MVehicleClass::CreateInstance(uint16_t netId) {
    auto entity = std::make_unique<SGameEntity>();
    entity->SetId(netId);
    return entity;
}

void ReleaseUnloadedVehicleClasses() {
    ReleaseUnbuiltEntries(GetGameScriptContext(), "VehicleClass");
}

MVehicleClass* GetVehicleClass(int32_t index, bool create) {
    cIdReplacementTable* table = cIdReplacementTable::Instance();
    return table ? table->GetClassSlot(index) : nullptr;
}
