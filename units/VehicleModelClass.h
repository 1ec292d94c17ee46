#pragma once
// The class of a parked or decorative vehicle that stands in a scene without being a unit, built
// from its vehicle class's entry of the script table "VehicleClass".
#include "units/SceneObjectClass.h"

class MVehicleClass;

class MVehicleModelClass : public MSceneObjectClass {
public:
    explicit MVehicleModelClass(MVehicleClass* vehicleClass) : vehicleClass(vehicleClass) {}

    // A new vehicle model of this class, not yet in the scene.
    SEntity* CreateEntity() override;

    MVehicleClass* VehicleClass() const { return vehicleClass; }

private:
    MVehicleClass* vehicleClass;
};
