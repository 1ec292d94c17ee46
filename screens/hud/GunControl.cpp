#include "screens/hud/GunControl.h"

#include "camera/CameraEntity.h"
#include "core/DebugLog.h"
#include "media/InputActionMap.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "scene/Camera.h"
#include "screens/ScreenTable.h"
#include "units/BulletClass.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/cameras/ObjectCamera.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/entity/GunAiming.h"
#include "units/weapons/TorpedoBot.h"
#include "units/weapons/TorpedoClass.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/WorldLighting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// ShortestLoadTime's cap: a barrel that never reloads reads as it.
constexpr float kLoadTimeCap = 3600.0f;

float ShellSpeedOf(const MGun& mount) {
    const MDeviceClass* deviceClass = mount.DeviceClass();
    const MFireMode* mode = deviceClass ? deviceClass->fireModes.At(0) : nullptr;
    return mode && mode->bulletClass ? mode->bulletClass->v0 : 0.0f;
}

float TorpedoSpeedOf(const MGun& mount) {
    const MDeviceClass* deviceClass = mount.DeviceClass();
    const MFireMode* mode = deviceClass ? deviceClass->GetDefaultFireMode() : nullptr;
    const MTorpedo* torpedo = mode ? AsTorpedoClass(mode->bulletClass) : nullptr;
    return torpedo ? torpedo->waterTravelSpeed : 0.0f;
}

MGun* FirstMount(MVehicle& unit, int32_t group) {
    for (SEntity* child = unit.firstChild; child; child = child->nextSibling) {
        auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
        if (mount && unit.GunInGroup(group, *mount)) return mount;
    }
    return nullptr;
}

} // namespace

const char* GIGunControl::RoleName(int32_t role) {
    static const char* const kNames[kRoleCount] = {"look",          "aarole",      "aaflakrole",
                                                   "artilleryrole", "torpedorole", "depthchargerole"};
    return role >= 0 && role < kRoleCount ? kNames[role] : kNames[kLookRole];
}

GIGunControl::RoleSet GIGunControl::AvailableRoles(const MVehicle& unit) {
    static constexpr int32_t kRoles[] = {kAaRole, kArtilleryRole, kTorpedoRole, kDepthChargeRole};
    RoleSet set = 0;
    // The unit answers for the group's owner and kind; a group whose mounts are all lost is gone.
    auto& self = const_cast<MVehicle&>(unit);
    for (int32_t role : kRoles)
        if (unit.CanControlGunGroup(GunGroupOfRole(role)) && FirstMount(self, GunGroupOfRole(role)))
            set |= RoleBit(role);
    return set;
}

int32_t GIGunControl::NextRole(int32_t current, RoleSet available) {
    const int32_t from = current >= 0 && current < kRoleCount ? current : kLookRole;
    for (int32_t step = 1; step < kRoleCount; ++step) {
        const int32_t role = (from + step) % kRoleCount;
        if (role != kLookRole && (available & RoleBit(role))) return role;
    }
    return from;
}

int32_t GIGunControl::FirstRole(RoleSet available) {
    if (available & RoleBit(kArtilleryRole)) return kArtilleryRole;
    return NextRole(kLookRole, available);
}

const char* GIGunControl::RoleTextKey(int32_t role) {
    switch (role) {
    case kAaRole:
        return "ingame.selector_aagun";
    case kAaFlakRole:
        return "ingame.selector_aaflak";
    case kArtilleryRole:
        return "ingame.selector_atrillery";
    case kTorpedoRole:
        return "ingame.guncontrol_torpedotubes";
    case kDepthChargeRole:
        return "ingame.guncontrol_depthcharges";
    default:
        return "";
    }
}

void GIGunControl::StepToNextRole() {
    if (const auto* unit = dynamic_cast<const MVehicle*>(Ship())) {
        const int32_t before = weaponRole;
        weaponRole = NextRole(weaponRole, AvailableRoles(*unit));
        if (weaponRole != before) DebugPrintf("GIGunControl: weapon %s", RoleName(weaponRole));
    }
}

void GIGunControl::TakeFirstRole() {
    if (const auto* unit = dynamic_cast<const MVehicle*>(Ship())) weaponRole = FirstRole(AvailableRoles(*unit));
}

void GIGunControl::GiveUpWeaponRoles() {
    HoldFire();
    ReleaseGroup();
    HideSight();
    weaponRole = kLookRole;
}

