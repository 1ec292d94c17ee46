#include "units/cameras/AirbaseCamera.h"

#include "scene/3dNode.h"

void MAirbaseCamera::AttachToObject(SEntity* owner, c3dNode* reference) {
    SetParent(owner);
    if (reference) cameraMatrix = reference->GetWorldMatrix();
}

void MAirbaseCamera::UpdateFrame(float dt) {
    SetLocalMatrix(cameraMatrix);
    UpdateCamera(dt);
}
