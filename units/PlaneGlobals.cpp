#include "units/PlaneGlobals.h"

#include "core/LockGuard.h"

cPlaneGlobals* GetPlaneGlobals() {
    return cPlaneGlobals::GetOrCreate();
}

void DestroyPlaneGlobals() {
    if (!cPlaneGlobals::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cPlaneGlobals::Instance();
}
