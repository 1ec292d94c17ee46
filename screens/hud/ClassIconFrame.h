#pragma once
// The picture frame of a vehicle class in the unit pictures that the unit panel, the map and the
// support manager share: one frame per kind, with their own frames for escort carriers,
// battlecruisers and heavy cruisers; 3 for any other class (and for none).
#include <cstdint>

class MVehicleClass;

int32_t GetClassIconFrame(const MVehicleClass* vehicleClass);
