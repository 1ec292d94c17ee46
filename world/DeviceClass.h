#pragma once
// Minimal: lacks the weapon-mount values, the kinds chosen by "Type", Prepare, Validate and the explosion effect.
//
// The class of one kind of weapon mount, built once from its entry of the script table
// "DeviceClass" and shared by reference counting among the mounts of that kind. The device class
// registry lists it under its table index without holding a reference; the class takes itself
// off that list when its last reference goes.
#include "core/RefCounted.h"

#include <cstdint>

class cScriptValue;

class MDeviceClass : public cRefCounted {
public:
    MDeviceClass() = default;
    // Clears the class's slot in the device class registry.
    ~MDeviceClass() override;

    // Reads the class's definition from its table entry the first time only; the gun classes
    // call it before reading their own keys.
    virtual void LoadOnce(const cScriptValue& entry);

    bool IsLoaded() const { return loaded; }
    // The "DeviceClass" index the class was built from; -1 before it is registered.
    int32_t TableIndex() const { return tableIndex; }
    void SetTableIndex(int32_t index) { tableIndex = index; }

protected:
    // The loading step of the class base: reads the definition and marks the class loaded.
    void LoadDefinition(const cScriptValue& entry);

private:
    int32_t tableIndex = -1;
    bool loaded = false;
};

// The class of "DeviceClass"[index]. The first request builds it: marks the entry "Got", loads
// it, and lists it in the registry with its initial reference, which the caller takes over. A
// later request answers the listed class, with a reference more for the caller when addReference
// is set. Null, with nothing built, when the index is outside the registry's range or the entry
// is not a table.
MDeviceClass* CreateDeviceClass(int32_t index, bool addReference);
