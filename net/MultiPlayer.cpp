#include "net/MultiPlayer.h"

#include "net/SessionOwner.h"
#include "net/messages/MultiMsg.h"

void MMultiPlayer::SetMode(int32_t newMode) {
    // Leaving while a scene runs waits until the front end is loaded again.
    cSessionOwner* owner = cSessionOwner::Current();
    if (newMode == kModeNone && mode != kModeNone && owner && owner->IsSceneViewOpen()) {
        deferredLeave = true;
        return;
    }
    if (newMode == mode) return;
    previousMode = mode;
    mode = newMode;
    if (owner) owner->OnSessionModeChanged(mode);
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
