#include "net/MultiPlayer.h"

#include "app/Game.h"
#include "net/messages/MultiMsg.h"
#include "screens/views/InGameView.h"

void MMultiPlayer::SetMode(int32_t newMode) {
    // Leaving while a scene runs waits until the front end is loaded again.
    if (newMode == kModeNone && mode != kModeNone && g_InGameView) {
        deferredLeave = true;
        return;
    }
    if (newMode == mode) return;
    previousMode = mode;
    mode = newMode;
    if (!g_Game) return;
    g_Game->ClearMissionScenes();
    g_Game->connectionLost = true;
    if (mode == kModeHost) {
        g_Game->ResetPlayerSlots();
        g_Game->SetGameMode(g_Game->requestedGameMode, false);
    } else if (mode == kModeClient) {
        g_Game->ResetPlayerSlots();
    }
}

void MMultiPlayer::Update(float dt) {
    updates.Record();
}

void MMultiPlayer::Step(float dt, bool flag) {
    steps.Record();
}

void MMultiPlayer::ResetForScene() {
    timeScale = 1.0f;
    sceneHold = false;
}

void MMultiPlayer::EndGame(bool hostLeft) {
    if (mode == kModeHost) pendingTermination = true;
}

void MMultiPlayer::Shutdown() {
    previousMode = mode;
    mode = kModeNone;
    deferredLeave = false;
}

void MMultiPlayer::SendToAll(const MMultiMsg& message) {
    if (mode == kModeNone) return;
    sentToAll.Record();
    lastSentToAllType = message.type;
}
