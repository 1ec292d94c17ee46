// The plane's ordnance queries over its platform entities and the exchange of its equipment.
#include "units/air/Plane.h"

#include "units/BulletClass.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/BombPlatformEntity.h"

#include <algorithm>
#include <cfloat>

namespace {

// The platform class's category of the weapon mounts that drop ordnance.
bool IsOrdnanceGun(const MGun& gun) {
    return gun.ClassFunction() == DeviceFunction::kBombPlatform;
}

MBulletClass* OrdnanceClassOf(const MGun& gun) {
    return gun.DeviceClass() ? gun.DeviceClass()->GetDefaultBulletClass() : nullptr;
}

} // namespace

std::vector<MBombPlatformEntity*> MPlane::PlatformEntities() const {
    std::vector<MBombPlatformEntity*> platforms;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (MBombPlatformEntity* platform = MBombPlatformEntity::FromEntity(child))
            if (!platform->removalPending && platforms.size() < kMaxPlatforms) platforms.push_back(platform);
    return platforms;
}

void MPlane::ChangeEquipment(int32_t index) {
    equipmentChanged = true;
    for (MBombPlatformEntity* platform : PlatformEntities())
        platform->Remove(KillReason::kHarm);
    originalEquipmentIndex = index;
    const MVehicleClass* cls = VehicleClass();
    if (const MEquipment* equipment = cls ? cls->GetEquipment(index) : nullptr) CreatePlatforms(*equipment, false, nullptr);
    FindPilotGuns();
}

MBombEntity* MPlane::GetFirstOrdnance() const {
    for (MBombPlatformEntity* platform : PlatformEntities())
        if (MBombEntity* bomb = platform->HangingBomb()) return bomb;
    return nullptr;
}

MBulletClass* MPlane::GetFirstDescriptor() const {
    const std::vector<MBombPlatformEntity*> platforms = PlatformEntities();
    return platforms.empty() ? nullptr : platforms.front()->BulletClass();
}

float MPlane::GetNextReadyTime() const {
    float best = 0.0f;
    for (MBombPlatformEntity* platform : PlatformEntities()) {
        // A platform with a bomb hanging is ready now; an empty one when its reload is done.
        const float ready = platform->IsEmpty() ? platform->GetReloadCountdown() : 0.0f;
        if (ready > 0.0f && (best == 0.0f || ready < best)) best = ready;
    }
    return best;
}

bool MPlane::IsReloading() const {
    for (const MBombPlatformEntity* platform : PlatformEntities())
        if (platform->IsReloading()) return true;
    return false;
}

float MPlane::GetReleaseDuration() const {
    const std::vector<MBombPlatformEntity*> platforms = PlatformEntities();
    float longest = 0.0f;
    for (MBombPlatformEntity* platform : platforms)
        longest = std::max(longest, platform->GetRemainingDropTime());
    const float delay = planeClass ? planeClass->bombDelay : 0.0f;
    return longest + delay * static_cast<float>(std::max(static_cast<int32_t>(platforms.size()) - 1, 0));
}

int32_t MPlane::GetPrimaryWeaponKind() const {
    if (primaryWeaponKind != 0) return primaryWeaponKind;
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        const MGun* gun = child->IsType(MGun::kTypeCode) ? dynamic_cast<const MGun*>(child) : nullptr;
        if (!gun || !IsOrdnanceGun(*gun)) continue;
        const MBulletClass* cls = OrdnanceClassOf(*gun);
        return cls ? cls->kind : 0;
    }
    return 0;
}

bool MPlane::HasOrdnanceGun(int32_t classKind) const {
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        const MGun* gun = child->IsType(MGun::kTypeCode) ? dynamic_cast<const MGun*>(child) : nullptr;
        if (!gun || !IsOrdnanceGun(*gun)) continue;
        const MBulletClass* cls = OrdnanceClassOf(*gun);
        if (cls && cls->kind == classKind && gun->CanFire(true)) return true;
    }
    return false;
}

bool MPlane::HasParatrooperClass() const {
    for (MBombPlatformEntity* platform : PlatformEntities())
        if (const MBulletClass* cls = platform->BulletClass())
            if (cls->kind == ProjectileType::kParatrooper) return true;
    return false;
}

float MPlane::GetTorpedoLimit(int32_t which) const {
    float smallest = FLT_MAX;
    for (MBombPlatformEntity* platform : PlatformEntities())
        if (const MBulletClass* cls = platform->BulletClass())
            if (cls->kind == ProjectileType::kTorpedo) smallest = std::min(smallest, cls->GetDropLimit(which));
    return smallest;
}
