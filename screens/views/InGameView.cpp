#include "screens/views/InGameView.h"

#include "core/Automation.h"

std::unique_ptr<GVInGame> g_InGameView;

void GVInGame::Init() {
    freeCameraController = std::make_unique<FreeCamera>();
    freeCameraController->Place(FreeCamera::StartFrame());
}

void GVInGame::GetCamera(cMatrix4& matrix, cVector3& position) const {
    if (const MovieCamera* camera = movieCamera && movieCameraScreen ? movieCameraScreen->ExistingCamera() : nullptr) {
        matrix = camera->Matrix();
        position = matrix.Translation();
        return;
    }
    if (!freeCameraController) {
        matrix.SetIdentity();
        position = {};
        return;
    }
    matrix = freeCameraController->Frame();
    position = matrix.Translation();
}

void GVInGame::ToggleSupportManager(SEntity*) {
    if (!supportManager) return;
    supportManager->shouldBeVisible = !supportManager->shouldBeVisible;
}

void GVInGame::Update(float time) {
    GView::Update(time);
    messages->Update(time);
    if (movieCameraScreen) movieCameraScreen->Update(time);
    if (sceneStartScreen) {
        sceneStartScreen->Update(time);
        return;
    }
    if (cAutomation* automation = cAutomation::Instance(); automation && active)
        automation->OnScreenEvent(cAutomation::kEventInGame);
}
