#include "media/SoundObject.h"

#include "media/SoundBank.h"
#include "media/SoundSystem.h"
#include "world/entity/MathHelpers.h"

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

float cSoundObject::GetEffectiveVolume() const {
    const cSoundSystem* system = cSoundSystem::Instance();
    const float categoryVolume = system ? system->GetCategoryVolume(category.Get()) : 1.0f;
    return categoryVolume * fadeVolume * gateVolume * baseVolume;
}

void cSoundObject::StepFadeAndPause(float dt) {
    if (fadeRate > 0.0f) {
        ApproachFloat(fadeVolume, fadeTarget, fadeRate * dt);
        if (fadeVolume == fadeTarget) fadeRate = 0.0f;
        refresh = true;
    }
    if (timedPauseLeft > 0.0f) {
        timedPauseLeft -= dt;
        if (timedPauseLeft <= 0.0f) timedPause = false;
    }
}

void cSoundObject::StepDistanceBand(const cVector3& position, const cVector3& listener, int32_t& distanceBand) {
    cSoundSystem* system = cSoundSystem::Instance();
    const float dx = listener.x - position.x, dy = listener.y - position.y, dz = listener.z - position.z;
    const int32_t band = system->GetDistanceBand(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (band != distanceBand) {
        distanceBand = band;
        soundType = system->GetSoundTypeForBand(soundType, band);
    }
}
