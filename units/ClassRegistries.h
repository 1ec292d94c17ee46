#pragma once
// The class registries of the ambient object kinds: animated props, buoys and clouds by name;
// ammunition models by projectile class and vehicle models by vehicle class. Their classes live
// from the first request until the scene clean-up runs the clear steps; their tables are
// released from the script state after the mission's precache hook, except "AnimClass", which
// stays for the whole game.
#include "core/StringNoCaseMap.h"
#include "units/AmmoModelClass.h"
#include "units/AnimClass.h"
#include "units/BuoyClass.h"
#include "units/ClassRegistry.h"
#include "units/CloudClass.h"
#include "units/VehicleModelClass.h"

using MAnimClassRegistry = MClassRegistry<cString, MAnimClass, StringLessNoCase>;
using MBuoyClassRegistry = MClassRegistry<cString, MBuoyClass, StringLessNoCase>;
using MCloudClassRegistry = MClassRegistry<cString, MCloudClass, StringLessNoCase>;
using MAmmoModelClassRegistry = MClassRegistry<MBulletClass*, MAmmoModelClass>;
using MVehicleModelClassRegistry = MClassRegistry<MVehicleClass*, MVehicleModelClass>;

// Each registry, created on first use.
MAnimClassRegistry* GetAnimClassRegistry();
MBuoyClassRegistry* GetBuoyClassRegistry();
MCloudClassRegistry* GetCloudClassRegistry();
MAmmoModelClassRegistry* GetAmmoModelClassRegistry();
MVehicleModelClassRegistry* GetVehicleModelClassRegistry();

// The class of "AnimClass"[name], "BuoyClass"[name] or "CloudClass"[name]; never null.
MAnimClass* GetAnimClass(const cString& name);
MBuoyClass* GetBuoyClass(const cString& name);
MCloudClass* GetCloudClass(const cString& name);

// Delete the kind's classes; the next request reads the table again.
void ClearAnimClasses();
void ClearBuoyClasses();
void ClearCloudClasses();
void ClearVehicleModelClasses();
// The ammunition models are keyed by the addresses of projectile classes, which the projectile
// classes' own clear step destroys: clearing them with the others keeps an old class from being
// found under a new projectile class at a reused address.
void ClearAmmoModelClasses();

// Table releases after the mission's precache hook. "AnimClass" stays: its release does nothing.
void ReleaseAnimClassTable();
void ReleaseBuoyClassTable();
void ReleaseCloudClassTable();
