#include "screens/hud/CameraControl.h"

#include "media/InputActionMap.h"
#include "units/cameras/ObjectCamera.h"

#include <algorithm>
#include <cmath>

void GICameraControl::StepViewMode(bool viewPressed, float zoomAxis) {
    if (viewMode == kNormalView) {
        if (viewPressed || zoomAxis < -0.5f) viewMode = kBinocularView;
    } else if (viewPressed || (zoomAxis > 0.5f && zoom == 1.0f)) {
        viewMode = kNormalView;
    }
}

void GICameraControl::Update(float) {
    if (!IsShown()) return;
    StepViewMode(InputIsActionDown(kViewAction), InputGetActionValue(kZoomAxis));
}

void GICameraControl::TakeCamera(MObjectCamera* camera) {
    links.SetSubject(camera);
}

MObjectCamera* GICameraControl::Camera() const {
    SEntity* camera = links.GetSubject();
    return camera && camera->IsType(MObjectCamera::kObjectCameraCode) ? static_cast<MObjectCamera*>(camera) : nullptr;
}

void GICameraControl::Step(float) {
    MObjectCamera* camera = Camera();
    if (!camera) return;
    camera->pitch = std::clamp(camera->pitch, camera->minPitch, std::max(camera->minPitch, camera->maxPitch));
    if (camera->maxDistance > 0.0f)
        camera->distance =
            std::clamp(camera->distance, camera->minDistance, std::max(camera->minDistance, camera->maxDistance));
}

void GICameraControl::StepZoom(float& zoom, float& target, float maxMagnification, float dt, bool togglePressed,
                               float zoomAxis, sZoomFlags& flags) {
    const float nearest = maxMagnification > 1.0f ? 1.0f / maxMagnification : 1.0f;
    const float travel = 1.0f - nearest;
    flags.active = true;
    if (togglePressed) target = target < 1.0f ? 1.0f : nearest;
    if (std::fabs(zoomAxis) > 0.1f) target += zoomAxis * travel * dt / kZoomTravelTime;
    target = std::clamp(target, nearest, 1.0f);
    const float most = travel * std::max(dt, 0.0f) / kZoomTravelTime;
    zoom = std::clamp(zoom + std::clamp(target - zoom, -most, most), nearest, 1.0f);
    if (std::fabs(zoom - target) < 1e-4f) zoom = target;
    if (zoom < 1.0f) {
        flags.zoomedIn = true;
    } else if (flags.zoomedIn) {
        flags.zoomedIn = false;
        flags.zoomedOut = true;
    }
}
