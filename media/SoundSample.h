#pragma once
// A bank sample played on a channel of the sound library, without a position. The channel is
// made paused at the first update and un-paused by the pause step of the same update.
#include "media/SoundBank.h"
#include "media/SoundObject.h"
#include "platform/sound/SoundLibrary.h"

class cSoundSample : public cSoundObject {
public:
    using cSoundObject::cSoundObject;
    ~cSoundSample() override;

    void Stop(bool immediate) override;
    bool IsFinished() override;
    bool RefreshState() override;
    bool IsReal() override;
    bool EndFrame() override;
    uint32_t GetHandle() const override { return channel; }
    float GetAudibility() override;
    float GetPlayFraction() override;
    bool AudibilityChanged() const override { return wasVirtual != isVirtual; }
    void Update(float dt, const cSoundListeners& listeners) override;
    virtual void SetPaused(bool value) { paused = value; }

    platform::ChannelId channel = platform::kNoChannel;
    bool wasVirtual = true;
    bool isVirtual = true;
    bool ended = false;

protected:
    void Start();
    // Frequency, volume and (for 3-D definitions) pan level; boost scales the speaker mix of a
    // sound of the player's own unit.
    void SendRefresh(platform::sLayerChannel* record, float boost);
    void SendPauseAndVirtual(platform::cSoundLibrary* library, platform::sLayerChannel* record);
    // The channel's record in the library, taken once per update (null without a live channel).
    platform::sLayerChannel* Record(platform::cSoundLibrary* library) const {
        return library && channel != platform::kNoChannel ? library->Channel(channel) : nullptr;
    }
    static platform::cSoundLibrary* Library();
};

// The refresh and pause steps of every update, inline: they run for every live sample every frame.
inline void cSoundSample::SendRefresh(platform::sLayerChannel* record, float boost) {
    // A stale channel takes nothing; the refresh is spent all the same.
    refresh = false;
    if (!record) return;
    const float volume = GetEffectiveVolume();
    record->SetFrequency(resource->bank->frequency * pitch);
    record->SetVolume(volume);
    if (Params().mode == 1) {
        record->Set3DPanLevel(panLevel);
        if (panLevel != 1.0f) {
            const float w = volume * boost;
            const float mix[8] = {w, w, w, w, 0, 0, 0, 0};
            record->SetSpeakerMix(mix);
        }
    }
}

inline void cSoundSample::SendPauseAndVirtual(platform::cSoundLibrary* library, platform::sLayerChannel* record) {
    if (record) {
        const bool wanted = IsPaused() || timedPause;
        if (record->paused != wanted) library->ChannelSetPaused(channel, wanted);
    }
    wasVirtual = isVirtual;
    isVirtual = !record || record->IsVirtual();
}
