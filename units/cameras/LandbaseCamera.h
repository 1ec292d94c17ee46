#pragma once
// The fixed camera of the land-base screens (type 82 besides the camera codes): a child of the
// base that stands at the base's camera reference.
#include "camera/CameraEntity.h"

class MLandbaseCamera : public MCameraEntity {
public:
    static constexpr int32_t kLandbaseCameraCode = 82;

    bool IsType(int32_t code) const override { return code == kLandbaseCameraCode || MCameraEntity::IsType(code); }
    void UpdateFrame(float dt) override;

    // Becomes a child of the base and takes the base's camera reference, in the base's frame: a
    // shipyard's manager camera, else where the base's scene object stands. Without either the
    // camera matrix stays.
    void Attach(SEntity* base);
};