void GIGunControl::ReleaseGroup() {
    // The claimed group's mounts go back to their crew.
    if (claimedGroup != 0)
        if (SEntity* unit = Ship()) MNetEntity::SendRoleOwner(unit, 1 << NetRoleOfGroup(claimedGroup), 0);
    claimedGroup = 0;
}

int32_t GIGunControl::GunGroupOfRole(int32_t role) {
    switch (role) {
    case kAaRole:
    case kAaFlakRole:
        return 2;
    case kArtilleryRole:
        return 3;
    case kTorpedoRole:
        return 4;
    case kDepthChargeRole:
        return 5;
    default:
        return 0;
    }
}

int32_t GIGunControl::NetRoleOfGroup(int32_t group) {
    static constexpr int32_t kRoles[6] = {-1, -1, 3, 4, 5, 7};
    return group >= 0 && group < 6 ? kRoles[group] : -1;
}

GIGunControl::sAimRay GIGunControl::AimRay(const cMatrix4& camera, float x, float y, float tanHalfFov, float aspect) {
    const cVector3 right = camera.Axis(0);
    const cVector3 up = camera.Axis(1);
    const cVector3 forward = camera.Axis(2);
    const float across = (2.0f * x - 1.0f) * tanHalfFov * aspect;
    const float down = (1.0f - 2.0f * y) * tanHalfFov;
    cVector3 d = forward + right * across + up * down;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    sAimRay ray;
    ray.origin = camera.Translation();
    if (!(length > 0.0f)) return ray;
    d = d * (1.0f / length);
    ray.heading = std::atan2(d.x, d.z);
    ray.pitch = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    return ray;
}

void GIGunControl::SetShipAndCamera(SEntity* ship, SEntity* camera) {
    // The guns of a ship left behind hold their fire.
    // The lock is the unit's: a movie camera in between keeps it, another unit does not.
    if (ship != Ship()) {
        HoldFire();
        ReleaseGroup();
        lock.Release();
    }
    links.SetSubject(ship);
    links.SetSecond(camera);
}

void GIGunControl::Step(float dt) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(Ship());
    // A role's guns can be lost, and in a session another player can take the group.
    if (weaponRole != kLookRole && (!vehicle || !(AvailableRoles(*vehicle) & RoleBit(weaponRole))))
        weaponRole = kLookRole;
    // Each press steps once, however many frames it is held.
    const bool switchHeld = InputIsActionActive(kWeaponSwitchAction);
    const bool lockHeld = InputIsActionActive(kTargetLockAction);
    if (switchHeld && !switchWasHeld && !inputBlocked && !suspended) StepToNextRole();
    if (lockHeld && !lockWasHeld && !inputBlocked && !suspended) ToggleLock();
    switchWasHeld = switchHeld;
    lockWasHeld = lockHeld;
    hitMarker.Step(dt);
    if (messageTime > 0.0f) {
        messageTime -= dt;
        if (messageTime <= 0.0f) messageKey.clear();
    }
    Aim(InputIsActionActive(kFireAction), InputIsActionDown(kFireAction), dt);
    auto* unit = dynamic_cast<MVehicle*>(Ship());
    auto* camera = dynamic_cast<MCameraEntity*>(Camera());
    // The sight is no screen's own: while the screens of play stand aside for an overlay (a menu,
    // a pausing hint, a cut-scene) it stands aside with them.
    const cScreenTable* screens = cScreenTable::Instance();
    if (!unit || !camera || (screens && screens->AnyShiftedAside())) {
        HideSight();
        return;
    }
    cMatrix4 matrix;
    camera->GetCameraMatrix(matrix);
    ShowSight(unit, GunGroupOfRole(weaponRole), matrix.Translation(), dt);
}

void GIGunControl::HideSight() {
    sight.Hide();
    sightView = {};
}

void GIGunControl::ToggleLock() {
    if (lock.Target()) {
        lock.Release();
        DebugPrintf("GIGunControl: lock released");
        return;
    }
    auto* unit = Ship();
    auto* camera = dynamic_cast<MCameraEntity*>(Camera());
    if (!unit || !camera) return;
    cMatrix4 matrix;
    camera->GetCameraMatrix(matrix);
    const sAimRay ray = AimRay(matrix, aimX, aimY, 0.0f, 1.0f);
    SEntity* target = cTargetLock::Choose(ray.origin, Vec3FromPitchHeading(ray.pitch, ray.heading), unit->party);
    lock.Lock(target);
    if (target) DebugPrintf("GIGunControl: lock %s", target->GetName());
}

