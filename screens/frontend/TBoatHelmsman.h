#pragma once
// The torpedo-boat helmsman view (screen 74): the player steers a small ship from a camera that
// follows it, looking through the binoculars of the camera-control screen, which turns and zooms
// the view; the gun-control screen aims the ship's weapons at the centre of the view. The screen
// has no elements of its own. It keeps the speed the player asks for, takes the ship's helm role on
// the first steering or speed input and gives it back when the map opens, and drives the helm in
// quarter speed steps. It owns the camera, which it makes on first use and keeps for the scene.
#include "screens/Interface.h"
#include "screens/hud/EntityListener.h"

#include <cstdint>

class GICameraControl;
class GIGunControl;
class MShip;
class MShipCamera;
class SEntity;

class GITBoatHelmsman : public GInterface {
public:
    static constexpr int32_t GIID_TBOATHELMSMAN = 74;
    static constexpr int32_t kSpeedAction = 147;
    static constexpr int32_t kSteerAction = 148;
    // Held: the boat's turbo. The key has been called the boat's stop, but the helm keeps it as
    // its boost, which drives a type-14 boat at its turbo speed while its energy lasts.
    static constexpr int32_t kBoostAction = 259;
    // Numeric keypad 7 on the first keyboard: the developer's reload of the ship tuning.
    static constexpr int32_t kReloadShipGlobalsKey = 0x47;
    // Role 1 (the helm) alone, and the roles 1 to 8 that the view gives up when it goes.
    static constexpr int32_t kHelmRoleMask = 2;
    static constexpr int32_t kCrewRolesMask = 510;
    // The helmsman camera looks up to 89 degrees up and down.
    static constexpr float kPitchLimit = 1.553343f;
    static constexpr float kMinSpeed = -0.5f;
    static constexpr float kMaxSpeed = 1.0f;
    // Inputs at most this far from rest do not take the helm.
    static constexpr float kDeadZone = 0.1f;

    // What a frame of the helm reads.
    struct sHelmInput {
        float dt = 0.0f;
        float steer = 0.0f;
        float throttle = 0.0f;
        // An input bound to the speed action reports itself engaged (a lever), and the action's
        // record has its second byte set: the lever's position is the speed.
        bool throttleEngaged = false;
        bool throttleByteSet = false;
        bool boostHeld = false;
        // The ship's helm is not blocked, and the local player owns the ship (role 0) and its helm
        // (role 1).
        bool helmFree = true;
        bool ownsUnit = false;
        bool ownsHelm = false;
    };
    // What it asks of the ship: the role message taking the helm, and the helm (driven while the
    // helm is owned).
    struct sHelmOutput {
        bool takeHelm = false;
        bool drive = false;
        float speed = 0.0f;
        float rudder = 0.0f;
        bool boost = false;
    };

    GITBoatHelmsman() : GInterface(GIID_TBOATHELMSMAN) {}
    ~GITBoatHelmsman() override = default;

    void Create() override;
    void Update(float dt) override;
    // The ship the in-game view steers through this screen (none: no ship).
    void SetUnit(SEntity* unit);
    MShip* Unit() const;
    MShipCamera* Camera() const;

    // One frame of the helm for a ship that takes steering: the speed setting moves, the helm is
    // taken on an input beyond the dead zone and driven while it is owned.
    sHelmOutput StepHelm(const sHelmInput& in);
    // The speed the helm is set to: the setting in quarter steps.
    static float QuarterSpeed(float setting);
    // Single play: the helm is held (in a session the ship's role 1 tells).
    bool IsHelmHeld() const { return helmHeld; }

    // The requested speed, -0.5 to 1.0; taken from the ship when the view starts.
    float speedSetting = 0.0f;
    bool boostHeld = false;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    // Makes the camera when there is none, attaches it to the ship and hands it to the view, the
    // camera-control and the gun-control screens.
    void AttachCamera(MShip* ship);
    void TakeSpeedFromUnit();
    // Whether the local player holds the ship's role, and the role-owner message taking or giving
    // back the roles of the mask (in a session; single play keeps the helm here).
    bool OwnsRole(const MShip& ship, int32_t role) const;
    void SendRoles(MShip* ship, int32_t mask, bool take);

    // The ship first, the camera second.
    cEntityPairListener links;
    // Single play: the helm is held since the first input.
    bool helmHeld = false;
};
