#include "units/cameras/AirbaseCamera.h"

#include "units/cameras/CameraReference.h"

void MAirbaseCamera::AttachToObject(const sCameraReference& reference) {
    SetParent(reference.owner);
    // The camera's local matrix is read in its parent's frame: a world matrix here would carry the
    // view through the owner's placement twice.
    cameraMatrix = reference.localFrame;
}

void MAirbaseCamera::UpdateFrame(float dt) {
    SetLocalMatrix(cameraMatrix);
    UpdateCamera(dt);
}
