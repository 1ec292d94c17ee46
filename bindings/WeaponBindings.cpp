// Script functions that fire weapons: the scripted hit-the-target shot, a mount's forced shot
// (with its last or a given dispersion), the loading of a unit's torpedo tubes, the reload of a
// squadron's bomb platforms, whether a plane is reloading them, and a forced release of a plane's
// or a squadron's load.
#include "bindings/BindingFrame.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/devices/DepthChargeLauncherEntity.h"
#include "units/devices/Device.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/weapons/TorpedoEntity.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

MGun* GunOf(SEntity* entity) {
    return entity && entity->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(entity) : nullptr;
}

// The plane itself, or the plane in a squadron's first place (none when that place is empty).
MPlane* PlaneOrFirstOf(SEntity* entity) {
    if (entity && entity->IsType(EntityType::kPlane)) return dynamic_cast<MPlane*>(entity);
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity);
    return squadron ? squadron->PlaneAt(0) : nullptr;
}

} // namespace

// HitTarget(shooter, device class, target, from, to, speed, flag): one projectile of the class's
// first fire mode from "from" toward "to", both in the target's frame.
SCRIPT_BINDING(HitTarget) {
    SEntity* shooter = f.Entity(0);
    const int32_t classId = f.Integer(1);
    SEntity* target = f.Entity(2);
    const cVector3 from = f.Vector(3);
    const cVector3 to = f.Vector(4);
    const float speed = f.Number(5);
    const bool flag = f.Bool(6);
    if (f.Failed()) return 0;
    FireProjectileAtTarget(shooter, classId, target, from, to, speed, flag ? 1 : 0);
    return 0;
}

// GunForceFire(mount): every barrel loaded, then one shot repeating the last dispersion.
SCRIPT_BINDING(GunForceFire) {
    SEntity* entity = f.Entity(0);
    MGun* gun = GunOf(entity);
    if (!gun) return 0;
    for (int32_t i = 0; i < gun->BarrelCount(); ++i)
        gun->SetReloadTime(i, 0.0f, false);
    gun->FireBarrel(true, gun->throwAzimuth, gun->throwRadius);
    return 0;
}

// GunForceFireWithAngle(mount, azimuth, radius): one shot with that dispersion; barrels as they are.
SCRIPT_BINDING(GunForceFireWithAngle) {
    SEntity* entity = f.Entity(0);
    const float azimuth = f.Number(1);
    const float radius = f.Number(2);
    if (MGun* gun = GunOf(entity)) gun->FireBarrel(true, azimuth, radius);
    return 0;
}

// ReloadTorpedoes(unit): every barrel of the unit's torpedo mounts loaded.
SCRIPT_BINDING(ReloadTorpedoes) {
    SEntity* unit = f.Entity(0);
    if (!unit) return 0;
    for (SEntity* child = unit->firstChild; child; child = child->nextSibling) {
        MGun* gun = GunOf(child);
        if (!gun || gun->ClassFunction() != DeviceFunction::kTorpedo) continue;
        for (int32_t i = 0; i < gun->BarrelCount(); ++i)
            gun->SetReloadTime(i, 0.0f, false);
    }
    return 0;
}

// PlaneReloadBombPlatforms(squadron): every plane of the squadron reloads its bomb platforms, and
// the squadron's loadout counts as changed.
SCRIPT_BINDING(PlaneReloadBombPlatforms) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
        if (MPlane* plane = squadron->PlaneAt(place)) plane->ReloadAll();
    squadron->membershipChanged = true;
    return 0;
}

namespace {

// A plane in flight lets its load go at once; one on the ground, landing or going down keeps it.
void ReleaseIfReady(MPlane* plane) {
    if (plane && !plane->IsDead() && plane->State() == PlaneState::kFlying) plane->ForceRelease();
}

} // namespace

// PlaneForceRelease(plane): the plane releases its armed platforms' load when it is flying.
SCRIPT_BINDING(PlaneForceRelease) {
    SEntity* entity = f.Entity(0);
    ReleaseIfReady(entity && entity->IsType(EntityType::kPlane) ? dynamic_cast<MPlane*>(entity) : nullptr);
    return 0;
}

