#include "units/ClassRegistries.h"

#include "script/GameScriptContext.h"
#include "script/ClassTableRelease.h"

MAnimClassRegistry* GetAnimClassRegistry() {
    return MAnimClassRegistry::GetOrCreate();
}

MBuoyClassRegistry* GetBuoyClassRegistry() {
    return MBuoyClassRegistry::GetOrCreate();
}

MCloudClassRegistry* GetCloudClassRegistry() {
    return MCloudClassRegistry::GetOrCreate();
}

MAmmoModelClassRegistry* GetAmmoModelClassRegistry() {
    return MAmmoModelClassRegistry::GetOrCreate();
}

MVehicleModelClassRegistry* GetVehicleModelClassRegistry() {
    return MVehicleModelClassRegistry::GetOrCreate();
}

MAnimClass* GetAnimClass(const cString& name) {
    return GetAnimClassRegistry()->GetByName(name, "AnimClass");
}

MBuoyClass* GetBuoyClass(const cString& name) {
    return GetBuoyClassRegistry()->GetByName(name, "BuoyClass");
}

MCloudClass* GetCloudClass(const cString& name) {
    return GetCloudClassRegistry()->GetByName(name, "CloudClass");
}

void ClearAnimClasses() {
    GetAnimClassRegistry()->Clear();
}

void ClearBuoyClasses() {
    GetBuoyClassRegistry()->Clear();
}

void ClearCloudClasses() {
    GetCloudClassRegistry()->Clear();
}

void ClearVehicleModelClasses() {
    GetVehicleModelClassRegistry()->Clear();
}

void ClearAmmoModelClasses() {
    GetAmmoModelClassRegistry()->Clear();
}

void ReleaseAnimClassTable() {}

void ReleaseBuoyClassTable() {
    ReleaseScriptTable(GetGameScriptContext(), "BuoyClass");
}

void ReleaseCloudClassTable() {
    ReleaseScriptTable(GetGameScriptContext(), "CloudClass");
}
