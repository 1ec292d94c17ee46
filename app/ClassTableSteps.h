#pragma once
// The class table steps of loading a mission and of the scene clean-up. After the mission's
// precache hook every class the mission needs is built, so the class tables are dropped from the
// game's script state (whole, or all but the entries of built classes) and the script memory is
// collected. The clean-up deletes the classes built for the scene, so the next mission builds
// them again from fresh tables.
//
// Owned by the mission loader and the scene clean-up of the game object. The clean-up runs the
// clear steps of the other class registries around these, in this order: the projectile classes'
// before ClearDeviceClasses; the vehicle, stationary and debris classes' after it; the gunner bot
// classes' last.

// Runs, in order: the unloaded "VehicleClass" entries, the unused "DeviceClass" entries, the
// unused "Bullets" entries, then the whole tables "StationaryClass", "WreckClass",
// "SoldierClass", "BuoyClass", "CloudClass", "PlanePartClass", "MarkerClasses" and "Effects";
// then collects the script memory. afterCutScene is the variant run when an in-engine movie
// hands over to the mission: it also runs the "AnimClass" release after "CloudClass".
void ReleaseClassTables(bool afterCutScene);

// The registries' clear steps in the clean-up's order: ammunition models, device classes, buoys,
// clouds, animated props, vehicle models, soldier figures, wrecks.
void ClearClassRegistries();
