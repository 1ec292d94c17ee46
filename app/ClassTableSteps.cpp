#include "app/ClassTableSteps.h"

#include "app/Game.h"
#include "environment/EffectLibrary.h"
#include "script/ClassTableRelease.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/ClassRegistries.h"
#include "units/classes/StationaryClass.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/devices/DeviceClassRegistry.h"

void ReleaseClassTables(bool afterCutScene) {
    ReleaseUnloadedVehicleClasses();
    ReleaseUnusedDeviceClasses();
    ReleaseUnusedBulletClasses();
    MStationaryClass::ReleaseTable();
    ReleaseScriptTable(GetGameScriptContext(), "WreckClass");
    ReleaseScriptTable(GetGameScriptContext(), "SoldierClass");
    ReleaseBuoyClassTable();
    ReleaseCloudClassTable();
    if (afterCutScene) ReleaseAnimClassTable();
    ReleaseScriptTable(GetGameScriptContext(), "PlanePartClass");
    ReleaseScriptTable(GetGameScriptContext(), "MarkerClasses");
    ReleaseEffectTable();
    RunReleaseText(GetGameScriptContext(), "collectgarbage(\"collect\")");
}

void ClearClassRegistries() {
    // The ammunition models are keyed by the projectile classes: they go first.
    ClearAmmoModelClasses();
    ClearBulletClasses();
    ClearDeviceClasses();
    ClearBuoyClasses();
    ClearCloudClasses();
    MStationaryClass::ClearRegistry();
    ClearAnimClasses();
    ClearVehicleModelClasses();
    // The bots read their classes until the scene's units are gone: the bot classes go last.
    ReleaseBotClasses();
}
