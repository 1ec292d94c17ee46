#pragma once
// The view of a released torpedo (type 78 besides the camera codes; also used when there is no
// projectile): it stays low behind the projectile, clear of ships in between, and looks along its
// heading. It hands its matrix straight to the camera node: no shake, no velocity, no clearance.
#include "camera/CameraEntity.h"
#include "units/cameras/CameraLink.h"

class MTorpedoCamera : public MCameraEntity {
public:
    static constexpr int32_t kProjectileCameraCode = 78;
    static constexpr float kSlice = 0.03f;

    bool IsType(int32_t code) const override { return code == kProjectileCameraCode || MCameraEntity::IsType(code); }
    void UpdateFrame(float dt) override;

    // Follows the projectile (or none) from where the game's camera stands now.
    void Setup(SEntity* projectile);
    SEntity* Projectile() const { return projectile.Get(); }

    cVector3 target;
    cVector3 smoothedDesired;
    cVector3 smoothedForward;
    cVector3 smoothedUp;

private:
    cCameraLink projectile;
};

// Hands the entity's local matrix to its camera node (the game's camera node for projectile views).
void HandMatrixToNode(MCameraEntity& camera);
// The world matrix of the game's camera node, or the identity without one.
cMatrix4 GameCameraMatrix();
