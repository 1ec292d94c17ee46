#pragma once
// The fixed camera of the air-base screens (type 83 besides the camera codes): it stands where the
// airfield's camera reference object is, as a child of the object's owner.
#include "camera/CameraEntity.h"

class c3dNode;

class MAirbaseCamera : public MCameraEntity {
public:
    static constexpr int32_t kAirbaseCameraCode = 83;

    bool IsType(int32_t code) const override { return code == kAirbaseCameraCode || MCameraEntity::IsType(code); }
    void UpdateFrame(float dt) override;

    // Becomes a child of the owner and takes the reference object's world matrix as its camera
    // matrix.
    void AttachToObject(SEntity* owner, c3dNode* reference);
};
