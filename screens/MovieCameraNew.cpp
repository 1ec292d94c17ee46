#include "screens/MovieCameraNew.h"

#include "core/link/LinkRegistry.h"
#include "core/random/RandomThreads.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"
#include "net/MultiPlayer.h"
#include "net/messages/MissionMsgs.h"
#include "scene/Camera.h"
#include "screens/OverlayScreens.h"
#include "screens/ScreenTable.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "units/PlayerUnit.h"
#include "units/net/NetEntity.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/entity/GameEntity.h"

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
    // The camera reads this screen's unit cameras while it moves: it must not outlive them in the
    // world.
    RemoveCamera();
}

void GIMovieCameraNew::OnShow() {
    if (!activated) Activate(GetControlledEntity());
    CreateCameraObject();
    SetGameMovieMode(true);
    ShiftScreens(CutSceneScreens(), true);
}

void GIMovieCameraNew::OnHide() {
    GLetterbox::ClearPictureLetterbox();
    if (cInputActionMap* input = cInputActionMap::Instance()) {
        input->SetLayerLevel(kSessionInputRequester, 0);
        input->SetLayerLevel(kCameraInputRequester, 0);
    }
    SetGameMovieMode(false);
    ShiftScreens(CutSceneScreens(), false);
    // The unit views place the view's camera themselves: a shot's camera left as the camera mover
    // would hold the picture after the view has moved on. The next request makes a new one.
    RemoveCamera();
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
    if (!activated) Activate(GetControlledEntity());
    CreateCameraObject();
    return ExistingCamera();
}

void GIMovieCameraNew::Activate(SEntity* entity) {
    // Every machine runs the shot alike.
    SeedRandom(1, kStreamOneSeed);
    SeedRandom(0, kStreamZeroSeed);
    if (g_InGameView) g_InGameView->SelectInterface(INTF_MOVIECAMERANEW, entity);
    if (g_World && g_World->session.Mode() != MMultiPlayer::kModeNone) {
        // The view holds the shot until the camera mover goes.
        if (g_InGameView) g_InGameView->movieCamera = true;
        if (cInputActionMap* input = GetInputManager()) input->SetLayerLevel(kSessionInputRequester, kSessionInputLevel);
    }
    CreateCameraObject();
    SEntity* controlled = GetControlledEntity();
    if (const auto* unit = dynamic_cast<const SGameEntity*>(controlled); unit && unit->IsOwnedByLocalPlayer(0))
        MNetEntity::SendRoleOwner(controlled, kReleasedRoles, 0);
    activated = true;
}

MovieCameraNew* GIMovieCameraNew::ExistingCamera() const {
    if (!camera) return nullptr;
    const cLinkArray& links = Links();
    for (int32_t i = 0; i < links.Count(); ++i)
        if (links[i]->Subject() == cameraHandle) return camera;
    return nullptr;
}

void GIMovieCameraNew::CreateCameraObject() {
    if (ExistingCamera() || !g_World || !g_World->worldObjects) return;
    // The hand-mode screen answers the camera's questions of input, ground and scripts.
    auto* made = new MovieCameraNew(GIMovieCamera::Get());
    made->SetUnitCameras(&unitCameras);
    made->Insert(nullptr, g_World->worldObjects.get(), cMatrix4::Identity());
    // The shot starts where the view stands: the start matrix, and one camera and one target
    // record that hold the view there until the script's records take over.
    const cMatrix4 view = g_World->camera ? g_World->camera->GetWorldMatrix() : cMatrix4::Identity();
    made->SetLocalMatrix(view);
    made->CreateInitialPositions(view);
    camera = made;
    cameraHandle = made;
    if (cLinkRegistry* registry = GetLinkRegistry()) registry->Acquire(cameraHandle, this);
    g_World->SetCameraMover(camera);
    Register(true);
}

void GIMovieCameraNew::RemoveCamera() {
    MovieCameraNew* leaving = ExistingCamera();
    camera = nullptr;
    activated = false;
    Unregister();
    if (!leaving) return;
    if (cLinkRegistry* registry = GetLinkRegistry()) registry->ReleaseIfLinked(cameraHandle, this);
    leaving->SetUnitCameras(nullptr);
    // A camera mover that is replaced leaves the world with it.
    if (g_World && g_World->CameraMover() == leaving)
        g_World->SetCameraMover(nullptr);
    else
        leaving->Remove(1);
    // The world's frames must not reach it before its removal is carried out.
    leaving->DeactivateTree(false);
}

void GIMovieCameraNew::OnCameraGone(cLinkHandle* subject) {
    if (!camera || subject != cameraHandle) return;
    camera = nullptr;
    activated = false;
    Unregister();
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
}

void GIMovieCameraNew::Tick(float dt) {
    MovieCameraNew* live = ExistingCamera();
    if (!live) return;
    live->Step(dt);
    live->PostStep(dt);
}
