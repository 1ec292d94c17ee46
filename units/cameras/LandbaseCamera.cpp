#include "units/cameras/LandbaseCamera.h"

#include "scene/3dNode.h"

void MLandbaseCamera::Attach(SEntity* base) {
    SetParent(base);
    if (!base) return;
    // Minimal: a shipyard's own camera reference is not there yet; every base offers its scene
    // object's matrix.
    if (c3dNode* object = base->GetSceneNode()) cameraMatrix = object->GetWorldMatrix();
}

void MLandbaseCamera::UpdateFrame(float dt) {
    SetLocalMatrix(cameraMatrix);
    UpdateCamera(dt);
}
