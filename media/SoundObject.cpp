#include "media/SoundObject.h"

#include "media/SoundBank.h"
#include "media/SoundSystem.h"
#include "core/math/MathHelpers.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<int32_t> g_nextObjectId{0};

} // namespace

cSoundObject::cSoundObject(cSoundResource* definition, cSoundCategory* category, int32_t type, bool persistent)
    : id(++g_nextObjectId), name(definition->name), baseVolume(definition->params.volume), category(category),
      soundType(type), resource(definition), persistent(persistent) {}

bool cSoundObject::EndFrame() {
    RefreshState();
    if (IsFinished()) return true;
    return !IsReal() && !persistent && ticks > 5;
}

void cSoundObject::SetVolume(float scale) {
    baseVolume = resource->params.volume * scale;
    refresh = true;
}

void cSoundObject::SetFrequency(float hertz) {
    const float bankFrequency = resource->bank ? resource->bank->frequency : 0.0f;
    pitch = bankFrequency != 0.0f ? hertz / bankFrequency : 1.0f;
    refresh = true;
}

void cSoundObject::SetGateVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == gateVolume) return;
    gateVolume = volume;
    refresh = true;
}

void cSoundObject::PauseFor(float seconds) {
    if (seconds > 0.0f) {
        timedPause = true;
        timedPauseLeft = seconds;
    } else {
        timedPause = false;
        timedPauseLeft = 0.0f;
    }
}
