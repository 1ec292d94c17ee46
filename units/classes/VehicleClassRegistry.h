#pragma once
// The vehicle classes by "VehicleClass" index: built on first request, kept in the class slots of
// the id replacement table (which holds the owning references), and named in saves and messages
// by the index first asked for. Valid indices are 0 to 2047; any other gives no class and is
// ignored. A first request builds and loads a class and must not run alongside other uses of the
// registry.
#include "core/String.h"

#include <cstdint>

class MVehicleClass;

// The class of an index (borrowed: a caller that keeps it adds a reference); null when the index
// is not valid, its entry is not a table or its "Type" names no kind. The index passes through
// the substitutions first. A new class is marked used by its side when markUsed is set.
MVehicleClass* GetVehicleClass(int32_t index, bool markUsed);
// GetVehicleClass (index, true) when "VehicleClass"[index] is a table, else null.
MVehicleClass* GetVehicleClassIfDefined(int32_t index);
// The first built class whose name equals the text (without case), else the class of the first
// entry whose "Name" does; null for none.
MVehicleClass* FindVehicleClassByName(const cString& name);
// The index the class was first asked for; 0 for null.
int32_t GetVehicleClassSavedId(const MVehicleClass* vehicleClass);
// Releases the registry's reference to the class in the slot (no substitution).
void DropVehicleClass(int32_t index);
// At the end of a scene: releases every class and empties the used flags.
void ResetVehicleClasses();

// The flag that gives a class load its own file block trace; on unless "novehiclelog" was given.
bool GetVehicleLogFlag();
void SetVehicleLogFlag(bool on);
