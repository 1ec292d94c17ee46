#pragma once
// The gun-control screen: the commanded unit's weapons aimed from the view. Every frame the gun
// group of the weapon role is sent the aiming ray from the camera through the aim point and the
// state of the fire key; the unit turns, aims and fires the group's mounts. The sight shows the
// crosshair, the group and its state, the range under the crosshair, the locked target and a mark
// for each hit the player's shots score. The HUDs around it block its input while they take the
// pointer (the repair and order crosses) and enable it again.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "screens/hud/EntityListener.h"
#include "screens/hud/GunSight.h"
#include "screens/hud/HitMarker.h"
#include "screens/hud/TargetLock.h"

#include <cstdint>
#include <string>

class MShip;
class MVehicle;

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
    // The weapon roles whose gun groups the unit carries and lets the local player direct (the
    // anti-aircraft guns fill "aarole"; no class tells flak guns apart).
    static RoleSet AvailableRoles(const MVehicle& unit);
    // The first weapon role after current (wrapping round, never "look") that available holds;
    // current when none does.
    static int32_t NextRole(int32_t current, RoleSet available);
    // The role a unit's weapons start in: its artillery when it has any, else the first it has.
    static int32_t FirstRole(RoleSet available);
    // The weapon's name in the text tables ("" for "look").
    static const char* RoleTextKey(int32_t role);

    int32_t WeaponRole() const { return weaponRole; }
    void SetWeaponRole(int32_t role) { weaponRole = role >= 0 && role < kRoleCount ? role : kLookRole; }
    bool IsAntiAircraftRole() const { return weaponRole == kAaRole || weaponRole == kAaFlakRole; }
    // Steps to the next weapon the held unit carries (nothing without a unit).
    void StepToNextRole();
    // Takes the unit's first weapon (nothing without a unit).
    void TakeFirstRole();
    // The weapons go back to "look": the unit's guns are no longer the player's to aim (a group
    // that was aimed is told to hold its fire).
    void GiveUpWeaponRoles();

    // The fire key: held fires, its press also launches (a submarine's torpedoes).
    static constexpr int32_t kFireAction = 193;
    // The weapon switch (the next group the unit carries) and the target lock (a press locks the
    // enemy nearest the crosshair, the next releases it).
    static constexpr int32_t kWeaponSwitchAction = 190;
    static constexpr int32_t kTargetLockAction = 191;
    // The gun group a weapon role aims: both anti-aircraft roles the air-defence group 2 (group 1
    // is never the player's), artillery 3, torpedoes 4, depth charges 5; "look" none (0).
    static int32_t GunGroupOfRole(int32_t role);
    // The role of the unit's network part whose owner directs the group (-1 for none).
    static int32_t NetRoleOfGroup(int32_t group);
    // The aiming ray from a camera (its matrix: right, up and forward rows, the position last)
    // through the screen point (0..1 across and down) with the tangent of half the vertical field
    // of view and the aspect; the centre of the screen aims along the camera's forward row.
    struct sAimRay {
        cVector3 origin;
        float heading = 0.0f;
        float pitch = 0.0f;
    };
    static sAimRay AimRay(const cMatrix4& camera, float x, float y, float tanHalfFov, float aspect);
    // Where the ray leaves a sphere of 0.6 of the unit's length round the unit, so that the guns
    // aim past their own hull; where a falling ray meets the water when the sphere's exit lies
    // below it; the ray's origin when it misses the sphere, the point lies behind the origin, or
    // the unit has no length.
    static cVector3 PastOwnHull(MVehicle& unit, const sAimRay& ray);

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
    // The per-frame step: a role whose weapons the ship has lost falls back to "look", then the
    // role's gun group is aimed and fired with the fire key.
    void Step(float dt = 0.0f);
    // The aiming of one frame with the fire key's state: while a group can be directed (a weapon
    // role, a unit and a camera, the input neither blocked nor suspended, and the unit lets the
    // local player direct the group) it is sent the ray and the fire state; a group that was
    // aimed and no longer is gets one message that holds its fire.
    void Aim(bool fireHeld, bool firePressed, float dt);
    // The group the last message went to (0: none is aimed).
    int32_t AimedGroup() const { return aimedGroup; }

    // The target lock: a press of the lock key takes the enemy nearest the crosshair, the next
    // press lets it go, and so does the target's death. While locked the camera turns to keep the
    // target in view and the guns aim where it will be when their shells arrive.
    void ToggleLock();
    SEntity* LockedTarget() const { return lock.Target(); }
    // The aiming ray from the camera's position to where the locked target will be when the
    // group's shells arrive (the ray through the crosshair without a live target).
    sAimRay RayToTarget(const cVector3& origin, SEntity& target, float shellSpeed) const;
    // The ray on the heading a torpedo from the tube at its speed takes to meet the target where
    // it will be (the fallback when it can never catch it).
    static sAimRay InterceptRay(const cVector3& tube, SEntity& target, float torpedoSpeed, const sAimRay& fallback);
    // Whether the local player holds a mount of the unit's gun group (its crew has the others).
    static bool HoldsAMount(MVehicle& unit, int32_t group);
    // Whether a torpedo tube of the unit bears along the world heading.
    static bool AnyTubeBears(MVehicle& unit, float heading);

    // A hit scored by the player's shots (a kill when it destroyed the target): the sight's mark.
    void OnPlayerHit(SEntity* target, bool killed);
    // A unit was destroyed: the message line names it ("Raider sunk").
    void OnUnitDestroyed(SEntity* unit);
    // The message line's text key for a destroyed unit: the display name and "sunk" for a ship,
    // "shot down" for a plane, "destroyed" for anything else.
    static std::string DestroyedMessageKey(const SEntity& unit);
    const cHitMarker& HitMarker() const { return hitMarker; }
    // The sight's texts of the last frame (for tests and the log).
    const cGunSight::sView& SightView() const { return sightView; }
    // The sight goes from the screen (the unit screen hid).
    void HideSight();
    // The sight's layer, once loaded.
    cGuiLayer* SightLayer() const { return sight.LoadedLayer(); }

    // The crosshair parts hide and the input is blocked; enabling gives the input back.
    void BlockInput() { inputBlocked = true; }
    void EnableInput() { inputBlocked = false; }
    bool InputBlocked() const { return inputBlocked; }
    // The order cross hides the gun HUD's weapon items while it is open.
    void Suspend() { suspended = true; }
    void Resume() { suspended = false; }
    bool IsSuspended() const { return suspended; }

