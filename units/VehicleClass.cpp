#include "units/VehicleClass.h"

#include "app/Game.h"
#include "app/IdReplacementTable.h"
#include "script/ClassTableRelease.h"
#include "units/ClassRegistries.h"

MVehicleModelClass* MVehicleClass::GetVehicleModelClass() {
    return GetVehicleModelClassRegistry()->GetByDescriptor(this, "VehicleClass", tableIndex, name);
}

void ReleaseUnloadedVehicleClasses() {
    ReleaseUnbuiltEntries(GetGameScriptContext(), "VehicleClass");
}

MVehicleClass* GetVehicleClass(int32_t index, bool create) {
    cIdReplacementTable* table = cIdReplacementTable::Instance();
    return table ? table->GetClassSlot(index) : nullptr;
}
