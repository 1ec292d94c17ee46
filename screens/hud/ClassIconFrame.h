#pragma once
// The picture frame of a vehicle class in the unit pictures that the unit panel, the map and the
// support manager share: one frame per kind, with their own frames for escort carriers,
// battlecruisers and heavy cruisers; 3 for any other class (and for none).
#include <cstdint>

class MVehicleClass;

int32_t GetClassIconFrame(const MVehicleClass* vehicleClass);

// The frame of a reinforcement still to come, by its class: like GetClassIconFrame, but a landing
// ship of sub-type "LSM" takes 10 and a kamikaze plane counts as any other class (3).
int32_t GetPendingClassIconFrame(const MVehicleClass* vehicleClass);
// The frame of a unit by its class on the unit wheel: planes by their role (a kamikaze is a
// fighter), ships as for a reinforcement.
int32_t GetUnitClassIconFrame(const MVehicleClass* vehicleClass);
// The frame of an air-base slot: 32 for a killed slot and 33 for a landing or hangared one while
// the blink phase is clear; else the slot's plane class (the shown count goes up by one).
int32_t GetSlotIconFrame(int32_t status, bool landing, const MVehicleClass* planeClass, bool blinkPhase,
                         int32_t& shownCount);
// The frame of a shipyard build slot: 0 while empty, else by the slot's class.
int32_t GetBuildSlotIconFrame(int32_t state, const MVehicleClass* slotClass);
