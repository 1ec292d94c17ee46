#pragma once
// The ship captain screen (70): the player steers the commanded ship from the bridge. Two input
// axes become engine and rudder orders, sent to the ship's helm in quarter and sixth steps; the
// landing key lands troops. The bridge camera follows the ship; the camera-control and gun-control
// screens take it and the ship.
#include "screens/Interface.h"
#include "screens/hud/EntityListener.h"

#include <cstdint>

class MShip;
class MShipCamera;
class SEntity;

class GIShipCaptain : public GInterface {
public:
    static constexpr int32_t GIID_SHIPCAPTAIN = 70;
    static constexpr int32_t kThrottleAction = 147;
    static constexpr int32_t kRudderAction = 148;
    static constexpr int32_t kLandingAction = 149;
    // The helm's role (1) and every role but the command role (1 to 8), as masks.
    static constexpr int32_t kHelmRoleMask = 2;
    static constexpr int32_t kCrewRolesMask = 510;

    // What a frame of the helm reads.
    struct sHelmInput {
        float dt = 0.0f;
        float throttle = 0.0f;
        float rudder = 0.0f;
        // The throttle is bound to an axis, and that axis is live at the input map's level.
        bool throttleAxis = false;
        bool throttleLive = true;
        // The ship takes steering (its vehicle flag), the player commands it (role 0) and the map
        // screen is open.
        bool controllable = true;
        bool commands = true;
        bool mapOpen = false;
        // The ship's current engine and rudder orders, taken over with the helm.
        float shipEngine = 0.0f;
        float shipRudder = 0.0f;
    };
    // What it asks of the ship.
    struct sHelmOutput {
        bool claim = false;
        bool release = false;
        bool send = false;
        float engine = 0.0f;
        float rudder = 0.0f;
    };

    GIShipCaptain() : GInterface(GIID_SHIPCAPTAIN) {}
    ~GIShipCaptain() override = default;

    void Update(float dt) override;
    // The controlled unit changed (null: not a ship).
    void SetShip(MShip* ship);
    MShip* Ship() const;
    MShipCamera* Camera() const;

    // One frame of the helm. The helm is held from the first steering input until it is given up
    // (the map opens, the ship changes or the screen hides).
    sHelmOutput StepHelm(const sHelmInput& in);
    // What a press of the landing key does: a landing ship attack-moves on its landing target,
    // another ship is told to start landing; nothing when the ship cannot land now, the player
    // does not command it, or a landing ship has no target.
    enum LandingOrder : int32_t { kNoLanding, kAttackMoveToTarget, kStartLandingMessage };
    static LandingOrder ChooseLanding(bool pressed, bool canLand, bool commands, bool landingShip, bool hasTarget);

    // Starts a ship's helm: the orders it has and the throttle's value to latch.
    void TakeOver(float shipEngine, float shipRudder, float throttleValue);

    float engineOrder = 0.0f;
    float rudderOrder = 0.0f;
    // An axis throttle counts only once it has moved from where it stood at the takeover.
    bool throttleLatched = false;
    float lastThrottleValue = 0.0f;
    bool helmHeld = false;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void GiveUpHelm(MShip* ship);
    void AttachCamera(MShip& ship);
    void StepLanding(MShip& ship, bool commands);

    cEntityPairListener links;
};
