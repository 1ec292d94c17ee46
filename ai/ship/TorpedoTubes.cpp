#include "ai/ship/TorpedoTubes.h"

#include "core/math/Scalar.h"
#include "units/naval/Ship.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/weapons/TorpedoClass.h"

namespace {

constexpr int32_t kTorpedoFunction = 7;

} // namespace

void TorpedoTubes::ListTubes() {
    if (listed) return;
    listed = true;
    if (!ship) return;
    const cVector3 forward = ship->GetWorldMatrix().Axis(2);
    for (MGun* gun : ship->gunLists[kTorpedoFunction]) {
        const cVector3 axis = gun->GetWorldMatrix().Axis(2);
        (axis.x * forward.x + axis.y * forward.y + axis.z * forward.z > 0.0f ? fore : aft).push_back(gun);
        const MDeviceClass* deviceClass = gun->DeviceClass();
        if (const MTorpedo* torpedo = AsTorpedoClass(deviceClass ? deviceClass->GetDefaultBulletClass() : nullptr))
            slowestSpeed = FloatMin(slowestSpeed, torpedo->waterTravelSpeed);
    }
}

int32_t TorpedoTubes::CountReady(const std::vector<MGun*>& tubes, float window) {
    int32_t count = 0;
    for (MGun* gun : tubes) {
        if (!gun->IsDestroyed() && gun->AnyBarrelLoadedBy(window)) ++count;
    }
    return count;
}

float TorpedoTubes::MinReload(const std::vector<MGun*>& tubes) {
    float best = kNoReload;
    for (MGun* gun : tubes) {
        if (!gun->IsDestroyed()) best = FloatMin(best, gun->ShortestLoadTime());
    }
    return best;
}

int32_t TorpedoTubes::CountReadyFore(float window) {
    ListTubes();
    return CountReady(fore, window);
}

int32_t TorpedoTubes::CountReadyAft(float window) {
    ListTubes();
    return CountReady(aft, window);
}

float TorpedoTubes::MinReloadFore() {
    ListTubes();
    return MinReload(fore);
}

float TorpedoTubes::MinReloadAft() {
    ListTubes();
    return MinReload(aft);
}

MGun* TorpedoTubes::FirstTube() {
    ListTubes();
    if (!fore.empty()) return fore.front();
    return aft.empty() ? nullptr : aft.front();
}

float TorpedoTubes::SlowestTorpedoSpeed() {
    ListTubes();
    return slowestSpeed;
}

float TorpedoTubes::RangeAgainst(float reach, float torpedoSpeed, float targetSpeed) {
    // The torpedo runs its reach in reach / speed seconds; a target crossing at its speed is met
    // where the torpedo's run and the target's track close the distance together.
    if (torpedoSpeed <= 0.0f) return reach;
    return reach * torpedoSpeed / (torpedoSpeed + FloatMax(0.0f, targetSpeed));
}

float TorpedoTubes::TorpedoRange(float targetSpeed) {
    MGun* tube = FirstTube();
    if (!tube) return kNoTubeRange;
    const MDeviceClass* deviceClass = tube->DeviceClass();
    if (!deviceClass) return kNoTubeRange;
    const MTorpedo* torpedo = AsTorpedoClass(deviceClass->GetDefaultBulletClass());
    return RangeAgainst(deviceClass->GetDefaultBulletMaxRange(), torpedo ? torpedo->waterTravelSpeed : 0.0f,
                        targetSpeed);
}
