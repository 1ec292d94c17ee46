#pragma once
// A sound the game plays through the sound system: a definition, the category it belongs to, its
// sound type, its own volume, pitch, fade and pause state, and the channel that plays it. The
// sound system updates every live object once per frame and drops it when it is finished; owners
// hold objects only through counted handles.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "media/SoundCategory.h"
#include "media/SoundParameters.h"
#include "media/SoundResource.h"
#include "media/SoundSystem.h"
#include "core/math/MathHelpers.h"

#include <cmath>
#include <cstdint>

class cSoundListeners;

class cSoundObject : public cRefCounted {
public:
    cSoundObject(cSoundResource* definition, cSoundCategory* category, int32_t type, bool persistent);
    ~cSoundObject() override = default;

    virtual void Stop(bool immediate) = 0;
    virtual bool IsFinished() = 0;
    virtual bool RefreshState() = 0;
    virtual bool IsReal() = 0;
    virtual uint32_t GetHandle() const { return 0; }
    virtual float GetAudibility() { return 1.0f; }
    virtual float GetPlayFraction() = 0;
    virtual bool AudibilityChanged() const = 0;
    virtual sSoundEventParameter FindParameter(const cString&) const { return {}; }
    virtual void SetParameter(int32_t, float) {}
    virtual void Update(float dt, const cSoundListeners& listeners) = 0;
    virtual void Set3DAttributes(float, float, float, float, float, float) {}
    virtual cVector3 GetPosition() const { return {}; }
    virtual void Apply3DSettings() {}
    // After the library's update: refreshes the play state and answers whether the object is done,
    // finished or (unless persistent) virtual past its fifth update.
    virtual bool EndFrame();

    void SetVolume(float scale);
    void SetFrequency(float hertz);
    void SetGateVolume(float volume);
    void PauseFor(float seconds);
    void Pause() { paused = true; }
    bool IsPaused() const { return paused || category->paused; }
    float GetEffectiveVolume() const;
    const sSoundParameters& Params() const { return resource->params; }

    int32_t id;
    cString name;
    bool refresh = true;
    bool stopped = false;
    int32_t ticks = 0;
    bool paused = false;
    float pitch = 1.0f;
    float baseVolume;
    float gateVolume = 1.0f;
    float fadeVolume = 1.0f;
    float fadeTarget = 1.0f;
    float fadeRate = 0.0f;
    bool timedPause = false;
    float timedPauseLeft = 0.0f;
    float panLevel = 1.0f;
    cRefPtr<cSoundCategory> category;
    int32_t soundType;
    cRefPtr<cSoundResource> resource;
    bool persistent;
    bool stopRequested = false;

protected:
    // The fade and timed-pause steps every kind of object runs first.
    void StepFadeAndPause(float dt);
    // A 3-D object's distance band from the listener at the given position: when the band changes,
    // the sound type moves to the type of the new band.
    void StepDistanceBand(const cVector3& position, const cVector3& listener, int32_t& distanceBand);
};

// The steps every object runs each update, inline: they run for every live object every frame.
inline float cSoundObject::GetEffectiveVolume() const {
    const cSoundSystem* system = cSoundSystem::Instance();
    const float categoryVolume = system ? system->GetCategoryVolume(category.Get()) : 1.0f;
    return categoryVolume * fadeVolume * gateVolume * baseVolume;
}

inline void cSoundObject::StepFadeAndPause(float dt) {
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

inline void cSoundObject::StepDistanceBand(const cVector3& position, const cVector3& listener, int32_t& distanceBand) {
    cSoundSystem* system = cSoundSystem::Instance();
    const float dx = listener.x - position.x, dy = listener.y - position.y, dz = listener.z - position.z;
    const int32_t band = system->GetDistanceBand(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (band != distanceBand) {
        distanceBand = band;
        soundType = system->GetSoundTypeForBand(soundType, band);
    }
}
