#pragma once
// Minimal: the weapon role and its step to the next weapon the unit carries, the unit and camera
// it aims from, the aim point, the input switch and the suspension of the gun HUD; it lacks the
// aiming, firing and crosshair and its screen (layout and number), which are not built.
//
// The gun-control screen: the commanded unit's weapons aimed from the view. The HUDs around it
// block its input while they take the pointer (the repair and order crosses) and enable it again.
#include "screens/hud/EntityListener.h"

#include <cstdint>

class MShip;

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
    using RoleSet = uint32_t;
    static constexpr RoleSet RoleBit(int32_t role) { return 1u << role; }

    // "look", "aarole", "aaflakrole", "artilleryrole", "torpedorole", "depthchargerole"; "look"
    // for a role out of range.
    static const char* RoleName(int32_t role);
    // The weapon roles the ship's intact guns fill (the anti-aircraft guns fill "aarole"; no
    // class tells flak guns apart).
    static RoleSet AvailableRoles(const MShip& ship);
    // The first weapon role after current (wrapping round, never "look") that available holds;
    // current when none does.
    static int32_t NextRole(int32_t current, RoleSet available);

    int32_t WeaponRole() const { return weaponRole; }
    void SetWeaponRole(int32_t role) { weaponRole = role >= 0 && role < kRoleCount ? role : kLookRole; }
    bool IsAntiAircraftRole() const { return weaponRole == kAaRole || weaponRole == kAaFlakRole; }
    // Steps to the next weapon the held unit carries (nothing without a ship).
    void StepToNextRole();
    // The weapons go back to "look": the unit's guns are no longer the player's to aim.
    void GiveUpWeaponRoles() { weaponRole = kLookRole; }

    // The unit whose weapons are aimed and the camera they are aimed from; either may be none.
    // Both are held by links, so a deleted one reads as none.
    void SetShipAndCamera(SEntity* ship, SEntity* camera);
    SEntity* Ship() const { return links.GetSubject(); }
    SEntity* Camera() const { return links.GetSecond(); }
    // Where on the screen (0..1 across and down) the weapons aim, with the view's zoom value.
    void SetAimPoint(float x, float y, float zoom) {
        aimX = x;
        aimY = y;
        aimZoom = zoom;
    }
    float AimX() const { return aimX; }
    float AimY() const { return aimY; }
    float AimZoom() const { return aimZoom; }
    // The per-frame step: a role whose weapons the ship has lost falls back to "look".
    void Step();

    // The crosshair parts hide and the input is blocked; enabling gives the input back.
    void BlockInput() { inputBlocked = true; }
    void EnableInput() { inputBlocked = false; }
    bool InputBlocked() const { return inputBlocked; }
    // The order cross hides the gun HUD's weapon items while it is open.
    void Suspend() { suspended = true; }
    void Resume() { suspended = false; }
    bool IsSuspended() const { return suspended; }

private:
    cEntityPairListener links;
    int32_t weaponRole = kLookRole;
    float aimX = 0.5f;
    float aimY = 0.5f;
    float aimZoom = 1.0f;
    bool inputBlocked = false;
    bool suspended = false;
};
