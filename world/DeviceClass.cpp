#include "world/DeviceClass.h"

#include "app/Game.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/DeviceClassRegistry.h"

#include <new>

MDeviceClass::~MDeviceClass() {
    // Set grows the list when a clear step has emptied it since the class was listed.
    GetDeviceClassRegistry()->Set(tableIndex, nullptr);
}

void MDeviceClass::LoadOnce(const cScriptValue& entry) {
    if (!loaded) LoadDefinition(entry);
}

void MDeviceClass::LoadDefinition(const cScriptValue&) {
    loaded = true;
}

MDeviceClass* CreateDeviceClass(int32_t index, bool addReference) {
    MDeviceClassRegistry* registry = GetDeviceClassRegistry();
    if (!MDeviceClassRegistry::IsValidIndex(index)) return nullptr;
    if (MDeviceClass* existing = registry->At(index)) {
        if (addReference) existing->AddRef();
        return existing;
    }
    cScriptContext* context = GetGameScriptContext();
    if (!context) return nullptr;
    const cScriptValue table = context->Globals().Field("DeviceClass");
    const cScriptValue entry = table.Index(index);
    if (!entry.IsTable()) return nullptr;
    entry.SetFieldBool("Got", true);
    MDeviceClass* created = new (std::nothrow) MDeviceClass();
    if (!created) return nullptr;
    created->LoadOnce(entry);
    created->SetTableIndex(index);
    registry->Set(index, created);
    return created;
}
