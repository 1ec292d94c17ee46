#include "units/VehicleClass.h"

#include "app/Game.h"
#include "script/ClassTableRelease.h"
#include "units/ClassRegistries.h"

MVehicleModelClass* MVehicleClass::GetVehicleModelClass() {
    return GetVehicleModelClassRegistry()->GetByDescriptor(this, "VehicleClass", tableIndex, name);
}

void ReleaseUnloadedVehicleClasses() {
    ReleaseUnbuiltEntries(GetGameScriptContext(), "VehicleClass");
}
