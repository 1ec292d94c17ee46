#include "app/GameMissionLauncher.h"

#include "app/Game.h"
#include "core/DebugLog.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"
#include "screens/Loading.h"

void cGameMissionLauncher::StartMission(const sMissionRecord& mission) {
    if (!g_Game || g_Game->State() != GGame::kStateFrontEnd || !g_Game->StateRequests().empty()) return;
    DebugPrintf("GGame: mission %s, difficulty %d", mission.name.CStr(), g_Game->Profile().difficulty);
    g_Game->SetMissionName(mission.name);
    g_Game->SetMission(mission.sceneFile, cString());
    GetLoadingScreen()->SetMissionData(mission.loadingTextKey, -1);
    // The main menu steps aside (state 6) before the load (10); the press that chose the mission is
    // taken now, so that it does not reach the loaded scene as its first press.
    QueueMissionStart();
    if (cInputActionMap* input = cInputActionMap::Instance()) input->Update(0.0f);
}

void InstallGameMissionLauncher() {
    static cGameMissionLauncher launcher;
    GetMissionTree()->SetLauncher(&launcher);
}

void DrawLoadingFrame() {
    if (!g_Game) return;
    GetGuiManager()->Update(0.0f);
    g_Game->BeginRenderFrame();
    g_Game->Render();
    g_Game->EndFrame();
    g_Game->BeginRenderFrame();
}
