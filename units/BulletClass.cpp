#include "units/BulletClass.h"

#include "app/Game.h"
#include "script/ClassTableRelease.h"
#include "units/ClassRegistries.h"

MAmmoModelClass* MBulletClass::GetAmmoModelClass() {
    return GetAmmoModelClassRegistry()->GetByDescriptor(this, "Bullets", tableIndex, name);
}

void ReleaseUnusedBulletClasses() {
    ReleaseUnbuiltEntries(GetGameScriptContext(), "Bullets");
}
