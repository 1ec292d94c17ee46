#pragma once
// The view of a released bomb, rocket or other projectile (type 78 besides the camera codes): it
// chases the projectile with a velocity that, once per world step, blends toward closing on a
// follow distance chosen by the projectile's altitude, and turns smoothly toward it. It hands its
// matrix straight to the camera node: no shake, no velocity measurement, no clearance.
#include "world/update/PriorityList.h"
#include "camera/CameraEntity.h"
#include "units/cameras/CameraLink.h"

class MBombCamera : public MCameraEntity {
public:
    static constexpr int32_t kProjectileCameraCode = 78;
    // The world update list of the camera's step.
    static constexpr int32_t kStepList = 4;
    // Seconds ahead the chase aims and closes in.
    static constexpr float kLead = 1.6f;
    // Targets are kept at least this high (unless a running torpedo is deep under water).
    static constexpr float kLowest = 3.0f;
    static constexpr float kLowestGround = 8.0f;

    MBombCamera();
    ~MBombCamera() override;

    bool IsType(int32_t code) const override { return code == kProjectileCameraCode || MCameraEntity::IsType(code); }
    void UpdateFrame(float dt) override;
    int32_t GetClearanceMode() const override { return 0; }
    SEntity* GetFollowedEntity() override { return projectile.Get(); }
    cPriorityList* GetUpdateCallback() override { return &stepNode; }

    // Follows the projectile (or none) from where the game's camera stands, at the launcher's
    // velocity.
    void Setup(SEntity* entity, SEntity* launcher);
    // The world step: blends the velocity toward closing on the follow distance.
    void StepFollow();
    // The follow distance for the projectile at the target.
    float FollowDistance() const;

    cVector3 target;
    cVector3 forward;
    cVector3 up;
    cVector3 velocity;
    float velocityBlender = 0.0f;
    // Set by the weapon screens.
    cVector3 lookOffset;
    float rotationYaw = 0.0f;
    float rotationPitch = 0.0f;

private:
    // The camera's part in the world update.
    class cStepNode : public cPriorityList {
    public:
        explicit cStepNode(MBombCamera* camera) : cPriorityList(camera, kStepList), camera(camera) {}
        void Advance(float dt) override { camera->StepFollow(); }

    private:
        MBombCamera* camera;
    };

    cCameraLink projectile;
    cStepNode stepNode;
};
