#include "screens/MovieCameraNew.h"

#include "gui/core/GuiManager.h"
#include "net/MultiPlayer.h"
#include "net/messages/MissionMsgs.h"
#include "screens/OverlayScreens.h"
#include "screens/ScreenTable.h"
#include "screens/views/InGameView.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <algorithm>

namespace {

void SetGameMovieMode(bool on) {
    if (cGameFlow* flow = GetGameFlow()) flow->SetMovieMode(on);
}

} // namespace

GIMovieCameraNew::~GIMovieCameraNew() {
    // A scene that ends during the shot gets its screens back, and the game leaves the movie.
    if (IsShown()) {
        if (cGuiManager::Instance()) ShiftScreens(CutSceneScreens(), false);
        SetGameMovieMode(false);
    }
    Unregister();
}

void GIMovieCameraNew::OnShow() {
    SetGameMovieMode(true);
    ShiftScreens(CutSceneScreens(), true);
}

void GIMovieCameraNew::OnHide() {
    SetGameMovieMode(false);
    ShiftScreens(CutSceneScreens(), false);
}

GIMovieCameraNew* GIMovieCameraNew::Get() {
    if (!g_InGameView) return nullptr;
    if (!g_InGameView->movieCameraNewScreen) {
        g_InGameView->movieCameraNewScreen = std::make_unique<GIMovieCameraNew>();
        g_InGameView->movieCameraNewScreen->Create();
    }
    return g_InGameView->movieCameraNewScreen.get();
}

MovieCameraNew* GIMovieCameraNew::GetCameraObject() {
    if (!camera) {
        // The hand-mode screen answers the camera's questions of input, ground and scripts.
        camera = std::make_unique<MovieCameraNew>(GIMovieCamera::Get());
        camera->SetUnitCameras(&unitCameras);
        Register(true);
    }
    return camera.get();
}

void GIMovieCameraNew::Create() {
    GInterface::Create();
    bars.Create();
}

void GIMovieCameraNew::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(bars.Root());
}

namespace {

// The host's clients move their bars with the host's; a client sends nothing.
void SendBars(bool show) {
    if (!g_World || g_World->session.Mode() != MMultiPlayer::kModeHost) return;
    MMovCamBlackBarMsg message;
    message.blackBars = show;
    g_World->session.SendToAll(message);
}

} // namespace

void GIMovieCameraNew::ShowBars() {
    bars.Show();
    SendBars(true);
}

void GIMovieCameraNew::HideBars() {
    bars.Hide();
    SendBars(false);
}

void GIMovieCameraNew::Update(float time) {
    bars.Step(time);
    if (camera) camera->UpdateCamera(time);
}

void GIMovieCameraNew::Tick(float dt) {
    if (!camera) return;
    camera->Step(dt);
    camera->PostStep(dt);
}
