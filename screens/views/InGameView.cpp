#include "screens/views/InGameView.h"

std::unique_ptr<GVInGame> g_InGameView;

void GVInGame::GetCamera(cMatrix4& matrix, cVector3& position) const {
    matrix.SetIdentity();
    position = {};
}

void GVInGame::ToggleSupportManager(SEntity*) {
    if (!supportManager) return;
    supportManager->shouldBeVisible = !supportManager->shouldBeVisible;
}
