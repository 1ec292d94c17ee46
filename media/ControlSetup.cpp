#include "media/ControlSetup.h"

#include "core/LockGuard.h"

cControlSetup* GetControlSetup() {
    return cControlSetup::GetOrCreate();
}

void DestroyControlSetup() {
    if (!cControlSetup::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cControlSetup::Instance();
}