cVector3 GIGunControl::PastOwnHull(MVehicle& unit, const sAimRay& ray) {
    // The camera looks over the unit: a ray through the crosshair would first meet the unit's
    // own hull, so it starts where it leaves a sphere round the unit (half its length and a
    // little more), while that point is above the water.
    const MVehicleClass* cls = unit.VehicleClass();
    const float radius = cls ? 0.6f * cls->length : 0.0f;
    if (!(radius > 0.0f)) return ray.origin;
    const cVector3 dir = Vec3FromPitchHeading(ray.pitch, ray.heading);
    const cVector3 m = ray.origin - unit.GetWorldPosition();
    const float b = m.x * dir.x + m.y * dir.y + m.z * dir.z;
    const float c = m.x * m.x + m.y * m.y + m.z * m.z - radius * radius;
    const float k = b * b - c;
    if (k < 0.0f) return ray.origin;
    const float exit = -b + std::sqrt(k);
    if (exit <= 0.0f) return ray.origin;
    const cVector3 out = ray.origin + dir * exit;
    if (out.y > 0.0f) return out;
    // Looking down, the ray meets the water inside the sphere: that is where it points. From the
    // camera it would first meet the deck below it, and the guns would aim at their own ship.
    if (dir.y < 0.0f && ray.origin.y > 0.0f) return ray.origin + dir * (ray.origin.y / -dir.y);
    return ray.origin;
}

GIGunControl::sAimRay GIGunControl::RayToTarget(const cVector3& origin, SEntity& target, float shellSpeed) const {
    cVector3 at = target.GetWorldPosition();
    // Where the target will be when a shell gets there (the flight taken as the straight distance
    // at the muzzle speed); the water line, since a shell aimed lower falls short.
    const cVector3 d = at - origin;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (shellSpeed > 0.0f) target.PredictPosition(at, distance / shellSpeed);
    at.y = std::max(at.y, 0.0f);
    cVector3 dir = at - origin;
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    sAimRay ray;
    ray.origin = origin;
    if (!(length > 0.0f)) return ray;
    dir = dir * (1.0f / length);
    ray.heading = std::atan2(dir.x, dir.z);
    ray.pitch = std::asin(std::clamp(dir.y, -1.0f, 1.0f));
    return ray;
}

GIGunControl::sAimRay GIGunControl::InterceptRay(const cVector3& tube, SEntity& target, float torpedoSpeed,
                                               const sAimRay& fallback) {
    cVector3 velocity;
    target.GetVelocity(velocity);
    velocity.y = 0.0f;
    cVector3 meet;
    if (!MTorpedoBot::SolveTorpedoIntercept(tube, target.GetWorldPosition(), torpedoSpeed, velocity, meet))
        return fallback;
    const float dx = meet.x - tube.x;
    const float dz = meet.z - tube.z;
    if (dx == 0.0f && dz == 0.0f) return fallback;
    sAimRay ray = fallback;
    ray.heading = std::atan2(dx, dz);
    ray.pitch = 0.0f;
    return ray;
}

bool GIGunControl::HoldsAMount(MVehicle& unit, int32_t group) {
    const int32_t local = g_World ? g_World->localPlayer : -1;
    for (SEntity* child = unit.firstChild; child; child = child->nextSibling) {
        auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
        if (mount && unit.GunInGroup(group, *mount) &&
            MNetEntity::RoleOwnerSlot(*mount, MNetEntity::kRoleControllerBase) == local)
            return true;
    }
    return false;
}

bool GIGunControl::AnyTubeBears(MVehicle& unit, float heading) {
    for (SEntity* child = unit.firstChild; child; child = child->nextSibling) {
        auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
        if (mount && unit.GunInGroup(4, *mount) && unit.TubeTurnForHeading(*mount, heading) != MVehicle::kNoBearing)
            return true;
    }
    return false;
}

void GIGunControl::TurnCameraToTarget(SEntity& target) {
    auto* camera = dynamic_cast<MObjectCamera*>(Camera());
    SEntity* followed = camera ? camera->GetFollowedEntity() : nullptr;
    if (!followed) return;
    const cVector3 d = target.GetWorldPosition() - followed->GetWorldPosition();
    if (d.x == 0.0f && d.z == 0.0f) return;
    // The orbit's yaw is the negated heading it looks along.
    camera->yaw = -std::atan2(d.x, d.z);
}