private:
    // The group's message: the ray and the fire key's state.
    void SendGroup(MVehicle& unit, int32_t group, const sAimRay& ray, bool fireHeld, bool firePressed);
    // The group last aimed holds its fire and is no longer aimed.
    void HoldFire();
    // The claimed group's role goes back to the unit's crew.
    void ReleaseGroup();
    // The state of a gun group's mounts: ready when one is loaded, else reloading (the shortest
    // time left) or out of ammunition; the range from the first mount to the point under the
    // crosshair (0 when nothing is under it).
    struct sGroupStatus {
        enum State : int32_t { kReady, kReloading, kEmpty };
        State state = kEmpty;
        float reloadSeconds = 0.0f;
        float range = 0.0f;
        int32_t mounts = 0;
    };
    sGroupStatus GroupStatus(MVehicle& unit, int32_t group) const;
    // The sight's view of this frame: the group and its state, the range and the target.
    void ShowSight(MVehicle* unit, int32_t group, const cVector3& origin, float dt);
    // The camera turns to keep the locked target in view.
    void TurnCameraToTarget(SEntity& target);
    // The group's shells fired since the last frame, in the log as the player's salvo.
    void LogSalvo(MVehicle& unit, int32_t group);

    cEntityPairListener links;
    int32_t aimedGroup = 0;
    int32_t claimedGroup = 0;
    // Seconds of game time until an unanswered claim of the group is made again: a count of
    // frames would send a reliable message every few milliseconds on a fast machine, more than a
    // slow link acknowledges, and the link is closed when too many wait.
    static constexpr float kClaimRetrySeconds = 1.0f;
    float claimWait = 0.0f;
    bool heldLogged = false;
    bool firing = false;
    bool switchWasHeld = false;
    bool lockWasHeld = false;
    int32_t shellsSeen = 0;
    int32_t shotsSeen = 0;
    cVector3 lastAimPoint;
    bool lastAimPointValid = false;
    cTargetLock lock;
    cHitMarker hitMarker;
    cGunSight sight;
    cGunSight::sView sightView;
    std::string messageKey;
    float messageTime = 0.0f;
    sAimRay lastRay;
    int32_t weaponRole = kLookRole;
    float aimX = 0.5f;
    float aimY = 0.5f;
    float aimZoom = 1.0f;
    bool inputBlocked = false;
    bool suspended = false;
};
