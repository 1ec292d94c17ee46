#pragma once
// The ship captain camera (type 80 besides the orbit camera's codes): it orbits the followed ship
// on an ellipsoid sized by the ship's class, sways sideways with the hull and, once the ship is
// dead, keeps its placement aligned with the world instead of with the wreck's heading.
#include "units/cameras/ObjectCamera.h"

class MShipCamera : public MObjectCamera {
public:
    static constexpr int32_t kShipCameraCode = 80;
    static constexpr int32_t kTorpedoBoatCode = 14;

    MShipCamera() { minPitch = -0.5235988f; }

    bool IsType(int32_t code) const override { return code == kShipCameraCode || MObjectCamera::IsType(code); }
    void UpdateFrame(float dt) override;
    void TakeOverView(MCameraEntity* previous) override;
    const char* GetViewModeName() const override;
    // None while the skip flag holds the placement of PlaceImmediately.
    SEntity* GetFollowedEntity() override { return skip ? nullptr : followed.Get(); }
    // The camera matrix of the last update before the zoom, with a node and a ship; else the
    // identity.
    void GetViewMatrix(cMatrix4& out) override;

    // Places the camera at once behind the ship, turned by x from its yaw, with the pitch limited
    // to the upper three quarters of its range below the horizon; the next update keeps it.
    void PlaceImmediately(float x);

    // Set by PlaceImmediately (and by the screens when they re-attach the camera); cleared by the
    // next update.
    bool skip = false;
    // Set once the followed ship died: the placement no longer turns with the ship.
    bool worldAligned = false;

private:
    bool HasModelObject() const { return modelObject || worldAligned; }
};
