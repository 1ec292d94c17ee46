#include "units/devices/DeviceClassRegistry.h"

#include "script/GameScriptContext.h"
#include "script/ClassTableRelease.h"

#include <algorithm>

MDeviceClass* MDeviceClassRegistry::At(int32_t index) const {
    return index >= 0 && index < Count() ? classes[static_cast<size_t>(index)] : nullptr;
}

void MDeviceClassRegistry::Set(int32_t index, MDeviceClass* deviceClass) {
    if (!IsValidIndex(index)) return;
    if (index >= Count()) Resize(index + 1);
    classes[static_cast<size_t>(index)] = deviceClass;
}

void MDeviceClassRegistry::Resize(int32_t count) {
    classes.resize(static_cast<size_t>(std::clamp(count, 0, kMaxClasses)), nullptr);
}

MDeviceClassRegistry* GetDeviceClassRegistry() {
    return MDeviceClassRegistry::GetOrCreate();
}

void ClearDeviceClasses() {
    GetDeviceClassRegistry()->Resize(0);
}

void ReleaseUnusedDeviceClasses() {
    ReleaseUnbuiltEntries(GetGameScriptContext(), "DeviceClass");
}
