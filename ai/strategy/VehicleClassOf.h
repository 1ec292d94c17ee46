#pragma once
// The class of a unit that is a vehicle; null for every other unit.
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "world/entity/Entity.h"

namespace ai_strategy {

inline const MVehicleClass* ClassOf(const SEntity* unit) {
    return unit->IsType(EntityType::kVehicle) ? static_cast<const MVehicle*>(unit)->VehicleClass() : nullptr;
}

} // namespace ai_strategy
