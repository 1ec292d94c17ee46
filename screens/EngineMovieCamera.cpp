#include "screens/EngineMovieCamera.h"

#include "gui/core/GuiManager.h"
#include "screens/OverlayScreens.h"
#include "screens/ScreenTable.h"
#include "screens/hud/SupportManager.h"
#include "screens/map/PowerUps.h"
#include "screens/views/InGameView.h"
#include "world/GameWorld.h"

GIEngineMovieCamera::~GIEngineMovieCamera() {
    // A scene that ends during the cut-scene gets its screens back.
    if (IsShown() && cGuiManager::Instance()) ShiftScreens(CutSceneScreens(), false);
}

void GIEngineMovieCamera::OnShow() {
    // A unit's camera left as the mover would fight the cut-scene's camera for the view.
    if (g_World) g_World->SetCameraMover(nullptr);
    ShiftScreens(CutSceneScreens(), true);
}

void GIEngineMovieCamera::OnHide() {
    GLetterbox::ClearPictureLetterbox();
    ShiftScreens(CutSceneScreens(), false);
}

namespace {

void HideSupportIndicators() {
    if (!g_InGameView) return;
    if (g_InGameView->supportManager) g_InGameView->supportManager->HideIndicator();
    if (g_InGameView->powerUps) g_InGameView->powerUps->HideInfoPanel();
}

}  // namespace

void GIEngineMovieCamera::ShowBars() {
    HideSupportIndicators();
    bars.Show();
}

void GIEngineMovieCamera::ShowBarsAtOnce() {
    HideSupportIndicators();
    bars.ShowAtOnce();
}

GIEngineMovieCamera* GIEngineMovieCamera::Get() {
    if (!g_InGameView) return nullptr;
    if (!g_InGameView->engineMovieScreen) {
        g_InGameView->engineMovieScreen = std::make_unique<GIEngineMovieCamera>();
        g_InGameView->engineMovieScreen->Create();
    }
    return g_InGameView->engineMovieScreen.get();
}

void GIEngineMovieCamera::Create() {
    GInterface::Create();
    bars.Create();
}

void GIEngineMovieCamera::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(bars.Root());
}
