#include "app/ClassTableSteps.h"

#include "app/Game.h"
#include "environment/EffectLibrary.h"
#include "script/ClassTableRelease.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/ClassRegistries.h"
#include "units/classes/StationaryClass.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/debris/PlanePartClass.h"
#include "units/debris/SoldierClass.h"
#include "units/debris/WreckClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/weapons/BulletClassRegistry.h"

void ReleaseClassTables(bool afterCutScene) {
    ReleaseUnloadedVehicleClasses();
    ReleaseUnusedDeviceClasses();
    ReleaseUnusedBulletClasses();
    MStationaryClass::ReleaseTable();
    ReleaseWreckClassTable();
    ReleaseSoldierClassTable();
    ReleaseBuoyClassTable();
    ReleaseCloudClassTable();
    if (afterCutScene) ReleaseAnimClassTable();
    ReleasePlanePartClassTable();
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
    MSoldierClass::ClearAll();
    MWreckClass::ClearAll();
    // The bots read their classes until the scene's units are gone: the bot classes go last.
    ReleaseBotClasses();
}
