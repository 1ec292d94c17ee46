#include "screens/hud/CameraControl.h"

#include "media/InputActionMap.h"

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