void GIGunControl::OnPlayerHit(SEntity* target, bool killed) {
    if (!target) return;
    hitMarker.OnHit(killed);
    DebugPrintf("GIGunControl: %s %s", killed ? "kill" : "hit", target->GetName());
}

std::string GIGunControl::DestroyedMessageKey(const SEntity& unit) {
    const char* what = unit.IsType(EntityType::kShip)    ? "ingame.guncontrol_sunk"
                       : unit.IsType(EntityType::kPlane) ? "ingame.guncontrol_shotdown"
                                                         : "ingame.guncontrol_destroyed";
    return std::string(unit.GetGuiName()) + "|. |" + what;
}

void GIGunControl::OnUnitDestroyed(SEntity* unit) {
    if (!unit) return;
    messageKey = DestroyedMessageKey(*unit);
    messageTime = 4.0f;
    DebugPrintf("GIGunControl: destroyed %s", unit->GetName());
}

void GIGunControl::ShowSight(MVehicle* unit, int32_t group, const cVector3& origin, float dt) {
    cGunSight::sView view;
    view.message = messageKey;
    view.mark = hitMarker.Shown();
    if (group != 0 && !inputBlocked && !suspended) {
        view.crosshair = true;
        const sGroupStatus status = GroupStatus(*unit, group);
        std::string weapon = RoleTextKey(weaponRole);
        if (group == 4 && !AnyTubeBears(*unit, lastRay.heading)) {
            weapon += "|. - |ingame.guncontrol_nobearing";
        } else if (status.state == sGroupStatus::kReady) {
            weapon += "|. - |ingame.guncontrol_ready";
        } else if (status.state == sGroupStatus::kReloading) {
            char seconds[32];
            std::snprintf(seconds, sizeof(seconds), "|. %.1f s", status.reloadSeconds);
            weapon += "|. - |ingame.guncontrol_reloading";
            weapon += seconds;
        } else {
            weapon += "|. - |ingame.guncontrol_noammo";
        }
        view.weapon = weapon;
        if (status.range > 0.0f) {
            char metres[48];
            std::snprintf(metres, sizeof(metres), "|. %d m", static_cast<int32_t>(status.range + 0.5f));
            view.range = std::string("ingame.guncontrol_range") + metres;
        } else {
            view.range = "ingame.guncontrol_range|. -";
        }
    }
    if (SEntity* target = lock.Target()) {
        const cVector3 d = target->GetWorldPosition() - origin;
        char metres[48];
        std::snprintf(metres, sizeof(metres), "|. %d m",
                      static_cast<int32_t>(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) + 0.5f));
        view.target = std::string("ingame.guncontrol_locked|. |") + target->GetGuiName() + metres;
    }
    (void)dt;
    sightView = view;
    sight.Show(view);
}

GIGunControl::sGroupStatus GIGunControl::GroupStatus(MVehicle& unit, int32_t group) const {
    sGroupStatus status;
    bool anyLoading = false;
    float shortest = MGun::kNoReload;
    for (SEntity* child = unit.firstChild; child; child = child->nextSibling) {
        auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
        if (!mount || !unit.GunInGroup(group, *mount)) continue;
        ++status.mounts;
        const float load = mount->ShortestLoadTime();
        if (load <= 0.0f) status.state = sGroupStatus::kReady;
        // A barrel that never reloads (no stock left) reads as the cap.
        if (load > 0.0f && load < kLoadTimeCap) {
            anyLoading = true;
            shortest = std::min(shortest, load);
        }
        if (status.range == 0.0f && lastAimPointValid) {
            const cVector3 d = lastAimPoint - mount->GetWorldPosition();
            const float range = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            if (range < kFarAimDistance * 0.5f) status.range = range;
        }
    }
    if (status.state != sGroupStatus::kReady) status.state = anyLoading ? sGroupStatus::kReloading : sGroupStatus::kEmpty;
    if (status.state == sGroupStatus::kReloading) status.reloadSeconds = shortest;
    return status;
}

void GIGunControl::LogSalvo(MVehicle& unit, int32_t group) {
    // Shots are the barrels fired; shells the projectiles made (a firing group's mounts share one
    // projectile that strikes for all of them).
    int32_t shots = 0;
    int32_t shells = 0;
    for (SEntity* child = unit.firstChild; child; child = child->nextSibling) {
        auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
        if (!mount || !unit.GunInGroup(group, *mount)) continue;
        shots += mount->shotsFired;
        shells += mount->projectilesCreated;
    }
    if (shots > shotsSeen && firing)
        DebugPrintf("GIGunControl: salvo group %d %s, %d shots, %d shells", group, unit.GetName(), shots - shotsSeen,
                    shells - shellsSeen);
    shotsSeen = shots;
    shellsSeen = shells;
}

