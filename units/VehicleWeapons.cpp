// The unit's lists of its gun mounts: one per gun function and one of all of them, with the
// ranges and strengths per function and the air-defence summary.
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"

#include <algorithm>

namespace {

// The shell of the mount's class slot, or null.
const MBulletClass* ShellOf(const MGun& mount, int32_t slot) {
    const MDeviceClass* deviceClass = mount.DeviceClass();
    const MFireMode* mode = deviceClass ? deviceClass->fireModes.At(slot) : nullptr;
    return mode ? mode->bulletClass : nullptr;
}

bool HasShells(const MGun& mount) {
    const MDeviceClass* deviceClass = mount.DeviceClass();
    return deviceClass && deviceClass->fireModes.Count() > 0;
}

MGun* AsMount(SEntity* child) {
    return child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
}

} // namespace

bool MVehicle::IsGunOperational(const MGun& mount) const {
    return !inferiorFailure && !mount.IsDestroyed() && !mount.deadMeat;
}

bool MVehicle::GunInGroup(int32_t group, const MGun& mount) const {
    if (!IsGunOperational(mount)) return false;
    const int32_t function = mount.ClassFunction();
    switch (group) {
    case 1:
    case 2:
        return DeviceFunction::IsAntiAircraft(function);
    case 3:
        return DeviceFunction::IsArtillery(function);
    case 4:
        return function == DeviceFunction::kTorpedo;
    case 5:
        return function == DeviceFunction::kDepthCharge || function == DeviceFunction::kDepthChargeLauncher;
    default:
        return false;
    }
}

void MVehicle::RebuildGunLists() {
    hasTorpedoTubes = false;
    for (std::vector<MGun*>& list : gunLists)
        list.clear();
    allGuns.clear();
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        MGun* mount = AsMount(child);
        if (!mount || mount->deadMeat) continue;
        const int32_t function = mount->ClassFunction();
        if (function == DeviceFunction::kTorpedo) hasTorpedoTubes = true;
        if (!IsGunOperational(*mount)) continue;
        if (function >= 0 && function < kGunFunctions) gunLists[static_cast<size_t>(function)].push_back(mount);
        allGuns.push_back(mount);
    }

    artilleryRange = maxGunRange = kMinGunRange;
    for (int32_t i = 0; i < kGunFunctions; ++i) {
        float& range = gunRange[static_cast<size_t>(i)];
        float& strength = gunStrength[static_cast<size_t>(i)];
        range = kMinGunRange;
        strength = 0.0f;
        for (MGun* mount : gunLists[static_cast<size_t>(i)]) {
            const MBulletClass* first = ShellOf(*mount, 0);
            const float r = HasShells(*mount) ? (first ? first->maxRange : 0.0f) : 1.0f;
            range = std::max(range, r);
            const bool dual = i == DeviceFunction::kLightArtilleryFlak;
            const MBulletClass* second = dual ? ShellOf(*mount, 1) : nullptr;
            if (second) range = std::max(range, second->maxRange);
            if (DeviceFunction::IsArtillery(mount->ClassFunction())) artilleryRange = std::max(artilleryRange, r);
            maxGunRange = std::max(maxGunRange, r);
            const MBulletClass* counted = dual ? second : first;
            if (HasShells(*mount) && counted) strength += (counted->damageMin + counted->damageMax) * 0.5f;
        }
    }
}

void MVehicle::RemoveGunFromLists(MGun* mount) {
    if (!mount) return;
    allGuns.erase(std::remove(allGuns.begin(), allGuns.end(), mount), allGuns.end());
    const int32_t function = mount->ClassFunction();
    if (function < 0 || function >= kGunFunctions) return;
    std::vector<MGun*>& list = gunLists[static_cast<size_t>(function)];
    list.erase(std::remove(list.begin(), list.end(), mount), list.end());
}

void MVehicle::GunsFirst(const int32_t* functions, GunIterator& it) const {
    it = GunIterator{};
    for (int32_t i = 0; functions[i] >= 0 && functions[i] < kGunFunctions; ++i) {
        const std::vector<MGun*>& list = gunLists[static_cast<size_t>(functions[i])];
        if (list.empty()) continue;
        it.listIndex = i;
        it.current = list.front();
        return;
    }
}

void MVehicle::GunsNext(const int32_t* functions, GunIterator& it) const {
    if (!it.current) return;
    const std::vector<MGun*>& list = gunLists[static_cast<size_t>(functions[it.listIndex])];
    if (static_cast<size_t>(it.position + 1) < list.size()) {
        ++it.position;
        it.current = list[static_cast<size_t>(it.position)];
        return;
    }
    it.current = nullptr;
    for (int32_t i = it.listIndex + 1; functions[i] >= 0 && functions[i] < kGunFunctions; ++i) {
        const std::vector<MGun*>& next = gunLists[static_cast<size_t>(functions[i])];
        if (next.empty()) continue;
        it.listIndex = i;
        it.position = 0;
        it.current = next.front();
        return;
    }
}

void MVehicle::ComputeAntiAirSummary() {
    antiAirMuzzleVelocity = -1.0f;
    antiAirAddsSpeed = false;
    float longest = 0.0f;
    bool first = true;
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        const MGun* mount = AsMount(child);
        if (!mount) continue;
        const int32_t function = mount->ClassFunction();
        int32_t slot = -1;
        if (function == DeviceFunction::kPlaneGun || function == DeviceFunction::kAaMachineGun ||
            function == DeviceFunction::kFlak)
            slot = 0;
        else if (function == DeviceFunction::kLightArtilleryFlak)
            slot = 1;
        if (slot < 0) continue;
        const MBulletClass* shell = ShellOf(*mount, slot);
        if (!shell) continue;
        longest = std::max(longest, shell->maxRange);
        if (first) antiAirMuzzleVelocity = shell->v0;
        first = false;
        if (mount->DeviceClass()->addsSpeed) antiAirAddsSpeed = true;
    }
    antiAirRangeSquared = longest * longest;
}
