#pragma once
// Minimal: index and name only; lacks the unit values and kinds, the reference count and GetVehicleClass.
//
// The class of one kind of unit (ship, plane, ground unit), built from its entry of the script
// table "VehicleClass".
#include "core/String.h"

#include <cstdint>

class MVehicleModelClass;

class MVehicleClass {
public:
    MVehicleClass(int32_t tableIndex, const cString& name) : tableIndex(tableIndex), name(name) {}
    virtual ~MVehicleClass() = default;
    MVehicleClass(const MVehicleClass&) = delete;
    MVehicleClass& operator=(const MVehicleClass&) = delete;

    // The class of the decorative model of this vehicle, built on the first request from this
    // class's "VehicleClass" entry and the same object afterwards; never null.
    MVehicleModelClass* GetVehicleModelClass();

    int32_t TableIndex() const { return tableIndex; }
    const cString& Name() const { return name; }

private:
    int32_t tableIndex;
    cString name;
};

// After the mission's precache hook: drops the "VehicleClass" entries no vehicle class was
// loaded from.
void ReleaseUnloadedVehicleClasses();
