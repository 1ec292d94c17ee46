#include "net/PlayerRecord.h"

#include "net/SessionOwner.h"

namespace {

float GameTime() {
    const cSessionOwner* owner = cSessionOwner::Current();
    return owner ? owner->GameTime() : 0.0f;
}

} // namespace

void PlayerRecord::MarkVoiceActivity(bool active) {
    if (active) lastVoiceTime = GameTime();
}

bool PlayerRecord::IsTalking() {
    const float now = GameTime();
    if (lastVoiceTime > now + kVoiceTimeAhead) lastVoiceTime = 0.0f;
    return lastVoiceTime + kTalkingTime > now;
}
