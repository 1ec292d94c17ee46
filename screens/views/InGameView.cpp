#include "screens/views/InGameView.h"

#include "core/Automation.h"

std::unique_ptr<GVInGame> g_InGameView;

void GVInGame::GetCamera(cMatrix4& matrix, cVector3& position) const {
    matrix.SetIdentity();
    position = {};
}

void GVInGame::ToggleSupportManager(SEntity*) {
    if (!supportManager) return;
    supportManager->shouldBeVisible = !supportManager->shouldBeVisible;
}

void GVInGame::Update(float time) {
    GView::Update(time);
    if (sceneStartScreen) {
        sceneStartScreen->Update(time);
        return;
    }
    if (cAutomation* automation = cAutomation::Instance(); automation && active)
        automation->OnScreenEvent(cAutomation::kEventInGame);
}
