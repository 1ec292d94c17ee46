#include "screens/hud/IdleCamera.h"

#include "core/math/MathHelpers.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"
#include "world/GameWorld.h"
#include "world/PlayerRecord.h"
#include "world/WorldParams.h"

#include <algorithm>
#include <cmath>
#include <utility>

GIIdleCamera::~GIIdleCamera() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GIIdleCamera::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen("GUI_idlecamera", true, false);
    if (root) root->SetVisible(false);
}

void GIIdleCamera::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

cMatrix4 GIIdleCamera::ShotFrame(const IdleCameraPairs::sPair& pair, float t) {
    const float u = std::clamp(t / kShotSeconds, 0.0f, 1.0f);
    // Smooth at both ends: no jolt when one shot hands over to the next.
    const float s = u * u * (3.0f - 2.0f * u);
    const cVector3 way = pair.to - pair.from;
    // A shot that rises or sinks straight keeps looking north.
    const float heading = way.x == 0.0f && way.z == 0.0f ? 0.0f : std::atan2(way.x, way.z);
    cMatrix4 out;
    MatrixFromEulerAngles(out, kLookDown, heading, 0.0f);
    out.SetTranslation(pair.from + way * s);
    return out;
}

void GIIdleCamera::SetShots(std::vector<IdleCameraPairs::sPair> list) {
    shots = std::move(list);
    StartShot(0);
}

void GIIdleCamera::StartShot(int32_t index) {
    const auto count = static_cast<int32_t>(shots.size());
    shot = count > 0 ? (index % count + count) % count : 0;
    shotTime = 0.0f;
    if (count > 0) frame = ShotFrame(shots[static_cast<size_t>(shot)], 0.0f);
}

void GIIdleCamera::OnShow() {
    std::vector<IdleCameraPairs::sPair> list;
    if (g_World && g_World->currentScene) {
        const PlayerRecord* local =
            g_World->localPlayer >= 0 && g_World->localPlayer < static_cast<int32_t>(g_World->players.size())
                ? g_World->players[static_cast<size_t>(g_World->localPlayer)]
                : nullptr;
        const int32_t side = local && local->party != 0 ? 1 : 0;
        list = g_World->currentScene->idleCameraPairs.ShotsFor(g_World->GetGameMode(), side);
    }
    SetShots(std::move(list));
    if (root) root->SetVisible(true);
}

void GIIdleCamera::OnHide() {
    if (root) root->SetVisible(false);
}

void GIIdleCamera::Update(float time) {
    if (!isShown) return;
    Step(time, InputIsActionDown(kNextShot) || InputIsActionDown(kNextShotClick), InputIsActionDown(kPreviousShot));
}

void GIIdleCamera::Step(float time, bool next, bool previous) {
    if (shots.empty()) return;
    if (next)
        StartShot(shot + 1);
    else if (previous)
        StartShot(shot - 1);
    else if ((shotTime += std::max(time, 0.0f)) >= kShotSeconds)
        StartShot(shot + 1);
    frame = ShotFrame(shots[static_cast<size_t>(shot)], shotTime);
}
