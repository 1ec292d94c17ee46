#include "screens/hud/GunControl.h"

#include "camera/CameraEntity.h"
#include "media/InputActionMap.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "scene/Camera.h"
#include "screens/SessionChecks.h"
#include "units/Ship.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

const char* GIGunControl::RoleName(int32_t role) {
    static const char* const kNames[kRoleCount] = {"look",          "aarole",      "aaflakrole",
                                                   "artilleryrole", "torpedorole", "depthchargerole"};
    return role >= 0 && role < kRoleCount ? kNames[role] : kNames[kLookRole];
}

GIGunControl::RoleSet GIGunControl::AvailableRoles(const MShip& ship) {
    // The ship keeps the share of its intact guns as artillery, anti-aircraft, torpedo, depth
    // charge.
    static constexpr int32_t kRoleOfPower[4] = {kArtilleryRole, kAaRole, kTorpedoRole, kDepthChargeRole};
    RoleSet set = 0;
    for (size_t i = 0; i < ship.firePowerRatio.size(); ++i)
        if (ship.firePowerRatio[i] > 0.0f) set |= RoleBit(kRoleOfPower[i]);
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

void GIGunControl::StepToNextRole() {
    if (const MShip* ship = MShip::FromEntity(Ship())) weaponRole = NextRole(weaponRole, AvailableRoles(*ship));
}

void GIGunControl::GiveUpWeaponRoles() {
    HoldFire();
    weaponRole = kLookRole;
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
    if (ship != Ship()) {
        HoldFire();
        claimedGroup = 0;
    }
    links.SetSubject(ship);
    links.SetSecond(camera);
}

void GIGunControl::Step() {
    if (weaponRole != kLookRole) {
        const MShip* ship = MShip::FromEntity(Ship());
        if (!ship || !(AvailableRoles(*ship) & RoleBit(weaponRole))) weaponRole = kLookRole;
    }
    Aim(InputIsActionActive(kFireAction), InputIsActionDown(kFireAction));
}

void GIGunControl::Aim(bool fireHeld, bool firePressed) {
    auto* unit = dynamic_cast<MVehicle*>(Ship());
    auto* camera = dynamic_cast<MCameraEntity*>(Camera());
    const int32_t group = GunGroupOfRole(weaponRole);
    if (!unit || !camera || group == 0 || inputBlocked || suspended) {
        HoldFire();
        return;
    }
    if (group != aimedGroup) HoldFire();
    // In a session the group's role is asked for first; the unit lets the player direct the group
    // once the host has given it.
    if (group != claimedGroup) {
        if (session_checks::InSession()) MNetEntity::SendRoleOwner(unit, 1 << NetRoleOfGroup(group), 1);
        claimedGroup = group;
    }
    if (!unit->CanControlGunGroup(group)) {
        HoldFire();
        return;
    }
    cMatrix4 matrix;
    camera->GetCameraMatrix(matrix);
    float tanHalfFov = 0.0f;
    float aspect = 1.0f;
    const cCamera* view = camera->Node() ? camera->Node() : (g_World ? g_World->camera.Get() : nullptr);
    if (view) {
        tanHalfFov = std::tan(0.5f * view->GetFov());
        aspect = view->GetAspect();
    }
    const sAimRay ray = AimRay(matrix, aimX, aimY, tanHalfFov, aspect);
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
}
