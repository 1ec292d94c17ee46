#include "units/cameras/LandbaseCamera.h"

#include "scene/3dNode.h"
#include "units/naval/Shipyard.h"

namespace {

constexpr int32_t kShipyardCode = 70;

} // namespace

void MLandbaseCamera::Attach(SEntity* base) {
    SetParent(base);
    if (!base) return;
    // The camera is the base's child: its matrix is kept in the base's frame.
    if (const auto* yard = base->IsType(kShipyardCode) ? dynamic_cast<const MShipyard*>(base) : nullptr) {
        cameraMatrix = yard->managerCamera;
        return;
    }
    if (c3dNode* object = base->GetSceneNode())
        object->GetWorldMatrix().Multiply(base->GetInverseWorldMatrix(), cameraMatrix);
}

void MLandbaseCamera::UpdateFrame(float dt) {
    SetLocalMatrix(cameraMatrix);
    UpdateCamera(dt);
}
