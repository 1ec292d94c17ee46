#include "screens/hud/GunControl.h"

#include "units/Ship.h"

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

void GIGunControl::SetShipAndCamera(SEntity* ship, SEntity* camera) {
    links.SetSubject(ship);
    links.SetSecond(camera);
}

void GIGunControl::Step() {
    if (weaponRole == kLookRole) return;
    const MShip* ship = MShip::FromEntity(Ship());
    if (!ship || !(AvailableRoles(*ship) & RoleBit(weaponRole))) weaponRole = kLookRole;
}
