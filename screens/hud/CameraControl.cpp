#include "screens/hud/CameraControl.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"
#include "scene/Camera.h"
#include "units/cameras/ObjectCamera.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace {

// The scene camera the view draws through: the held camera's own, else the game's.
cCamera* ViewCamera(const MObjectCamera* held) {
    if (held && held->Node()) return held->Node();
    return g_World ? g_World->camera.Get() : nullptr;
}

} // namespace

GICameraControl::~GICameraControl() {
    cGuiManager* gui = cGuiManager::Instance();
    if (overlay && gui && gui->FindLayer(overlay->GetLayerName()) == overlay) gui->DeleteElement(overlay);
}

void GICameraControl::Create() {
    GInterface::Create();
    BuildGui();
}

void GICameraControl::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (overlay || !gui) return;
    overlay = gui->GetScreen("GUI_binoculars", true, false);
    // Only the binoculars show it; the screen's own visibility leaves it alone.
    if (overlay) overlay->SetVisible(false);
}

void GICameraControl::ShowOverlay(bool on) {
    if (overlay) overlay->SetVisible(on && IsShown());
}

void GICameraControl::SetViewMode(int32_t mode) {
    if (mode == kBinocularView) {
        if (zoomMode == kNormalView) ToggleZoom();
    } else {
        ResetZoom();
    }
}

void GICameraControl::Update(float dt) {
    // The unit screens run the zoom input in their camera step; without one the screen pass does.
    if (!stepped) HandleZoomInput(dt);
    stepped = false;
}

void GICameraControl::HandleZoomInput(float dt) {
    if (!IsShown()) {
        zoomJustOn = zoomJustOff = false;
        return;
    }
    StepZoomInput(InputIsActionDown(kViewAction), InputGetActionValue(kZoomAxis), dt);
}

void GICameraControl::StepZoomInput(bool viewPressed, float zoomAxis, float dt) {
    zoomJustOn = zoomJustOff = false;
    if (zoomMode == kNormalView) {
        if (!viewPressed && !(zoomAxis < -0.5f)) return;
        ToggleZoom();
        // The key's press also zooms in; the axis that put the binoculars up moves the zoom from
        // the next frame.
        StepZoom(zoom, zoomTarget, kMaxMagnification, dt, viewPressed, 0.0f, zoomFlags);
        ApplyZoom();
        return;
    }
    // At a resting zoom the key puts the binoculars down; on the way the zoom turns back.
    if ((viewPressed && (zoom == 1.0f || zoom == kFullZoom)) || (zoomAxis > 0.5f && zoom == 1.0f)) {
        ToggleZoom();
        return;
    }
    StepZoom(zoom, zoomTarget, kMaxMagnification, dt, viewPressed, zoomAxis, zoomFlags);
    ApplyZoom();
}

void GICameraControl::ToggleZoom() {
    MObjectCamera* camera = Camera();
    cCamera* view = ViewCamera(camera);
    if (zoomMode == kBinocularView && (zoom == kFullZoom || zoom == 1.0f)) {
        zoom = zoomTarget = 1.0f;
        zoomMode = kNormalView;
        zoomJustOff = true;
        zoomFlags = {};
        if (storedNearDistance != 0.0f && view) view->SetNearPlane(storedNearDistance);
        storedNearDistance = 0.0f;
        ShowOverlay(false);
    } else if (zoomMode == kNormalView && zoom == 1.0f) {
        zoomMode = kBinocularView;
        zoomJustOn = true;
        zoom = zoomTarget = 1.0f;
        zoomFlags = {};
        if (view) {
            storedNearDistance = view->GetNearPlane();
            view->SetNearPlane(kZoomNearDistance);
        }
        ShowOverlay(true);
    }
    ApplyZoom();
}

void GICameraControl::ApplyZoom() {
    fovScale.Apply(zoom);
}

void GICameraControl::ResetZoom() {
    if (zoomMode == kBinocularView) {
        // Down from wherever the zoom stood.
        zoom = 1.0f;
        ToggleZoom();
    }
    zoomMode = kNormalView;
    zoom = zoomTarget = 1.0f;
    zoomFlags = {};
    ApplyZoom();
    ShowOverlay(false);
}

void GICameraControl::TakeCamera(MObjectCamera* camera) {
    links.SetSubject(camera);
}

MObjectCamera* GICameraControl::Camera() const {
    SEntity* camera = links.GetSubject();
    return camera && camera->IsType(MObjectCamera::kObjectCameraCode) ? static_cast<MObjectCamera*>(camera) : nullptr;
}

void GICameraControl::Step(float dt) {
    HandleZoomInput(dt);
    stepped = true;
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
