#pragma once
// The picture frame of a vehicle class in the unit pictures that the unit panel, the map and the
// support manager share: one frame per kind, with their own frames for escort carriers,
// battlecruisers and heavy cruisers; 3 for any other class (and for none).
#include <cstdint>

class MVehicleClass;

int32_t GetClassIconFrame(const MVehicleClass* vehicleClass);

// The frame of a unit-wheel item: a reinforcement still to come by its class (a landing ship of
// sub-type "LSM" takes 10, a kamikaze plane counts as any other class: 3); a unit by its class,
// planes by their role (a kamikaze is a fighter), ships as for a reinforcement. A squadron on its
// way to land (landing) blinks to 33 while the blink phase is clear.
int32_t GetUnitItemIconFrame(const MVehicleClass* vehicleClass, bool isUnit, bool landing, bool blinkPhase);
// The frame of an air-base slot: 32 for a killed slot and 33 for a landing or hangared one while
// the blink phase is clear; else the slot's plane class (the shown count goes up by one).
int32_t GetSlotIconFrame(int32_t status, bool landing, const MVehicleClass* planeClass, bool blinkPhase,
                         int32_t& shownCount);
// The frame of a shipyard build slot: 0 while empty, else by the slot's class.
int32_t GetBuildSlotIconFrame(int32_t state, const MVehicleClass* slotClass);
