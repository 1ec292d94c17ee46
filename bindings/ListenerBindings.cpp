// Script functions that register, remove and ask after listeners of the mission's events.
#include "world/WarningManager.h"
#include "bindings/BindingFrame.h"

SCRIPT_BINDING(AddListener) {
    GetWarningManager()->AddListener(f.String(0), f.String(1), f.At(2));
    return 0;
}

SCRIPT_BINDING(RemoveListener) {
    GetWarningManager()->RemoveListener(f.String(0), f.String(1));
    return 0;
}

SCRIPT_BINDING(IsListenerActive) {
    f.PushBool(GetWarningManager()->IsListenerActive(f.String(0), f.String(1)));
    return f.Results();
}
