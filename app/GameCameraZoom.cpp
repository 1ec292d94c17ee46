#include "app/GameCameraZoom.h"

#include "app/Game.h"
#include "net/MultiPlayer.h"
#include "screens/HintSystem.h"
#include "screens/views/InGameView.h"

void cGameCameraZoom::SetCameraZoom(float zoom, int32_t index) {
    fovIndex = index;
    const bool hintShown = g_InGameView && g_InGameView->hintPanel && g_InGameView->hintPanel->IsShown();
    if (g_Game && g_Game->IsPaused() && g_Game->world.session.Mode() == MMultiPlayer::kModeNone && !hintShown) {
        heldZoom = zoom;
        held = true;
        return;
    }
    held = false;
    GetCameraFov()->SetZoom(zoom, index);
}

void cGameCameraZoom::OnPauseEnded() {
    if (held) SetCameraZoom(heldZoom, fovIndex);
}

cGameCameraZoom& GetGameCameraZoom() {
    static cGameCameraZoom rule;
    return rule;
}
