#pragma once
// A bank sample played on a channel of the sound library, without a position. The channel is
// made paused at the first update and un-paused by the pause step of the same update.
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