void GIGunControl::Aim(bool fireHeld, bool firePressed, float dt) {
    auto* unit = dynamic_cast<MVehicle*>(Ship());
    auto* camera = dynamic_cast<MCameraEntity*>(Camera());
    const int32_t group = GunGroupOfRole(weaponRole);
    if (!unit || !camera || group == 0 || inputBlocked || suspended) {
        HoldFire();
        return;
    }
    if (group != aimedGroup) HoldFire();
    // The group's role is asked for first: the unit hands the group's mounts to the player (in a
    // session once the host has given it), and a mount nobody owns is left to its crew.
    if (group != claimedGroup) {
        ReleaseGroup();
        MNetEntity::SendRoleOwner(unit, 1 << NetRoleOfGroup(group), 1);
        claimedGroup = group;
        claimWait = kClaimRetrySeconds;
    } else if (!HoldsAMount(*unit, group) && (claimWait -= dt) <= 0.0f) {
        // A claim made before the scene ran, or one the host has not answered, is made again now
        // and then until the mounts are the player's: till then their crews fire, not the key.
        MNetEntity::SendRoleOwner(unit, 1 << NetRoleOfGroup(group), 1);
        claimWait = kClaimRetrySeconds;
    }
    if (!unit->CanControlGunGroup(group)) {
        HoldFire();
        return;
    }
    const bool holds = HoldsAMount(*unit, group);
    if (holds && !heldLogged) DebugPrintf("GIGunControl: holds group %d %s", group, unit->GetName());
    heldLogged = holds;
    cMatrix4 matrix;
    camera->GetCameraMatrix(matrix);
    float tanHalfFov = 0.0f;
    float aspect = 1.0f;
    const cCamera* view = camera->Node() ? camera->Node() : (g_World ? g_World->camera.Get() : nullptr);
    if (view) {
        tanHalfFov = std::tan(0.5f * view->GetFov());
        aspect = view->GetAspect();
    }
    sAimRay ray = AimRay(matrix, aimX, aimY, tanHalfFov, aspect);
    ray.origin = PastOwnHull(*unit, ray);
    MGun* first = FirstMount(*unit, group);
    if (SEntity* target = lock.Target()) {
        TurnCameraToTarget(*target);
        // The artillery and the launchers aim where the target will be; the air guns lead on
        // their own.
        if (group == 3 || group == 5) ray = RayToTarget(ray.origin, *target, first ? ShellSpeedOf(*first) : 0.0f);
        // The tubes launch on the heading that meets the target.
        if (group == 4 && first)
            ray = InterceptRay(first->GetWorldPosition(), *target, TorpedoSpeedOf(*first), ray);
    }
    // The point under the crosshair, for the sight's range.
    lastAimPointValid = first != nullptr;
    if (first) ComputeAimPoint(*unit, ray.origin, Vec3FromPitchHeading(ray.pitch, ray.heading), lastAimPoint, *first);
    LogSalvo(*unit, group);
    if (fireHeld && !firing) DebugPrintf("GIGunControl: fire group %d %s", group, unit->GetName());
    firing = fireHeld;
    SendGroup(*unit, group, ray, fireHeld, firePressed);
    aimedGroup = group;
    lastRay = ray;
}

void GIGunControl::SendGroup(MVehicle& unit, int32_t group, const sAimRay& ray, bool fireHeld, bool firePressed) {
    MVehicleGunControlMsg message;
    message.weaponGroup = static_cast<uint32_t>(group);
    message.aimPoint = ray.origin;
    message.firstAngle = ray.heading;
    message.secondAngle = std::clamp(ray.pitch, -1.57f, 1.57f);
    message.fireHeld = fireHeld;
    message.firePressed = firePressed;
    MNetEntity::PostMessage(&unit, message, 0);
}

void GIGunControl::HoldFire() {
    if (aimedGroup == 0) return;
    if (auto* unit = dynamic_cast<MVehicle*>(Ship())) SendGroup(*unit, aimedGroup, lastRay, false, false);
    aimedGroup = 0;
    firing = false;
}
