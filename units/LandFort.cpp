#include "units/LandFort.h"

#include "units/classes/LandFortClass.h"

bool MLandFort::IsFortress() const {
    const auto* fortClass = dynamic_cast<const MLandFortClass*>(VehicleClass());
    return fortClass && fortClass->fortress;
}

void MLandFort::OnChildDestroyed() {
    if (deadMeat || !firstChild) return;
    for (const SEntity* child = firstChild; child; child = child->nextSibling)
        if (!child->deadMeat) return;
    // The mounts were lost in combat: the fort dies of them.
    if (killReason == KillReason::kNone) killReason = KillReason::kHarm;
    Kill(false);
}
