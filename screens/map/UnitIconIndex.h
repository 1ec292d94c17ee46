#pragma once
// The frame of the class-icon picture ("map_class_Icon") that stands for a unit or a vehicle
// class on the map and the head-up screens: one per ship kind (battlecruisers, heavy cruisers,
// escort carriers and the landing and cargo sub-types with their own), the plane roles, and the
// land units and bases (a unit only). 0 for neither.
#include <cstdint>

class MVehicleClass;
class SEntity;

// The class given decides; without one the unit's (a squadron's: its leading plane's).
int32_t GetUnitIconIndex(SEntity* unit, const MVehicleClass* vehicleClass);
// A plane unit by the kind of its payload: 9 or 13 bombs, 10 torpedoes, 11, 15, 18; 9 for others.
int32_t PlaneIconByPayload(int32_t payloadKind);
