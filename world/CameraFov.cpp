#include "world/CameraFov.h"

#include "scene/Camera.h"
#include "world/GameWorld.h"
#include "world/Globals.h"

namespace {

cCameraZoomHost* g_zoomHost = nullptr;

cCamera* GameCamera() {
    return g_World ? g_World->camera.Get() : nullptr;
}

} // namespace

void cCameraZoomHost::Install(cCameraZoomHost* host) {
    g_zoomHost = host;
}

cCameraZoomHost* cCameraZoomHost::Installed() {
    return g_zoomHost;
}

void cCameraFov::Scale(float ratio) {
    if (!(ratio > 0.0f)) return;
    shares *= ratio;
    if (cCamera* camera = GameCamera()) camera->SetFov(camera->GetFov() * ratio);
}

void cCameraFov::SetZoom(float zoom, int32_t fovIndex) const {
    cCamera* camera = GameCamera();
    if (!(zoom > 0.0f) || !camera) return;
    float ratio = 1.0f;
    const MGlobals* globals = MGlobals::Instance();
    if (globals && fovIndex >= 0 && fovIndex < static_cast<int32_t>(globals->fovRatios.size()) &&
        globals->fovRatios[static_cast<size_t>(fovIndex)] > 0.0f)
        ratio = globals->fovRatios[static_cast<size_t>(fovIndex)];
    camera->SetFov(MGlobals::kBaseFieldOfView * ratio * zoom * shares);
}

cCameraFov* GetCameraFov() {
    return cCameraFov::GetOrCreate();
}

void SetCameraZoom(float zoom, int32_t fovIndex) {
    if (cCameraZoomHost* host = cCameraZoomHost::Installed())
        host->SetCameraZoom(zoom, fovIndex);
    else
        GetCameraFov()->SetZoom(zoom, fovIndex);
}
