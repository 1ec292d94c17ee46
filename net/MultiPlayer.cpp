#include "net/MultiPlayer.h"

void MMultiPlayer::SetMode(int32_t newMode) {
    if (newMode == mode) return;
    previousMode = mode;
    mode = newMode;
    deferredLeave = false;
}

void MMultiPlayer::Update(float dt) {}

void MMultiPlayer::Step(float dt, bool flag) {}

void MMultiPlayer::ResetForScene() {
    timeScale = 1.0f;
    sceneHold = false;
}

void MMultiPlayer::EndGame(bool hostLeft) {
    if (mode == kModeHost) pendingTermination = true;
}

void MMultiPlayer::Shutdown() {
    SetMode(kModeNone);
}
