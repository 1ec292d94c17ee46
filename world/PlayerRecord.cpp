#include "world/PlayerRecord.h"

#include "world/GameWorld.h"

namespace {

float GameTime() {
    return g_World ? g_World->gameTime : 0.0f;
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
