#pragma once
// The fixed camera of the air-base screens (type 83 besides the camera codes): it stands where the
// airfield's camera reference is, as a child of the reference's owner.
#include "camera/CameraEntity.h"

struct sCameraReference;

class MAirbaseCamera : public MCameraEntity {
public:
    static constexpr int32_t kAirbaseCameraCode = 83;

    bool IsType(int32_t code) const override { return code == kAirbaseCameraCode || MCameraEntity::IsType(code); }
    void UpdateFrame(float dt) override;

    // Becomes a child of the reference's owner and takes the reference's frame in the owner's
    // frame as its camera matrix: its world matrix is then the reference's world matrix.
    void AttachToObject(const sCameraReference& reference);
};
