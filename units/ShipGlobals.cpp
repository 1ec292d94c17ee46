#include "units/ShipGlobals.h"

#include "core/LockGuard.h"

cShipGlobals* GetShipGlobals() {
    return cShipGlobals::GetOrCreate();
}

void DestroyShipGlobals() {
    if (!cShipGlobals::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cShipGlobals::Instance();
}
