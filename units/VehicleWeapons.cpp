// The unit's lists of its weapon mounts: one per class function and one of all of them.
#include "units/Vehicle.h"
#include "world/device/DeviceClass.h"
#include "world/device/Gun.h"

#include <algorithm>

namespace {

// A mount the unit may fire now: the unit's weapons are not disabled, the mount is not destroyed
// and still in play.
bool CheckUnitFlags(const MVehicle& unit, const MGun& mount) {
    return !unit.weaponsDisabled && !mount.IsDestroyed() && !mount.deadMeat;
}

} // namespace

void MVehicle::RebuildWeaponLists() {
    for (std::vector<SEntity*>& list : weaponsByFunction)
        list.clear();
    weapons.clear();
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        if (child->deadMeat || !child->IsType(MGun::kTypeCode)) continue;
        auto* mount = dynamic_cast<MGun*>(child);
        if (!mount || !CheckUnitFlags(*this, *mount)) continue;
        const int32_t function = mount->ClassFunction();
        if (function >= 0 && function < static_cast<int32_t>(weaponsByFunction.size()))
            weaponsByFunction[static_cast<size_t>(function)].push_back(mount);
        weapons.push_back(mount);
    }
}

void MVehicle::RemoveWeapon(SEntity* mount) {
    for (std::vector<SEntity*>& list : weaponsByFunction)
        list.erase(std::remove(list.begin(), list.end(), mount), list.end());
    weapons.erase(std::remove(weapons.begin(), weapons.end(), mount), weapons.end());
}
