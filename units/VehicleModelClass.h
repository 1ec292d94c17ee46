#pragma once
// Minimal: lacks CreateEntity and the vehicle models it makes.
//
// The class of a parked or decorative vehicle that stands in a scene without being a unit, built
// from its vehicle class's entry of the script table "VehicleClass".
#include "units/SceneObjectClass.h"

class MVehicleClass;

class MVehicleModelClass : public MSceneObjectClass {
public:
    explicit MVehicleModelClass(MVehicleClass* vehicleClass) : vehicleClass(vehicleClass) {}

    MVehicleClass* VehicleClass() const { return vehicleClass; }

private:
    MVehicleClass* vehicleClass;
};
