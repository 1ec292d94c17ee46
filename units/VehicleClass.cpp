#include "units/VehicleClass.h"

#include "app/Game.h"
#include "app/IdReplacementTable.h"
#include "script/ClassTableRelease.h"
#include "units/ClassRegistries.h"
#include "world/entity/GameEntity.h"

MVehicleModelClass* MVehicleClass::GetVehicleModelClass() {
    return GetVehicleModelClassRegistry()->GetByDescriptor(this, "VehicleClass", tableIndex, name);
}

std::unique_ptr<SEntity> MVehicleClass::CreateInstance(uint16_t netId) {
    // Network ids are the low range of the entity ids.
    return std::make_unique<SGameEntity>(true, static_cast<int32_t>(netId));
}

void ReleaseUnloadedVehicleClasses() {
    ReleaseUnbuiltEntries(GetGameScriptContext(), "VehicleClass");
}

MVehicleClass* GetVehicleClass(int32_t index, bool create) {
    cIdReplacementTable* table = cIdReplacementTable::Instance();
    return table ? table->GetClassSlot(index) : nullptr;
}
