#pragma once
// Minimal: the weapon role, the input switch and the suspension of the gun HUD; it lacks the ship
// and camera it aims from, the aiming, firing and crosshair, the role steps and its screen (layout
// and number), which are not built.
//
// The gun-control screen: the commanded unit's weapons aimed from the view. The HUDs around it
// block its input while they take the pointer (the repair and order crosses) and enable it again.
#include <cstdint>

class GIGunControl {
public:
    // The weapon roles, in the order of their names.
    enum Role : int32_t {
        kLookRole = 0,
        kAaRole = 1,
        kAaFlakRole = 2,
        kArtilleryRole = 3,
        kTorpedoRole = 4,
        kDepthChargeRole = 5,
        kRoleCount
    };
    // "look", "aarole", "aaflakrole", "artilleryrole", "torpedorole", "depthchargerole"; "look"
    // for a role out of range.
    static const char* RoleName(int32_t role);

    int32_t WeaponRole() const { return weaponRole; }
    void SetWeaponRole(int32_t role) { weaponRole = role >= 0 && role < kRoleCount ? role : kLookRole; }
    bool IsAntiAircraftRole() const { return weaponRole == kAaRole || weaponRole == kAaFlakRole; }

    // The crosshair parts hide and the input is blocked; enabling gives the input back.
    void BlockInput() { inputBlocked = true; }
    void EnableInput() { inputBlocked = false; }
    bool InputBlocked() const { return inputBlocked; }
    // The order cross hides the gun HUD's weapon items while it is open.
    void Suspend() { suspended = true; }
    void Resume() { suspended = false; }
    bool IsSuspended() const { return suspended; }

private:
    int32_t weaponRole = kLookRole;
    bool inputBlocked = false;
    bool suspended = false;
};
