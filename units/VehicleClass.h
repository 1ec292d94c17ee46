#pragma once
// Minimal: index, name and the reference count; lacks the unit values and kinds, and GetVehicleClass
// builds no class: it only finds the classes that the class-id replacement table's slots hold. Its
// instances are plain game entities: the unit kinds are not there yet.
//
// The class of one kind of unit (ship, plane, ground unit), built from its entry of the script
// table "VehicleClass".
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>
#include <memory>

class MVehicleModelClass;
class SEntity;

class MVehicleClass : public cRefCounted {
public:
    MVehicleClass(int32_t tableIndex, const cString& name) : tableIndex(tableIndex), name(name) {}
    ~MVehicleClass() override = default;

    // The class of the decorative model of this vehicle, built on the first request from this
    // class's "VehicleClass" entry and the same object afterwards; never null.
    MVehicleModelClass* GetVehicleModelClass();

    // A new unit of this class with the given network id (a received creation message's unit id).
    virtual std::unique_ptr<SEntity> CreateInstance(uint16_t netId);

    int32_t TableIndex() const { return tableIndex; }
    // The class's name: a text key of the text tables.
    const cString& Name() const { return name; }

private:
    int32_t tableIndex;
    cString name;
};

// After the mission's precache hook: drops the "VehicleClass" entries no vehicle class was
// loaded from.
void ReleaseUnloadedVehicleClasses();

// The class of a "VehicleClass" index (borrowed: a caller that keeps it adds a reference); null
// when the index has no class. create asks for a class not built yet to be built (see above).
MVehicleClass* GetVehicleClass(int32_t index, bool create);
