#pragma once
// The fixed camera of the land-base screens (type 82 besides the camera codes): a child of the
// base that stands at the base's camera reference.
#include "camera/CameraEntity.h"

class MLandbaseCamera : public MCameraEntity {
public:
    static constexpr int32_t kLandbaseCameraCode = 82;

    bool IsType(int32_t code) const override { return code == kLandbaseCameraCode || MCameraEntity::IsType(code); }
    void UpdateFrame(float dt) override;

    // Becomes a child of the base; the camera matrix becomes the world matrix of the base's scene
    // object, when it has one.
    void Attach(SEntity* base);
};
