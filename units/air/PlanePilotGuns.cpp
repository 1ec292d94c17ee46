// The guns the pilot fires and the shell casings they throw.
#include "units/air/Plane.h"

#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/PlatformDef.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"

namespace {

// The gun child stands on a platform of the class that the pilot fires.
bool IsPilotGun(const MVehicleClass* cls, SEntity* child) {
    if (!cls || !child->IsType(MGun::kTypeCode)) return false;
    const auto* gun = dynamic_cast<const MGun*>(child);
    const MPlatformDef* platform = gun ? cls->GetPlatform(gun->platformIndex) : nullptr;
    return platform && platform->pilotFires;
}

} // namespace

void MPlane::FindPilotGuns() {
    hasPilotGuns = false;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (IsPilotGun(VehicleClass(), child)) hasPilotGuns = true;
}

bool MPlane::HasGunnerGuns() const {
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        const auto* gun = child->IsType(MGun::kTypeCode) ? dynamic_cast<const MGun*>(child) : nullptr;
        if (gun && DeviceFunction::IsAntiAircraft(gun->ClassFunction())) return true;
    }
    return false;
}

void MPlane::SetGunFire(bool on) {
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (IsPilotGun(VehicleClass(), child)) static_cast<MGun*>(child)->SetContinuousFire(on);
    if (!on) {
        StopShellEffects();
        return;
    }
    // The casings move with the model: a plane without one throws none.
    if (!shellEffects.empty() || !modelRoot || !planeClass || planeClass->shellFrames.empty()) return;
    cEffectDef* def = GetEffectById(planeClass->shellsEfx, false);
    if (!def) return;
    for (const cMatrix4& frame : planeClass->shellFrames)
        shellEffects.push_back(AttachEffect(modelRoot, def, frame, true, false, 0));
    def->Release();
}

void MPlane::StopShellEffects() {
    for (cEffect* effect : shellEffects) {
        if (!effect) continue;
        effect->Stop();
        effect->Release();
    }
    shellEffects.clear();
}
