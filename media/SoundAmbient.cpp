#include "media/SoundAmbient.h"

#include "media/SoundListeners.h"

#include <algorithm>

cSoundAmbient::cSoundAmbient(const sEnvironmentSound& entry, int32_t slot, cSoundCategory* category)
    : cSoundSample(entry.definition.Get(), category, 0, true), entry(entry), slot(slot) {}

void cSoundAmbient::Update(float dt, const cSoundListeners& listeners) {
    const float y = listeners.Height();
    float t = 0.0f;
    if (slot == kUnderwater) {
        t = y <= 0.0f ? 1.0f : 0.0f;
    } else if (y > 0.0f) {
        const float span = entry.distance2 - entry.distance;
        // Equal heights make a step at that height rather than a division by zero.
        t = span != 0.0f ? std::clamp((y - entry.distance) / span, 0.0f, 1.0f) : (y >= entry.distance ? 1.0f : 0.0f);
    }
    baseVolume = Params().volume * t;
    refresh = true;
    cSoundSample::Update(dt, listeners);
}