// SquadronForceRelease(squadron): each flying plane of the squadron releases its load.
SCRIPT_BINDING(SquadronForceRelease) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
        ReleaseIfReady(squadron->PlaneAt(place));
    return 0;
}

// GetPlaneIsReloading(plane or squadron): one of the plane's platforms is reloading; false without
// a plane.
SCRIPT_BINDING(GetPlaneIsReloading) {
    const MPlane* plane = PlaneOrFirstOf(f.OptionalEntity(0));
    f.PushBool(plane && plane->IsReloading());
    return 1;
}

namespace {

// Every entity below the unit, children before grandchildren.
template <class Visit> void ForEachDescendant(SEntity* unit, Visit visit) {
    std::vector<SEntity*> queue;
    for (SEntity* child = unit->firstChild; child; child = child->nextSibling)
        queue.push_back(child);
    for (size_t i = 0; i < queue.size(); ++i) {
        visit(queue[i]);
        for (SEntity* child = queue[i]->firstChild; child; child = child->nextSibling)
            queue.push_back(child);
    }
}

} // namespace

// ForceFireDepthCharge(unit): every depth-charge launcher of the unit loads and throws its salvo.
SCRIPT_BINDING(ForceFireDepthCharge) {
    SEntity* unit = f.Entity(0);
    if (!unit) return 0;
    ForEachDescendant(unit, [](SEntity* entity) {
        auto* launcher = entity->IsType(MDepthChargeLauncherEntity::kTypeCode)
                             ? dynamic_cast<MDepthChargeLauncherEntity*>(entity)
                             : nullptr;
        if (!launcher || launcher->removalPending) return;
        for (int32_t i = 0; i < launcher->BarrelCount(); ++i)
            launcher->SetReloadTime(i, 0.0f, false);
        launcher->RequestFire();
    });
    return 0;
}

// KillTorpedoesFromUnit(unit): the unit's torpedoes in the water go; those of others run on.
SCRIPT_BINDING(KillTorpedoesFromUnit) {
    SEntity* unit = f.Entity(0);
    if (!unit || !unit->world) return 0;
    // Collected first: a removal may take a torpedo out of the list being walked.
    std::vector<SEntity*> launched;
    for (SEntity* entity : unit->world->TypeList(EntityType::kTorpedo)) {
        MTorpedoEntity* torpedo = MTorpedoEntity::FromEntity(entity);
        if (torpedo && torpedo->part.Owner() == unit && !torpedo->removalPending) launched.push_back(torpedo);
    }
    for (SEntity* torpedo : launched)
        torpedo->Remove(KillReason::kSoft);
    return 0;
}

// ShipSetTorpedoStock(ship, n): a negative count empties the ship.
SCRIPT_BINDING(ShipSetTorpedoStock) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (ship) ship->SetTorpedoStock(std::max(0, f.Integer(1)));
    return 0;
}

SCRIPT_BINDING(TorpedoSetSwimDepth) {
    MTorpedoEntity* torpedo = MTorpedoEntity::FromEntity(f.Entity(0));
    const float depth = f.Number(1);
    if (torpedo && std::isfinite(depth)) torpedo->swimdepth = depth;
    return 0;
}

// ReplaceDeviceWithEntity(unit, index, object): the object takes the device's place and the
// unit's motion; the device goes. Nothing without such a device or without an object.
SCRIPT_BINDING(ReplaceDeviceWithEntity) {
    SEntity* unit = f.Entity(0);
    const int32_t index = f.Integer(1);
    SEntity* object = f.OptionalEntity(2);
    if (!unit || !object || object == unit) return 0;
    MDevice* device = nullptr;
    for (SEntity* child = unit->firstChild; child && !device; child = child->nextSibling)
        if (auto* candidate = child->IsType(MDevice::kTypeCode) ? dynamic_cast<MDevice*>(child) : nullptr;
            candidate && candidate->platformIndex == index && candidate != object)
            device = candidate;
    if (!device) return 0;
    object->SetWorldMatrix(device->GetWorldMatrix());
    if (MPlane* plane = MPlane::FromEntity(object)) {
        cVector3 velocity;
        unit->GetVelocity(velocity);
        plane->Dynamics().SetWorldVelocity(velocity);
    }
    device->Remove(KillReason::kSoft);
    return 0;
}
